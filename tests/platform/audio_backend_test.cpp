// The SDL2_mixer backend against SDL's dummy audio driver (set by the test environment).

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using eng::AudioEngine;
using eng::FileUtils;
using pf::test::LogCapture;
using pf::test::TempDir;

namespace {

// A mono 16-bit sine tone as a WAV file.
std::string wav(float seconds, float hz) {
  // The count is truncated, so 0.15 s gives 3307 samples, or 6614 bytes of sound data.
  const int rate = 22050;
  const int n = static_cast<int>(seconds * rate);
  std::string s;
  // The bytes are appended lowest first, as RIFF wants, so the result does not depend on the
  // host's byte order.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
  };
  s += "RIFF";
  // The size covers what follows this field: 36 more header bytes (4 for WAVE, 8 + 16 for the
  // format chunk, 8 for the data chunk's header) and two bytes per sample.
  u32(36 + n * 2);
  s += "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  s += "data";
  u32(n * 2);
  for (int i = 0; i < n; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * hz * 6.2831853f / rate))));
  return s;
}

// Makes the sound files once for the suite, then gives each test its own backend and points the
// data root at them. The old root is put back afterwards because FileUtils is shared by the whole
// process.
class AudioBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    data = new TempDir();
    pf::test::writeFile(*data / "short.wav", wav(0.15f, 440));
    pf::test::writeFile(*data / "long.wav", wav(3.0f, 220));
    std::string cmd = "lame --quiet -b 64 " + (*data / "short.wav") + " " + (*data / "short.mp3") +
                      " && lame --quiet -b 64 " + (*data / "long.wav") + " " + (*data / "long.mp3");
    // The two encodings are joined with &&, so a zero status means both MP3s were made; SetUp
    // checks the result.
    encoded = std::system(cmd.c_str()) == 0;
    // The explicit length of 10 keeps the zero bytes of the tag header, where a plain C string
    // would end at the first one. The 500 letters after it hold no MP3 frame.
    pf::test::writeFile(*data / "broken.mp3",
                        std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + std::string(500, 'x'));
  }
  static void TearDownTestSuite() { delete data; }

  void SetUp() override {
    ASSERT_TRUE(encoded) << "lame could not make the test MP3s";
    oldRoot = FileUtils::getInstance()->getDataRoot();
    FileUtils::getInstance()->setDataRoot(data->path());
    auto backend = eng::createSdlMixerBackend();
    ASSERT_NE(backend, nullptr) << "the dummy audio driver should always open";
    AudioEngine::getInstance()->setBackend(std::move(backend));
  }
  void TearDown() override {
    AudioEngine::end();
    FileUtils::getInstance()->setDataRoot(oldRoot);
  }
  AudioEngine* audio() { return AudioEngine::getInstance(); }
  std::string path(const char* name) { return FileUtils::getInstance()->fullPathForFilename(name); }

  static inline TempDir* data = nullptr;
  static inline bool encoded = false;
  std::string oldRoot;
};

TEST_F(AudioBackendTest, EffectsPlayLoopAndStop) {
  EXPECT_STREQ(audio()->getBackendName(), "sdl_mixer");
  int once = audio()->playEffect(path("short.mp3"));
  int looped = audio()->playEffect(path("short.mp3"), true);
  int other = audio()->playEffect(path("long.mp3"));
  ASSERT_GT(once, 0);
  ASSERT_GT(looped, 0);
  ASSERT_GT(other, 0);
  // With -1 the mixer returns the number of channels playing, so this counts the effects that
  // really reached SDL_mixer.
  EXPECT_EQ(Mix_Playing(-1), 3);
  // The dummy driver consumes sound in real time: the 0.15 s effect ends, the looped one goes on.
  SDL_Delay(900);
  EXPECT_EQ(Mix_Playing(-1), 2);
  audio()->stopEffect(looped);
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio()->stopEffect(looped);  // twice is harmless
  audio()->stopAllEffects();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioBackendTest, MusicPausesResumesStopsAndRestarts) {
  audio()->playBackgroundMusic(path("long.mp3"), true);
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  audio()->pauseBackgroundMusic();
  // Mix_PlayingMusic also reports paused music as playing, so the pause has to be checked with
  // this call.
  EXPECT_EQ(Mix_PausedMusic(), 1);
  audio()->resumeBackgroundMusic();
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  audio()->stopBackgroundMusic();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  audio()->playBackgroundMusic(path("long.mp3"), false);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // Another track replaces it.
  audio()->playBackgroundMusic(path("short.mp3"), false);
  EXPECT_EQ(audio()->getBackgroundMusicPath(), path("short.mp3"));
  SDL_Delay(900);
  EXPECT_EQ(Mix_PlayingMusic(), 0);  // a track played once ends
}

TEST_F(AudioBackendTest, VolumesReachTheMixer) {
  audio()->setEffectsVolume(0.5f);
  audio()->setBackgroundMusicVolume(0.25f);
  // SDL_mixer's scale ends at 128: 0.5 gives 64 and 0.25 gives 32. A volume of -1 asks without
  // changing anything.
  EXPECT_EQ(Mix_Volume(0, -1), 64);
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
  int id = audio()->playEffect(path("short.mp3"));
  ASSERT_GT(id, 0);
  // The engine's effect id is not assumed to be a channel number, so the playing channel is
  // searched for.
  for (int c = 0; c < 16; ++c) {
    if (Mix_Playing(c)) {
      EXPECT_EQ(Mix_Volume(c, -1), 64);
    }
  }
}

TEST_F(AudioBackendTest, UndecodableFilesAreSkipped) {
  LogCapture logs;
  EXPECT_EQ(audio()->playEffect(path("broken.mp3")), 0);
  audio()->playBackgroundMusic(path("broken.mp3"), true);
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  EXPECT_GE(logs.count("broken.mp3"), 2u);
  EXPECT_GT(audio()->playEffect(path("short.mp3")), 0);
}

TEST(AudioBackendNoDevice, FallsBackToSilenceSayingSoOnce) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // A copy is needed since the setenv below may invalidate the pointer from getenv.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture logs;
  auto backend = eng::createSdlMixerBackend();
  EXPECT_EQ(backend, nullptr);
  EXPECT_EQ(logs.count("no audio device"), 1u);
  // The engine accepts a null backend and reports itself as silent.
  AudioEngine::getInstance()->setBackend(std::move(backend));
  EXPECT_STREQ(AudioEngine::getInstance()->getBackendName(), "silent");
  if (old) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  AudioEngine::end();
}

}  // namespace
