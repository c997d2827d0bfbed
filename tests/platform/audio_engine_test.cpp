/*
 * Checks the engine's own rules without any sound device, by putting a recording backend behind it
 * and comparing the calls that arrive. The engine is a process-wide singleton that finds files
 * through the equally shared FileUtils, so the fixture points the data root at a temporary folder
 * and undoes both afterwards. Play requests go from the engine through the file lookup to the
 * backend and then to an observer; a file that is not found stops before either.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using eng::AudioBackend;
using eng::AudioEngine;
using eng::AudioEvent;
using eng::FileUtils;
using pf::test::LogCapture;
using pf::test::TempDir;

namespace {

// Records what reaches the backend.
struct Recorder : AudioBackend {
  // Not owned: the list belongs to the test and must live longer than the recorder, which may
  // still be called while the engine shuts down.
  std::vector<std::string>* calls;
  explicit Recorder(std::vector<std::string>* c) : calls(c) {}
  const char* name() const override { return "recorder"; }
  // The comma operator records the call first and then gives the result, here success.
  bool preloadEffect(const std::string& p) override { return add("preloadEffect " + p), true; }
  void unloadEffect(const std::string& p) override { add("unloadEffect " + p); }
  // The fixed handle 7 lets a test see that the engine passes the backend's handle back unchanged.
  int playEffect(const std::string& p, bool loop) override {
    return add("playEffect " + p + (loop ? " loop" : "")), 7;
  }
  void stopEffect(int h) override { add("stopEffect " + std::to_string(h)); }
  void stopAllEffects() override { add("stopAllEffects"); }
  // std::to_string prints six decimals, so 0.5 is recorded as "0.500000".
  void setEffectsVolume(float v) override { add("effectsVolume " + std::to_string(v)); }
  bool preloadMusic(const std::string& p) override { return add("preloadMusic " + p), true; }
  bool playMusic(const std::string& p, bool loop) override {
    return add("playMusic " + p + (loop ? " loop" : "")), true;
  }
  void pauseMusic() override { add("pauseMusic"); }
  void resumeMusic() override { add("resumeMusic"); }
  void stopMusic() override { add("stopMusic"); }
  void setMusicVolume(float v) override { add("musicVolume " + std::to_string(v)); }
  void add(const std::string& s) { calls->push_back(s); }
};

class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot = FileUtils::getInstance()->getDataRoot();
    FileUtils::getInstance()->setDataRoot(tmp.path());
    // Three bytes are enough, since the files need to exist but nothing here decodes them.
    pf::test::writeFile(tmp / "sounds/SFX/Slice.mp3", "ID3");
    pf::test::writeFile(tmp / "sounds/BG_Music/GameBG2.mp3", "ID3");
    // Looked up after the root is set and the files are written; before that the lookup would not
    // find them. The recorder is expected to receive these full paths.
    slice = FileUtils::getInstance()->fullPathForFilename("sounds/SFX/Slice.mp3");
    music = FileUtils::getInstance()->fullPathForFilename("sounds/BG_Music/GameBG2.mp3");
  }
  void TearDown() override {
    AudioEngine::end();
    FileUtils::getInstance()->setDataRoot(oldRoot);
  }
  AudioEngine* audio() { return AudioEngine::getInstance(); }
  TempDir tmp;
  std::string oldRoot, slice, music;
  std::vector<std::string> calls;  // outlives the recorder, which end() still talks to
};

TEST_F(AudioEngineTest, SilentByDefaultButKeepsTheMusicState) {
  EXPECT_STREQ(audio()->getBackendName(), "silent");
  // The silent backend still gives a positive handle, because 0 means that nothing was played.
  EXPECT_GT(audio()->playEffect(slice), 0);
  audio()->playBackgroundMusic(music, true);
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  EXPECT_EQ(audio()->getBackgroundMusicPath(), music);
  audio()->pauseBackgroundMusic();
  // Paused music counts as not playing, though its track is kept for the resume.
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  audio()->resumeBackgroundMusic();
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  audio()->stopBackgroundMusic();
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  audio()->resumeBackgroundMusic();  // nothing to resume after a stop
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, ForwardsToTheBackendInOrder) {
  // Set before the recorder is there, to show that a new backend is given the current volumes: the
  // list starts with effects at 0.5 and music at its default of 1.
  audio()->setEffectsVolume(0.5f);
  audio()->setBackend(std::make_unique<Recorder>(&calls));
  EXPECT_EQ(audio()->playEffect(slice), 7);
  audio()->playBackgroundMusic(music, true);
  audio()->pauseBackgroundMusic();
  audio()->pauseBackgroundMusic();  // already paused: not repeated
  audio()->resumeBackgroundMusic();
  audio()->stopAllEffects();
  audio()->stopBackgroundMusic();
  // Volumes are limited to the range 0 to 1 before they are forwarded, so 3 arrives as 1 and -1 as
  // 0.
  audio()->setBackgroundMusicVolume(3.0f);
  audio()->setEffectsVolume(-1.0f);
  // The order matters as well as the content. The second pause has no entry.
  const std::vector<std::string> expected = {"effectsVolume 0.500000",
                                             "musicVolume 1.000000",
                                             "playEffect " + slice,
                                             "playMusic " + music + " loop",
                                             "pauseMusic",
                                             "resumeMusic",
                                             "stopAllEffects",
                                             "stopMusic",
                                             "musicVolume 1.000000",
                                             "effectsVolume 0.000000"};
  EXPECT_EQ(calls, expected);
  EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
}

TEST_F(AudioEngineTest, MissingFilesAreSkippedAndReportedOnce) {
  std::vector<std::pair<AudioEvent, std::string>> events;
  audio()->setBackend(std::make_unique<Recorder>(&calls));
  audio()->setObserver([&](AudioEvent e, const std::string& p) { events.emplace_back(e, p); });
  // Installing the recorder already sent it the two volumes; dropping them makes an empty list
  // mean that no play request came through.
  calls.clear();
  LogCapture logs;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(audio()->playEffect("sounds/SFX/Nope.mp3"), 0);
  audio()->playBackgroundMusic("sounds/BG_Music/Nope.mp3", true);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(events.empty());
  // Three tries at the same missing effect log one line and the missing music logs another, which
  // makes 2.
  EXPECT_EQ(logs.count("Nope.mp3"), 2u);
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  audio()->playEffect(slice);
  // Exactly one event, from the effect that was found; the four failed requests told the observer
  // nothing.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, AudioEvent::EffectPlayed);
  // The observer refers to the local list of events, so it is removed before that list goes out of
  // scope.
  audio()->setObserver({});
}

}  // namespace
