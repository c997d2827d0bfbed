// The bridge without a Java VM (the desktop game), the callback handle table and the ad bridge's
// answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/GameEngine.h"
#include "bridge/AdLayer.h"
#include "bridge/AnalyticX.h"
#include "bridge/NativeCallbacks.h"
#include "bridge/PlatformHelper.h"
#include "bridge/SocialManager.h"
#include "bridge/TarnlyHelper.h"
#include "engine/director/Director.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"
namespace {

// Every line logged while alive; the bridge's refusals are error lines the cases expect.
struct Logs {
  // Must stay declared before `lines`, which is a reference bound to this member's list; members
  // are initialised in the order of declaration.
  pf::test::LogCapture capture;
  const std::vector<std::string>& lines = capture.lines();
};

// Works on the process-wide table, so each case starts by emptying it. Callbacks that capture a
// test's locals by reference must not be called once that test has ended.
class HandleTable : public ::testing::Test {
 protected:
  void SetUp() override { NativeCallbacks::shared().resetForTests(); }
  NativeCallbacks& table = NativeCallbacks::shared();
};

// Registers one callback per kind plus a released one, then tries handles that should and should
// not reach them. A refused call has to return false, run nothing and, except for handle zero,
// leave a log line.
TEST_F(HandleTable, OnlyLiveHandlesOfTheRightKindReachTheirCallback) {
  std::vector<std::string> got;
  const auto number =
      table.add(NativeCallbacks::IntCallback([&](int v) { got.push_back("n" + std::to_string(v)); }));
  const auto text =
      table.add(NativeCallbacks::TextCallback([&](const std::string& t) { got.push_back("t" + t); }));
  const auto released = table.add(NativeCallbacks::IntCallback([&](int) { got.push_back("released"); }));
  ASSERT_TRUE(table.release(released));
  EXPECT_FALSE(table.release(released));
  EXPECT_NE(number, 0);
  EXPECT_NE(number, text);
  EXPECT_EQ(table.add(NativeCallbacks::IntCallback()), 0);  // nothing to call: no handle

  struct Case {
    const char* what;
    NativeCallbacks::Handle handle;
    bool called;
    bool logged;
  };
  // A function's address stands for a number the table did not issue. The sign-extended case keeps
  // its low 32 bits as a signed value: 0x80001000 would become 0xFFFFFFFF80001000, a negative
  // handle.
  const int64_t address = static_cast<int64_t>(reinterpret_cast<intptr_t>(&SocialManager::sessionCallback));
  const Case cases[] = {
      {"live", number, true, false},
      {"zero", 0, false, false},
      {"released", released, false, true},
      {"never issued, next in line", released + 100, false, true},
      {"a code address", address, false, true},
      {"sign-extended 32-bit address", static_cast<int64_t>(static_cast<int32_t>(address)), false, true},
      {"negative", -1, false, true},
      {"another kind", text, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    got.clear();
    // A fresh capture for each case, so the counts below belong to this handle alone.
    Logs logs;
    EXPECT_EQ(table.call(c.handle, 7), c.called);
    // Calling twice separates the two rules: a live handle runs its callback both times (2
    // entries), while a bad one is logged on the first call and stays quiet on the second (1
    // line).
    EXPECT_EQ(table.call(c.handle, 7), c.called);  // again: logged once only
    EXPECT_EQ(got.size(), c.called ? 2u : 0u);
    EXPECT_EQ(logs.lines.size(), c.logged ? 1u : 0u);
  }
  got.clear();
  Logs refusals;  // a callback of another kind
  // The text holds a two-byte UTF-8 character and must arrive byte for byte. The three calls after
  // it offer the integer handle other argument lists, and none of them may add to `got`.
  EXPECT_TRUE(table.call(text, std::string("caf\xC3\xA9")));
  EXPECT_FALSE(table.call(number, std::string("x")));
  EXPECT_FALSE(table.call(number, 1, std::string("x")));
  EXPECT_FALSE(table.call(number, 1, "a", "b", "c"));
  EXPECT_EQ(got, (std::vector<std::string>{"tcaf\xC3\xA9"}));
}

TEST_F(HandleTable, HandlesAreNeverReusedAndACallbackMayReleaseItsOwnHandle) {
  Logs refusals;  // the released handle's second call
  NativeCallbacks::Handle self = 0;
  int calls = 0;
  // The lambda captures `self` by reference because the handle is known only once add has
  // returned. It releases itself while running, so the table has to cope with losing an entry in
  // the middle of a call.
  self = table.add(NativeCallbacks::IntCallback([&](int) {
    ++calls;
    table.release(self);
  }));
  EXPECT_TRUE(table.call(self, 1));
  EXPECT_FALSE(table.call(self, 1));
  EXPECT_EQ(calls, 1);
  const auto next = table.add(NativeCallbacks::IntCallback([](int) {}));
  EXPECT_NE(next, self);
  // Only `next` is left, which shows that the release from inside the callback really removed the
  // entry.
  EXPECT_EQ(table.liveCount(), 1u);
}

TEST_F(HandleTable, AFloodOfForgedHandlesIsLoggedBoundedly) {
  Logs logs;
  // The table was just reset and nothing added, so all 1000 calls fail. The bounds below allow 2
  // to 65 log lines, which checks that logging is capped without fixing the exact cap.
  for (int64_t h = 1; h <= 1000; ++h) EXPECT_FALSE(table.call(h, 0));
  EXPECT_LE(logs.lines.size(), 65u);
  EXPECT_GE(logs.lines.size(), 2u);
}

// Each login request makes a new session handle and retires the one before. The listener should
// therefore see the answers sent to `second`, 0 and then 1, and nothing from `first`, whether or
// not a listener is set at that moment.
TEST(SocialManagerHandles, ANewRequestMakesTheEarlierHandleStale) {
  NativeCallbacks::shared().resetForTests();
  Logs refusals;  // the stale handle
  struct Listener : FacebookListener {
    std::vector<int> states;
    void fbSessionCallback(int s) override { states.push_back(s); }
    void fbMessageCallback(int) override {}
    void fbPageLikeCallback(int) override {}
    void fbHighScoresCallback(const std::vector<std::map<std::string, std::string>>&) override {}
  } listener;
  SocialManager* social = SocialManager::getInstance();
  social->performLoginUsingFacebook();  // no VM: nothing is called, but the handle is made
  const auto first = social->sessionHandle();
  social->performLoginUsingFacebook();
  const auto second = social->sessionHandle();
  ASSERT_NE(first, second);
  NativeCallbacks::shared().call(first, 1);  // no listener yet, and stale anyway
  social->setFacebookListener(&listener);
  NativeCallbacks::shared().call(first, 1);
  NativeCallbacks::shared().call(second, 0);
  NativeCallbacks::shared().call(second, 1);  // repeated session answers keep working
  EXPECT_EQ(listener.states, (std::vector<int>{0, 1}));
  // The listener is a local object and the social manager is shared, so it must be unhooked before
  // the test returns.
  social->setFacebookListener(nullptr);
  EXPECT_TRUE(NativeCallbacks::shared().call(second, 1));  // reached, and the callback did nothing
}

TEST(BridgeWithoutJavaVm, EveryCallDoesNothingAndTheQueriesAnswerFalse) {
  // The rest of the case means something only without a VM, so it stops here if one is set.
  ASSERT_EQ(eng::JniHelper::getJavaVM(), nullptr);
  Logs logs;
  PlatformHelper::OpeUri(nullptr);
  PlatformHelper::RateApp();
  TarnlyHelper::getInstance()->showDiscoveryItem();
  AnalyticX::flurryLogEvent("HintUseCount");
  AnalyticX::flurryLogEvent(nullptr);
  AdLayer::setCurrentLevel(3);
  AdLayer::ExitGame();
  EXPECT_FALSE(SocialManager::getInstance()->isFacebookSessionActive());
  EXPECT_FALSE(SocialManager::getInstance()->checkNetworkStatusForHost(nullptr));
  // Running without Java is a normal state: even the null arguments above must not produce a log
  // line.
  EXPECT_TRUE(logs.lines.empty());
  EXPECT_EQ(AnalyticX::levelPlayEvent(12), "12Play");
  EXPECT_EQ(AnalyticX::levelReplayEvent(90), "90Replay");
}

// The fixture is itself the ad listener and writes each callback into `events` as text, so one
// vector comparison checks the calls, their arguments and their order.
class AdBridge : public ::testing::Test, public AdListener {
 protected:
  void SetUp() override {
    GameEngine::init();
    eng::Director::getInstance()->reset();
    eng::Director::getInstance()->setFrameSize(640, 960);
  }
  // The ad layer is shared and outlives the fixture: it has to forget this listener before the
  // fixture is destroyed, and leave its scene so that it can be attached again.
  void TearDown() override {
    AdLayer::sharedAdLayer()->SetAdListener(nullptr);
    AdLayer::sharedAdLayer()->removeFromParentAndCleanup(true);
    eng::Director::getInstance()->reset();
  }
  void OnAdDismiss(bool closed) override { events.push_back(closed ? "dismiss closed" : "dismiss now"); }
  void OnFullVideoView(bool v) override { events.push_back(v ? "view 1" : "view 0"); }
  void OnFullVideoViewDismiss(bool v) override { events.push_back(v ? "view dismiss 1" : "view dismiss 0"); }
  // Advances the director by n steps of 1/60 second, so delays run on simulated time and not on
  // the clock.
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance()->step(1.0f / 60.0f);
  }
  std::vector<std::string> events;
};

TEST_F(AdBridge, ARequestIsAnsweredAtOnceAsNoAdAndClosedOnceLater) {
  eng::Scene* scene = eng::Scene::create();
  scene->addChild(AdLayer::attachToGameLayer(), 15);
  eng::Director::getInstance()->runWithScene(scene);
  frames(1);
  AdLayer* ad = AdLayer::sharedAdLayer();
  EXPECT_FALSE(ad->isVisible());
  ad->SetAdListener(this);
  ad->LoadAd();
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_VIDEOAD);
  EXPECT_EQ(events, (std::vector<std::string>{"view 1", "dismiss now"}));
  // The new answer restarts the running delay instead of adding a second one. After 20 frames
  // (0.33 s) there is still no close; by 22 frames (0.37 s) exactly one has come.
  ad->onAdFullView();  // a second answer before the delay: the delay starts again
  frames(20);
  EXPECT_EQ(events.size(), 3u);
  frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"view 1", "dismiss now", "view 1", "dismiss closed"}));
  // A further second of frames shows that the close is not repeated.
  frames(60);
  EXPECT_EQ(events.size(), 4u);
  // Two answers in a row again share one close: three new events, not four.
  ad->onAdFullViewDismiss();
  ad->onVungleAdFailed();
  frames(30);
  EXPECT_EQ(events, (std::vector<std::string>{"view 1", "dismiss now", "view 1", "dismiss closed",
                                              "view dismiss 1", "view dismiss 0", "dismiss closed"}));
  // Without a listener nothing answers; a listener that leaves before the delay gets nothing.
  ad->SetAdListener(nullptr);
  ad->onAdFailed();
  ad->onAdDismiss();
  ad->SetAdListener(this);
  // Starts the delay with a listener present and removes the listener before it ends; the count
  // must stay at 7.
  ad->onAdDismiss();
  ad->SetAdListener(nullptr);
  frames(30);
  EXPECT_EQ(events.size(), 7u);
  // The ad layer moves to the next level scene (it can only have one parent).
  eng::Scene* next = eng::Scene::create();
  // Attaching hands out the same shared layer, now without its old parent, so adding it to a
  // second scene works.
  next->addChild(AdLayer::attachToGameLayer(), 15);
  EXPECT_EQ(ad->getParent(), next);
}

}  // namespace
