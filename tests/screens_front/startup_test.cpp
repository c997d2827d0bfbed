// The logo screen's start-up: the first-launch defaults, what a later launch leaves alone, and
// the hand-over to the main menu at the eighth step whatever the store holds.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "screens/front/LogoScene.h"
#include "screens/front/MenuScene.h"
#include "services/MediaPlayer.h"
#include "tests/screens_front/FrontFixture.h"
#include "tests/support/LogCapture.h"

namespace front_test {
namespace {

// Runs the logo screen against a key-value store and compares what the store, the app singletons
// and the director state hold afterwards. A key carries its expected value in a variant, and the
// alternative held picks the getter that checks it. Most tests prepare the store, let the start-up
// run for 8.5 seconds, then read the results back. A later launch is imitated by resetting the
// director and running again on the same store. The unlock scan is tested apart, by a direct call
// without a scene.
struct Key {
  std::string name;
  std::variant<bool, int, std::string> value;
};

// Every key the first launch writes, with its value.
std::vector<Key> firstLaunchKeys() {
  // The type of each value matters as much as the value: 1 is checked as an integer, true as a
  // bool. The version is wrapped in std::string because, under older variant conversion rules, a
  // bare literal would become a bool.
  std::vector<Key> keys = {
      {"ISFirstLaunch", true},
      {"DataBaseUpdate", 1},
      {"HintCount", 1},
      {"ExtraSliceCount", 1},
      {"PowerCutCount", 1},
      {"TotalCoinsEarned", 1000},
      {"music", true},
      {"sound", true},
      {"IsShowRateMe", 1},
      {"ISGameCompleted", false},
      {"ShowGameCompletePopup", false},
      {"IsUnlockedLevels0", true},
      {"IsUnlockedLevels1", true},
      {"Unlocked_Zone", 0},
      {"IS_FREE_SKIP_POWER_CONSUMED", false},
      {"IS_FREE_EXTRASLICE_POWER_CONSUMED", false},
      {"IS_FREE_POWERCUT_POWER_CONSUMED", false},
      {"XML_Version", std::string("0.0.0")},
      {"ISXMLupdated", false},
  };
  for (int n : {1, 2, 3, 4, 6}) keys.push_back({"IS_SHowInstruc_ObjectCode" + std::to_string(n), true});
  // Only zone 1 starts open: z = 1 gives "1IsAlwaysOpen" true, while 2 to 6 give false. The number
  // leads in one key name and ends the other.
  for (int z = 1; z <= 6; ++z) {
    keys.push_back({std::to_string(z) + "IsAlwaysOpen", z == 1});
    keys.push_back({"UnlockZone" + std::to_string(z), false});
  }
  return keys;
}

class StartUp : public FrontTest {
 protected:
  // Whether the key is in the store at all (a bool false and a missing key read alike).
  bool written(const std::string& key) {
    // A getter hands back its default for a missing key, so a key counts as present once either
    // probe returns something other than its sentinel. A stored 1000 already differs from
    // kMissing, and the text probe is then skipped.
    constexpr int kMissing = -2147480000;
    const std::string kNone = "\x01missing";
    return store()->getIntegerForKey(key.c_str(), kMissing) != kMissing ||
           store()->getStringForKey(key.c_str(), kNone) != kNone;
  }

  // Presence is checked before the value, since an unwritten "UnlockZone3" would otherwise pass as
  // false. The checks are non-fatal, so one bad key doesn't hide the others, and the trace names
  // the key that failed.
  void expectValue(const Key& key) {
    SCOPED_TRACE(key.name);
    EXPECT_TRUE(written(key.name)) << "not written";
    if (const bool* b = std::get_if<bool>(&key.value)) {
      EXPECT_EQ(store()->getBoolForKey(key.name.c_str()), *b);
    }
    if (const int* i = std::get_if<int>(&key.value)) {
      EXPECT_EQ(store()->getIntegerForKey(key.name.c_str()), *i);
    }
    if (const std::string* s = std::get_if<std::string>(&key.value)) {
      EXPECT_EQ(store()->getStringForKey(key.name.c_str()), *s);
    }
  }

