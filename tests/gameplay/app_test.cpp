// The application shell: GameEngine, the sound table and its switches, native start-up.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "app/NativeEntry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/NotificationCenter.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "gameplay/HelloWorld.h"
#include "services/ZVInApp.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a private data root and save folder and records what the audio engine reports.
// The sound files are placeholders, as the tests look at the reported events and not at what is
// heard.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folders.
    root = fs::temp_directory_path() / ("pf_app_" + std::to_string(::getpid()));
    // An earlier process with the same id may have left its folder behind, and an old save in it
    // would spoil the checks of unset values.
    fs::remove_all(root);
    for (int i = 0; i < MediaPlayer::kEffectCount + MediaPlayer::kMusicCount; ++i) {
      const fs::path file = root / "data" / MediaPlayer::soundPath(i);
      fs::create_directories(file.parent_path());
      std::ofstream(file) << "sound";
    }
    fs::create_directories(root / "save");
    eng::FileUtils::getInstance()->setDataRoot((root / "data").string());
    eng::UserDefault::setStoreDirectory((root / "save").string());
    // The observer captures this fixture, so TearDown has to clear it before the fixture is
    // destroyed.
    eng::AudioEngine::getInstance()->setObserver([this](eng::AudioEvent e, const std::string& path) {
      events.push_back({e, path});
    });
  }
  void TearDown() override {
    eng::AudioEngine::getInstance()->setObserver({});
    // The store is closed before the folder that holds it is removed.
    eng::UserDefault::getInstance()->close();
    fs::remove_all(root);
  }
  bool played(eng::AudioEvent kind, const std::string& suffix) const {
    for (const auto& [e, path] : events) {
      // The length is compared first because the subtraction below would wrap around for a path
      // shorter than the suffix.
      if (e == kind && path.size() >= suffix.size() &&
          path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        return true;
    }
    return false;
  }
  fs::path root;
  // Filled from SetUp on and not cleared within a test, so played() also finds events from earlier
  // steps.
  std::vector<std::pair<eng::AudioEvent, std::string>> events;
};

TEST_F(ShellTest, SoundTableAndSwitches) {
  EXPECT_STREQ(MediaPlayer::soundPath(0), "sounds/SFX/ButtonClick.mp3");
  EXPECT_STREQ(MediaPlayer::soundPath(8), "sounds/SFX/DoorSlide.mp3");
  // Effects and music share one index range: the effects end at 8 and the music starts at 9. Index
  // 13 is past the end and gives an empty string, not null.
  EXPECT_STREQ(MediaPlayer::soundPath(9), "sounds/BG_Music/MenuBG.mp3");
  EXPECT_STREQ(MediaPlayer::musicPath(3), "sounds/BG_Music/GameBG3.mp3");
  EXPECT_STREQ(MediaPlayer::soundPath(13), "");

  // Never written: both switches read off, and nothing plays.
  EXPECT_FALSE(MediaPlayer::isSoundEnabled());
  // The call returns 3 even though the switch is off and nothing is played.
  EXPECT_EQ(MediaPlayer::playSoundEffect(MediaPlayer::kSlice), 3);
  MediaPlayer::playBackgroundMusic(1, true);
  EXPECT_TRUE(events.empty());

  MediaPlayer::setSoundEnabled(true);
  MediaPlayer::setMusicEnabled(true);
  MediaPlayer::playSoundEffect(MediaPlayer::kBoxCut);
  EXPECT_TRUE(played(eng::AudioEvent::EffectPlayed, "sounds/SFX/BoxCut.mp3"));
  // Level 31 is in theme 200: its track is GameBG2.
  HelloWorld::setThemeData(200);
  // The theme picks the track number: 100 gives 1, 200 gives 2 and 300 gives 3.
  MediaPlayer::playBackgroundMusic(HelloWorld::GetBackgroungMusicofTheme(), true);
  EXPECT_TRUE(played(eng::AudioEvent::MusicStarted, "sounds/BG_Music/GameBG2.mp3"));
  HelloWorld::setThemeData(100);
  EXPECT_EQ(HelloWorld::GetBackgroungMusicofTheme(), 1);
  HelloWorld::setThemeData(300);
  EXPECT_EQ(HelloWorld::GetBackgroungMusicofTheme(), 3);
  // Switching off does not stop what plays.
  MediaPlayer::setMusicEnabled(false);
  EXPECT_TRUE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying());
  MediaPlayer::StopBackgroundMusic();
  EXPECT_FALSE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(ShellTest, GameEngineFontsCoinsAndState) {
  // The engine is set up before the first getinstance, which then returns the same object on each
  // call here.
  GameEngine::init();
  GameEngine* engine = GameEngine::getinstance();
  EXPECT_EQ(engine, GameEngine::getinstance());
  // These numbers name no font, and the answer is null.
  for (int n : {0, 4, -1}) EXPECT_EQ(engine->getFont(n), nullptr);
  engine->setLableCoinsEarned(1234);
  EXPECT_STREQ(engine->getLableCoinsEarned(), "1234");
  engine->setCurrentScene(STATE_PAUSESCENE);
  EXPECT_EQ(engine->getCurrentScene(), 800);
}