  void runLogoToMenu() {
    run(LogoScene::scene());
    EXPECT_EQ(state(), STATE_LOGOSCENE);
    // Half a second past the eighth step at 8 s, so the hand-over has happened by the time this
    // returns.
    seconds(8.5f);
  }
};

TEST_F(StartUp, FirstLaunchWritesEveryDefaultAndHandsOverToTheMenu) {
  FRONT_REQUIRE_DATA();
  runLogoToMenu();
  for (const Key& key : firstLaunchKeys()) expectValue(key);
  // Object code 5 is not one of them.
  EXPECT_FALSE(written("IS_SHowInstruc_ObjectCode5"));
  EXPECT_EQ(ZVInApp::getinstance()->getTotalCoinsEarned(), 1000);
  EXPECT_STREQ(GameEngine::getinstance()->getLableCoinsEarned(), "1000");
  EXPECT_EQ(state(), STATE_MENUSCENE);
  EXPECT_NE(running<MenuScene>(), nullptr);
  // The defaults unlock levels 0 and 1, so the highest is 1.
  EXPECT_EQ(LogoScene::maxPlayedLevel, 1);
}

TEST_F(StartUp, ALaterLaunchChangesNoFirstLaunchValue) {
  FRONT_REQUIRE_DATA();
  runLogoToMenu();
  // What play changes afterwards.
  store()->setIntegerForKey("TotalCoinsEarned", 1700);
  store()->setBoolForKey("music", false);
  store()->setBoolForKey("sound", false);
  store()->setIntegerForKey("HintCount", 4);
  store()->setIntegerForKey("IsShowRateMe", 2);
  store()->setBoolForKey("UnlockZone1", true);
  // This key is not in the first-launch table; it is checked through maxPlayedLevel, which must
  // come out as 2 at the end.
  store()->setBoolForKey("IsUnlockedLevels2", true);
  store()->setIntegerForKey("Unlocked_Zone", 2);
  std::vector<Key> before;
  // Takes the expected values from the store after the edits, not from the table. Each assignment
  // keeps the alternative the key already held, so expectValue later reads it with the same
  // getter.
  for (Key key : firstLaunchKeys()) {
    if (std::holds_alternative<bool>(key.value)) key.value = store()->getBoolForKey(key.name.c_str());
    if (std::holds_alternative<int>(key.value)) key.value = store()->getIntegerForKey(key.name.c_str());
    if (std::holds_alternative<std::string>(key.value))
      key.value = store()->getStringForKey(key.name.c_str());
    before.push_back(key);
  }
  eng::Director::getInstance()->reset();
  runLogoToMenu();
  for (Key key : before) {
    // Every start sets level 0's unlock key and resets the just-unlocked level.
    if (key.name == "Unlocked_Zone") key.value = 0;
    expectValue(key);
  }
  EXPECT_EQ(ZVInApp::getinstance()->getTotalCoinsEarned(), 1700);
  EXPECT_FALSE(MediaPlayer::isMusicEnabled());
  EXPECT_EQ(LogoScene::maxPlayedLevel, 2);
}

TEST_F(StartUp, ADamagedOrLostFirstLaunchMarkIsRepairedAndTheProgressKept) {
  FRONT_REQUIRE_DATA();
  struct Case {
    const char* what;
    std::function<void(eng::UserDefault*)> mark;
    size_t damageLines;
  };
  const Case cases[] = {
      {"text", [](eng::UserDefault* s) { s->setStringForKey("ISFirstLaunch", "garbage"); }, 1},
      {"a number other than 1", [](eng::UserDefault* s) { s->setIntegerForKey("ISFirstLaunch", 7); }, 1},
      {"false", [](eng::UserDefault* s) { s->setBoolForKey("ISFirstLaunch", false); }, 1},
      {"missing (a first launch killed part way)", [](eng::UserDefault*) {}, 0},
  };
  // What play changed: none of it may be reset to the first-launch values.
  const std::vector<Key> progress = {
      {"TotalCoinsEarned", 1700},
      {"IsShowRateMe", 2},
      {"music", false},
      {"UnlockZone1", true},
      {"2IsAlwaysOpen", true},
      {"IsUnlockedLevels5", true},
      {"IsUnlockedLevels1", true},
      {"IS_FREE_EXTRASLICE_POWER_CONSUMED", true},
      {"ISGameCompleted", true},
      {"HintCount", 4},
      {"DataBaseUpdate", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Director::getInstance()->reset();
    for (const Key& key : progress) {
      if (const bool* b = std::get_if<bool>(&key.value)) store()->setBoolForKey(key.name.c_str(), *b);
      if (const int* i = std::get_if<int>(&key.value)) store()->setIntegerForKey(key.name.c_str(), *i);
    }
    c.mark(store());
    // Created anew for each case, so the count covers just that case's start-up.
    pf::test::LogCapture log;
    runLogoToMenu();
    EXPECT_EQ(log.count("\"ISFirstLaunch\" is damaged"), c.damageLines);
    for (const Key& key : progress) expectValue(key);
    // Read as an integer, so that a leftover 7 fails here.
    EXPECT_EQ(store()->getIntegerForKey("ISFirstLaunch"), 1) << "repaired";
    EXPECT_EQ(ZVInApp::getinstance()->getTotalCoinsEarned(), 1700);
    // Only what was missing is filled in.
    EXPECT_TRUE(store()->getBoolForKey("1IsAlwaysOpen"));
    EXPECT_TRUE(store()->getBoolForKey("sound"));
    EXPECT_EQ(store()->getStringForKey("XML_Version"), "0.0.0");
    EXPECT_EQ(state(), STATE_MENUSCENE);
  }
}

TEST_F(StartUp, ABalanceBeyond32BitsIsLoadedAndShownWhole) {
  FRONT_REQUIRE_DATA();
  // 2147483648 is one above the largest signed 32-bit value, and 3000000000 cut to 32 bits would
  // turn into -1294967296.
  for (const long long coins : {2147483648LL, 3000000000LL}) {
    SCOPED_TRACE(coins);
    // The marks of an install that has already been seeded, so the stored balance must survive
    // instead of the default 1000.
    store()->setBoolForKey("ISFirstLaunch", true);
    store()->setIntegerForKey("DataBaseUpdate", 1);
    store()->setInteger64ForKey("TotalCoinsEarned", coins);
    eng::Director::getInstance()->reset();
    runLogoToMenu();
    EXPECT_EQ(ZVInApp::getinstance()->getTotalCoinsEarned(), coins);
    EXPECT_EQ(std::string(GameEngine::getinstance()->getLableCoinsEarned()), std::to_string(coins));
    EXPECT_EQ(store()->getInteger64ForKey("TotalCoinsEarned"), coins);
  }
}

TEST_F(StartUp, AStoreMarkedLaunchedButUnseededGetsOnlyThePowerUpCounts) {
  FRONT_REQUIRE_DATA();
  store()->setBoolForKey("ISFirstLaunch", true);
  runLogoToMenu();
  EXPECT_EQ(store()->getIntegerForKey("DataBaseUpdate"), 1);
  for (const char* count : {"HintCount", "ExtraSliceCount", "PowerCutCount"})
    EXPECT_EQ(store()->getIntegerForKey(count), 1);
  // Tests presence rather than value, because a missing bool or number could pass for a default.
  for (const char* untouched : {"TotalCoinsEarned", "IsShowRateMe", "music", "XML_Version", "1IsAlwaysOpen"})
    EXPECT_FALSE(written(untouched)) << untouched;
  EXPECT_EQ(ZVInApp::getinstance()->getTotalCoinsEarned(), 0);
}

TEST_F(StartUp, StepsShowThePartnerLogoThenTheSplashThenTheMenu) {
  FRONT_REQUIRE_DATA();
  run(LogoScene::scene());
  LogoScene* logo = running<LogoScene>();
  // Fatal, because the lambda below dereferences this pointer.
  ASSERT_NE(logo, nullptr);
  // Looks the child up again on each call instead of keeping a pointer across steps. A missing
  // layer, a missing child and a hidden child all count as not shown.
  auto shown = [&](int tag) {
    eng::Node* layer = logo->getChildren().empty() ? nullptr : logo->getChildren().front();
    eng::Node* child = layer != nullptr ? layer->getChildByTag(tag) : nullptr;
    return child != nullptr && child->isVisible();
  };
  // The waits add up: 3.5, 4.5, 6.5, 7.5 and finally 8.5 s since the start.
  seconds(3.5f);
  EXPECT_FALSE(shown(LogoScene::kPartnerLogoTag));
  seconds(1.0f);  // 4.5 s: the partner logo
  EXPECT_TRUE(shown(LogoScene::kPartnerLogoTag));
  EXPECT_FALSE(shown(LogoScene::kSplashTag));
  seconds(2.0f);  // 6.5 s: the splash
  EXPECT_TRUE(shown(LogoScene::kSplashTag));
  EXPECT_EQ(state(), STATE_LOGOSCENE);
  seconds(1.0f);  // 7.5 s: still the logo screen; the eighth step is at 8 s
  EXPECT_EQ(state(), STATE_LOGOSCENE);
  seconds(1.0f);
  EXPECT_EQ(state(), STATE_MENUSCENE);
}

TEST_F(StartUp, TheUnlockScanKeepsTheLastUnlockedLevel) {
  struct Case {
    std::vector<int> unlocked;
    int expected;
  };
  // The scan must neither stop at a gap ({0, 90} gives 90) nor depend on the order of writing ({0,
  // 5, 3} gives 5).
  for (const Case& c :
       std::vector<Case>{{{0}, 0}, {{0, 1}, 1}, {{0, 1, 2, 31}, 31}, {{0, 90}, 90}, {{0, 5, 3}, 5}}) {
    // Each case needs an empty store: the 90 of the fourth case would otherwise win over the 5 of
    // the last. The store is closed before its folder is replaced, and the new folder is set
    // before the next write.
    store()->close();
    save = std::make_unique<pf::test::TempDir>("pf_front_save");
    eng::UserDefault::setStoreDirectory(save->path().string());
    for (int n : c.unlocked) store()->setBoolForKey(("IsUnlockedLevels" + std::to_string(n)).c_str(), true);
    EXPECT_EQ(LogoScene::getMaxUnlockedLevel(), c.expected);
  }
}

}  // namespace
}  // namespace front_test