TEST_F(ShellTest, CoinBalanceAndPrices) {
  ZVInApp* inApp = ZVInApp::getinstance();
  // The object is a singleton and may carry values from another test. Loading from this test's
  // empty store brings it to the defaults: one slice and a price of 0.
  inApp->LoadUserDefaults();
  EXPECT_EQ(inApp->getNumberofSlicestobeProvided(), 1);
  EXPECT_EQ(inApp->getCoinsToReduceFromTotal(), 0);
  EXPECT_EQ(ZVInApp::ConvertStarsToCoins(3), 300);

  inApp->setTotalCoinsEarned(1000);
  inApp->setTotalStarsEarned(2);
  // Stars are paid out at 100 coins each, so 1000 + 2 * 100 makes 1200.
  inApp->UpdateTotalCoins();
  EXPECT_EQ(inApp->getTotalCoinsEarned(), 1200);
  // A deduction sets the stars to be paid to 0 first, so it costs exactly its price.
  inApp->setTotalStarsEarned(0);
  inApp->setTotalCoinsEarned(inApp->getTotalCoinsEarned() - 300);
  inApp->UpdateTotalCoins();
  EXPECT_EQ(inApp->getTotalCoinsEarned(), 900);

  // Entering a level costs nothing and is written through.
  EXPECT_TRUE(inApp->ReduceCoinsFromTotal());
  // Reads the store directly, which shows that the balance was saved and not only changed in
  // memory.
  EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("TotalCoinsEarned"), 900);
  // A price the balance cannot cover changes nothing.
  inApp->coinsToReduceFromTotal = 1000;
  EXPECT_FALSE(inApp->ReduceCoinsFromTotal());
  EXPECT_EQ(inApp->getTotalCoinsEarned(), 900);
  // Loading again shows that the refused purchase did not reach the store either.
  inApp->LoadUserDefaults();
  EXPECT_EQ(inApp->getTotalCoinsEarned(), 900);
}

TEST_F(ShellTest, ASecondNativeInitReloadsInsteadOfStartingAgain) {
  pf::test::LogCapture logs;  // no first screen is installed here
  // The director is shared by the whole process, so a scene left by another test must not pass for
  // the one started here.
  eng::Director::getInstance()->reset();
  int foreground = 0;
  // The node serves only as the key under which the callback is registered and removed; the RefPtr
  // keeps it alive until then.
  eng::RefPtr<eng::Node> observer(eng::Node::create());
  eng::NotificationCenter::getInstance()->addObserver(
      observer.get(), [&](eng::Ref*) { ++foreground; }, "event_come_to_foreground");

  PlankfallNativeInit(720, 1280);
  ASSERT_TRUE(PlankfallHasApplication());
  EXPECT_EQ(eng::Director::getInstance()->getFrameSize(), (eng::Size{720, 1280}));
  EXPECT_EQ(foreground, 0);
  // The scene is looked up only after a step has been run, here and after the second start.
  eng::Director::getInstance()->step();
  ASSERT_NE(eng::Director::getInstance()->getRunningScene(), nullptr);
  const eng::Scene* first = eng::Director::getInstance()->getRunningScene();

  // With an application already present, the call announces the return to the foreground once and
  // keeps the running scene.
  PlankfallNativeInit(720, 1280);
  EXPECT_EQ(foreground, 1);
  eng::Director::getInstance()->step();
  EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), first);
  // The callback refers to the local counter, so it is removed before the counter goes out of
  // scope.
  eng::NotificationCenter::getInstance()->removeObserver(observer.get(), "event_come_to_foreground");
  eng::Director::getInstance()->reset();
}

}  // namespace
