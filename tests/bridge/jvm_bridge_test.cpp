// The native library inside a real Java VM: the VM is started through the JNI invocation API,
// loads libplankfall.so the way the app does (System.load, which calls JNI_OnLoad), and the Java
// harness classes under the app's class names record every call the library makes. The harness
// calls the library's natives by their exported names.
//
// The library starts at the logo, and the test taps its way to a level through the menus. Where a
// screen's call would need a long way round (the share button, the rate-us popup, the exit), the
// test makes the same public call (AdLayer, SocialManager, PlatformHelper, TarnlyHelper, AnalyticX)
// the screen makes.
//
// One VM per process: the harness folder comes from PF_HARNESS_CLASSES, and CTest runs the full
// harness and the one with classes removed as two processes (see CMakeLists.txt).

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unistd.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "services/GameEngine.h"
#include "app/NativeEntry.h"
#include "bridge/AdLayer.h"
#include "bridge/AnalyticX.h"
#include "bridge/FacebookListener.h"
#include "bridge/NativeCallbacks.h"
#include "bridge/PlatformHelper.h"
#include "bridge/SocialManager.h"
#include "bridge/TarnlyHelper.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "gameplay/HelloWorld.h"
#include "screens/front/LevelScene.h"
#include "level/FakeCuts.h"

namespace {

JavaVM* g_vm = nullptr;
std::string g_saveDir;

JNIEnv* env() {
  JNIEnv* e = nullptr;
  g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
  return e;
}

// Calls a static Java method of the harness, failing the test on an exception.
void callJava(const char* cls, const char* method, const char* sig, ...) {
  JNIEnv* e = env();
  jclass c = e->FindClass(cls);
  ASSERT_NE(c, nullptr) << cls;
  jmethodID m = e->GetStaticMethodID(c, method, sig);
  ASSERT_NE(m, nullptr) << method;
  va_list args;
  va_start(args, sig);
  e->CallStaticVoidMethodV(c, m, args);
  va_end(args);
  if (e->ExceptionCheck()) {
    e->ExceptionDescribe();
    e->ExceptionClear();
    FAIL() << "Java exception in " << cls << "." << method;
  }
  e->DeleteLocalRef(c);
}

jboolean callJavaBoolean(const char* cls, const char* method, const char* sig) {
  JNIEnv* e = env();
  jclass c = e->FindClass(cls);
  jmethodID m = e->GetStaticMethodID(c, method, sig);
  jboolean r = e->CallStaticBooleanMethod(c, m);
  e->DeleteLocalRef(c);
  return r;
}

jstring str(const std::string& s) {
  return env()->NewStringUTF(s.c_str());
}

// The calls recorded by the harness since the last look, one per entry.
std::vector<std::string> takeCalls() {
  JNIEnv* e = env();
  jclass c = e->FindClass("com/plankfall/harness/Calls");
  jmethodID m = e->GetStaticMethodID(c, "take", "()Ljava/lang/String;");
  auto s = static_cast<jstring>(e->CallStaticObjectMethod(c, m));
  const char* chars = e->GetStringUTFChars(s, nullptr);
  std::string all = chars;
  e->ReleaseStringUTFChars(s, chars);
  e->DeleteLocalRef(s);
  e->DeleteLocalRef(c);
  std::vector<std::string> lines;
  std::istringstream in(all);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void setAnswers(bool session, bool network) {
  callJava("com/plankfall/harness/Calls", "setAnswers", "(ZZ)V", static_cast<jboolean>(session),
           static_cast<jboolean>(network));
}

void frames(int n) {
  for (int i = 0; i < n; ++i) eng::Director::getInstance()->step(1.0f / 60.0f);
}

HelloWorld* gameLayer() {
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (scene == nullptr) return nullptr;
  for (eng::Node* child : scene->getChildren())
    if (auto* layer = dynamic_cast<HelloWorld*>(child)) return layer;
  return nullptr;
}

// A swipe through the renderer's touch natives, in window pixels, from game-layer points.
void swipe(int id, const eng::Vec2& from, const eng::Vec2& to) {
  eng::Director* d = eng::Director::getInstance();
  const char* cls = "com/zorvik/PlankfallRenderer";
  eng::Vec2 a = d->convertToUI(from);
  callJava(cls, "nativeTouchesBegin", "(IFF)V", id, a.x, a.y);
  for (int i = 1; i <= 4; ++i) {
    eng::Vec2 p = d->convertToUI(from + (to - from) * (static_cast<float>(i) / 4.0f));
    callJava(cls, "touchMove", "(IFF)V", id, p.x, p.y);
  }
  eng::Vec2 b = d->convertToUI(to);
  callJava(cls, "nativeTouchesEnd", "(IFF)V", id, b.x, b.y);
}

// A tap through the renderer's touch natives, at design points (origin at the lower left).
void tap(int id, const eng::Vec2& at) {
  const char* cls = "com/zorvik/PlankfallRenderer";
  const eng::Vec2 p = eng::Director::getInstance()->convertToUI(at);
  callJava(cls, "nativeTouchesBegin", "(IFF)V", id, p.x, p.y);
  callJava(cls, "nativeTouchesEnd", "(IFF)V", id, p.x, p.y);
}

// Frames until the screen state is `state`, at most `limit`.
bool framesUntilState(int state, int limit) {
  for (int i = 0; i < limit && GameEngine::getinstance()->getCurrentScene() != state; ++i) frames(1);
  return GameEngine::getinstance()->getCurrentScene() == state;
}

// Stands in for the level-complete screen's share button and its FacebookListener.
class ShareScreen : public FacebookListener {
 public:
  void share() {
    SocialManager* social = SocialManager::getInstance();
    if (!social->checkNetworkStatusForHost(share::kNetworkCheckHost)) {
      events.push_back("no connection");
      return;
    }
    if (social->isFacebookSessionActive())
      post();
    else
      social->performLoginUsingFacebook();
  }
  void post() {
    SocialManager::getInstance()->autoPostMessageOnWall(share::kTitle, share::kCaption, share::kDescription,
                                                        share::kPictureLink, share::kStoreLink);
  }
  void fbSessionCallback(int state) override {
    events.push_back("session " + std::to_string(state));
    if (state == 1) post();
  }
  void fbMessageCallback(int code) override { events.push_back("message " + std::to_string(code)); }
  void fbPageLikeCallback(int value) override { events.push_back("page like " + std::to_string(value)); }
  void fbHighScoresCallback(const std::vector<std::map<std::string, std::string>>&) override {}
  std::vector<std::string> events;
};

// Stands in for a result screen's AdListener.
class AdAnswers : public AdListener {
 public:
  void OnAdDismiss(bool closed) override { events.push_back(closed ? "dismiss closed" : "dismiss now"); }
  void OnFullVideoView(bool v) override { events.push_back(std::string("full view ") + (v ? "1" : "0")); }
  void OnFullVideoViewDismiss(bool v) override {
    events.push_back(std::string("full view dismiss ") + (v ? "1" : "0"));
  }
  std::vector<std::string> events;
};

class ForegroundWatcher : public eng::Ref {
 public:
  int posts = 0;
};

using Lines = std::vector<std::string>;

const std::string kPost =
    "SocialManager.autoPostMessageOnWall handle Plankfall | I have completed a level in Plankfall! | Pure physics "
    "based game to slice the boxes and make them fall to reach floor. | " +
    std::string(share::kPictureLink) + " | " + share::kStoreLink;

class Jvm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Started once for every test of this process, through Java like the app does.
    if (eng::JniHelper::getJavaVM() != nullptr) return;
    callJava("com/zorvik/PlankfallRenderer", "load", "(Ljava/lang/String;)V", str(PF_NATIVE_LIBRARY));
  }
};

TEST_F(Jvm, StartUpWinShareRateAndExitMakeTheJavaCallsInOrder) {
  // JNI_OnLoad ran inside System.load: the engine has the VM.
  ASSERT_EQ(eng::JniHelper::getJavaVM(), static_cast<void*>(g_vm));
  callJava("com/zorvik/PlankfallRenderer", "nativeSetPaths", "(Ljava/lang/String;Ljava/lang/String;)V",
           str(std::getenv("PF_DATA_DIR")), str(g_saveDir));
  // A player who has won level 1 (level 1's tutorial is not the point here).
  for (int n : {0, 1, 2})
    eng::UserDefault::getInstance()->setBoolForKey(("IsUnlockedLevels" + std::to_string(n)).c_str(), true);

  // Start-up: the renderer's native initialisation creates the application, which runs the logo;
  // the main menu follows by itself. Play, zone selection opening theme one, and level 2 from
  // level selection, each a tap through the touch natives.
  ASSERT_FALSE(PlankfallHasApplication());
  callJava("com/zorvik/PlankfallRenderer", "nativeInit", "(II)V", 1080, 1920);
  ASSERT_TRUE(PlankfallHasApplication());
  PlankfallApp* app = PlankfallApplication();
  frames(1);
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_LOGOSCENE);
  ASSERT_TRUE(framesUntilState(STATE_MENUSCENE, 900));
  frames(30);
  // The logo and the main menu each tell the reminder the highest unlocked level; the menu shows
  // the partner's discovery item.
  EXPECT_EQ(takeCalls(),
            (Lines{"MyNotificationManager.setCurrentLevel 2", "MyNotificationManager.setCurrentLevel 2",
                   "DiscoveryItem.startDiscoveryItem", "DiscoveryItem.setDiscoveryItemPos"}));
  tap(1, {320, 560});
  ASSERT_TRUE(framesUntilState(STATE_LEVELSCENE, 300));
  frames(30);
  EXPECT_EQ(takeCalls(),
            (Lines{"DiscoveryItem.stopDiscoveryItem", "MyNotificationManager.setCurrentLevel 2"}));
  frames(60);  // the level boards' entry
  // Level 2's button where the boards show it (a window narrower than the design shrinks them).
  eng::Vec2 second(204, 780);
  for (eng::Node* child : eng::Director::getInstance()->getRunningScene()->getChildren())
    if (auto* levels = dynamic_cast<LevelScene*>(child);
        levels != nullptr && levels->getButton(1) != nullptr) {
      eng::Node* button = levels->getButton(1);
      const eng::Size s = button->getContentSize();
      second = button->convertToWorldSpace({s.width / 2, s.height / 2});
    }
  tap(2, second);
  ASSERT_TRUE(framesUntilState(STATE_GAMESCENE, 120));
  for (int i = 0; i < 120 && gameLayer() == nullptr; ++i) frames(1);
  HelloWorld* game = gameLayer();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(HelloWorld::getLevel(), 2);
  // The game layer's report, then the pause overlay's as it is made hidden.
  EXPECT_EQ(takeCalls(),
            (Lines{"MyNotificationManager.setCurrentLevel 2", "MyNotificationManager.setCurrentLevel 2"}));
  callJava("com/zorvik/PlankfallRenderer", "nativeRender", "()V");
  callJava("com/zorvik/PlankfallRenderer", "nativeRender", "()V");

  // Pause and resume from the activity: the level comes back paused; the back key resumes it.
  ASSERT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_GAMESCENE);
  callJava("com/zorvik/PlankfallRenderer", "nativeOnPause", "()V");
  EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_PAUSESCENE);
  callJava("com/zorvik/PlankfallRenderer", "nativeOnResume", "()V");
  EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_PAUSESCENE);
  callJava("com/zorvik/PlankfallRenderer", "nativeKeyBack", "()V");
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_GAMESCENE);

  // A level win: the level's stored solution cuts, swiped through the touch natives.
  frames(120);
  std::vector<FakeCuts> cuts = game->getHintCuts();
  ASSERT_FALSE(cuts.empty());
  std::stable_sort(cuts.begin(), cuts.end(),
                   [](const FakeCuts& a, const FakeCuts& b) { return a.getCutNumber() < b.getCutNumber(); });
  const eng::Vec2 c = game->getWindowCentre();
  const float y0 = game->getVisibleRect().getMinY();
  int finger = 1;
  for (const FakeCuts& cut : cuts) {
    swipe(finger++, {cut.getStartPoint().x + c.x, cut.getStartPoint().y + c.y + y0},
          {cut.getEndPoint().x + c.x, cut.getEndPoint().y + c.y + y0});
    for (int i = 0; i < 600 && !game->isLevelWon(); ++i) frames(1);
  }
  ASSERT_TRUE(game->isLevelWon());
  // The level-complete screen opens a second later: it tells the reminder the level about to be
  // unlocked, unlocks it and logs its first play.
  for (int i = 0; i < 120 && GameEngine::getinstance()->getCurrentScene() != STATE_LEVELOVER; ++i) frames(1);
  ASSERT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_LEVELOVER);
  ASSERT_EQ(HelloWorld::getLevel(), 3);
  // Its "next" builds level 3 in place.
  ASSERT_TRUE(gameLayer()->GoToNextLevel());
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  // A restart of the new level (the game layer's own analytics event).
  gameLayer()->RestartGame();
  // The game layer moves on while the level-over state (600) is still set, so its two reports
  // add one, as every report in that state does.
  // The pause overlay told the reminder the highest unlocked level when it showed and when it hid.
  EXPECT_EQ(takeCalls(),
            (Lines{"MyNotificationManager.setCurrentLevel 2", "MyNotificationManager.setCurrentLevel 2",
                   "MyNotificationManager.setCurrentLevel 3", "AnalyticBridge.ApsalarEvent 3Play",
                   "Persona.trackEvent 3Play", "MyNotificationManager.setCurrentLevel 4",
                   "MyNotificationManager.setCurrentLevel 4", "AnalyticBridge.ApsalarEvent 3Replay",
                   "Persona.trackEvent 3Replay"}));

  // Share without a session: network check, session query, login; the login's completion posts;
  // the post's completion confirms.
  ShareScreen screen;
  SocialManager::getInstance()->setFacebookListener(&screen);
  setAnswers(false, true);
  screen.share();
  EXPECT_EQ(takeCalls(),
            (Lines{"SocialManager.androidNetworkStatus 0 example.com",
                   "SocialManager.isFacebookSessionActive 0", "SocialManager.loginWithFacebook handle"}));
  const int64_t firstLogin = SocialManager::getInstance()->sessionHandle();
  callJava("com/util/SocialManager", "completeLogin", "(I)V", 1);
  EXPECT_EQ(takeCalls(), (Lines{kPost}));
  callJava("com/util/SocialManager", "completeMessage", "(I)V", 6);
  EXPECT_EQ(screen.events, (Lines{"session 1", "message 6"}));

  // Share with a session: straight to the post.
  setAnswers(true, true);
  screen.events.clear();
  screen.share();
  EXPECT_EQ(takeCalls(), (Lines{"SocialManager.androidNetworkStatus 0 example.com",
                                "SocialManager.isFacebookSessionActive 0", kPost}));
  // No network: nothing goes out.
  setAnswers(true, false);
  screen.share();
  EXPECT_EQ(takeCalls(), (Lines{"SocialManager.androidNetworkStatus 0 example.com"}));
  EXPECT_EQ(screen.events, (Lines{"no connection"}));

  // Forged, zero and stale handles reach nothing; each bad value is logged once.
  setAnswers(false, true);
  screen.events.clear();
  screen.share();  // a second login: the first login's handle is now stale
  takeCalls();
  ASSERT_NE(SocialManager::getInstance()->sessionHandle(), firstLogin);
  std::vector<std::string> logs;
  eng::setLogSink([&](eng::LogLevel, const std::string& line) { logs.push_back(line); });
  const char* cls = "com/util/SocialManager";
  for (int repeat = 0; repeat < 2; ++repeat) {
    callJava(cls, "nativeFBSessionRequestComplete", "(JI)V", static_cast<jlong>(0), 1);
    callJava(cls, "nativeFBSessionRequestComplete", "(JI)V", static_cast<jlong>(firstLogin), 1);
    callJava(cls, "nativeFBSessionRequestComplete", "(JI)V", static_cast<jlong>(0x7f00dead1234LL), 1);
    callJava(cls, "nativeFBMessageRequestComplete", "(JI)V",
             static_cast<jlong>(reinterpret_cast<intptr_t>(&SocialManager::messageCallback)), 6);
    callJava(cls, "nativeFBPageLikeRequestComplete", "(JI)V", static_cast<jlong>(-1), 1);
    callJava(cls, "nativeFBHighScoreRequestComplete", "(JLjava/lang/String;)V", static_cast<jlong>(0),
             str("x"));
    callJava(cls, "nativeRequestSentCallback", "(JILjava/lang/String;)V", static_cast<jlong>(firstLogin), 1,
             str("x"));
    callJava(cls, "nativeFacebookRequestReceived",
             "(JILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", static_cast<jlong>(12345), 1,
             str("a"), str("b"), str("c"));
  }
  eng::setLogSink(nullptr);
  EXPECT_TRUE(screen.events.empty());
  EXPECT_EQ(takeCalls(), Lines{});
  EXPECT_EQ(logs.size(), 5u);  // the stale login, the forged value, the code address, -1, 12345
  // The live handle still works, with the texts of the other completions passed as UTF-8.
  callJava("com/util/SocialManager", "completeLogin", "(I)V", 0);
  EXPECT_EQ(screen.events, (Lines{"session 0"}));
  std::string received;
  const int64_t texts = NativeCallbacks::shared().add(NativeCallbacks::IntThreeTextsCallback(
      [&](int v, const std::string& a, const std::string& b, const std::string& c2) {
        received = std::to_string(v) + a + b + c2;
      }));
  callJava(cls, "nativeFacebookRequestReceived",
           "(JILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", static_cast<jlong>(texts), 7,
           str("caf\xC3\xA9"), str("-"), str("!"));
  EXPECT_EQ(received, "7caf\xC3\xA9-!");
  SocialManager::getInstance()->setFacebookListener(nullptr);

  // The ad bridge's natives, with a listener and without.
  AdAnswers ads;
  AdLayer::sharedAdLayer()->SetAdListener(&ads);
  AdLayer::sharedAdLayer()->LoadAd();
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_VIDEOAD);
  callJava("com/util/AdHelper", "onVungleFailed", "()V");
  EXPECT_EQ(ads.events, (Lines{"full view 1", "dismiss now", "full view dismiss 0"}));
  frames(30);  // the ad layer is on stage in the level scene: the delayed "closed" arrives once
  EXPECT_EQ(ads.events.back(), "dismiss closed");
  AdLayer::sharedAdLayer()->SetAdListener(nullptr);
  callJava("com/util/VservHelper", "onFailedAd", "()V");
  callJava("com/util/VservHelper", "onDismissAd", "()V");
  callJava("com/util/AdHelper", "onFullAdView", "()V");
  callJava("com/util/AdHelper", "onFullAdViewDismiss", "()V");
  EXPECT_EQ(takeCalls(), Lines{});  // no ad call ever reaches Java
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);

  // The rate-us popup's "rate now" (made with an exception left pending by earlier Java code,
  // which is cleared first), the main menu's links and discovery item.
  {
    jclass error = env()->FindClass("java/lang/IllegalStateException");
    env()->ThrowNew(error, "left over");
    env()->DeleteLocalRef(error);
  }
  PlatformHelper::RateApp();
  EXPECT_FALSE(env()->ExceptionCheck());
  PlatformHelper::OpeUri(share::kMoreGamesLink);
  TarnlyHelper::getInstance()->showDiscoveryItem();
  TarnlyHelper::getInstance()->setDiscoveryItemPos();
  TarnlyHelper::getInstance()->hideDiscoveryItem();
  AnalyticX::flurryLogEvent("HintUseCount");
  AnalyticX::flurryLogEvent("Throw");  // the second SDK throws; cleared, and the game goes on
  AnalyticX::flurryLogEvent("Game Completed");
  EXPECT_FALSE(env()->ExceptionCheck());
  EXPECT_EQ(takeCalls(),
            (Lines{"Helper.openPlayStore", std::string("Helper.openUri ") + share::kMoreGamesLink,
                   "DiscoveryItem.startDiscoveryItem", "DiscoveryItem.setDiscoveryItemPos",
                   "DiscoveryItem.stopDiscoveryItem", "AnalyticBridge.ApsalarEvent HintUseCount",
                   "Persona.trackEvent HintUseCount", "AnalyticBridge.ApsalarEvent Throw",
                   "Persona.trackEvent Throw", "AnalyticBridge.ApsalarEvent Game Completed",
                   "Persona.trackEvent Game Completed"}));

  // The GL context is lost and made again: a second native initialisation keeps the application
  // and the running scene and announces the return to the foreground.
  eng::RefPtr<ForegroundWatcher> watcher(new ForegroundWatcher());
  watcher->release();
  eng::NotificationCenter::getInstance()->addObserver(
      watcher.get(), [w = watcher.get()](eng::Ref*) { ++w->posts; }, eng::kEventComeToForeground);
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  callJava("com/zorvik/PlankfallRenderer", "nativeInit", "(II)V", 720, 1280);
  EXPECT_EQ(PlankfallApplication(), app);
  EXPECT_EQ(watcher->posts, 1);
  frames(1);
  EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), scene);
  eng::NotificationCenter::getInstance()->removeAllObservers(watcher.get());

  // The main menu's confirmed exit: the reminder level, then the exit hook; the director ends.
  AdLayer::ExitGame();
  EXPECT_EQ(takeCalls(), (Lines{"MyNotificationManager.setCurrentLevel 3", "Plankfall.onExit"}));
  eng::Director::getInstance()->end();
  frames(1);
  EXPECT_TRUE(callJavaBoolean("com/zorvik/PlankfallRenderer", "nativeIsEnded", "()Z"));
}

// Run with a harness that lacks the discovery item, the second analytics class and the social
// class: their calls do nothing, the queries answer false, one log line per missing method.
TEST_F(Jvm, WithoutSomeJavaClassesTheirCallsAreQuietNoOps) {
  if (std::getenv("PF_HARNESS_PARTIAL") == nullptr) GTEST_SKIP() << "runs with the partial harness";
  std::vector<std::string> logs;
  eng::setLogSink([&](eng::LogLevel, const std::string& line) { logs.push_back(line); });
  for (int i = 0; i < 3; ++i) {
    TarnlyHelper::getInstance()->showDiscoveryItem();
    AnalyticX::flurryLogEvent("HintUseCount");
    EXPECT_FALSE(SocialManager::getInstance()->isFacebookSessionActive());
    EXPECT_FALSE(SocialManager::getInstance()->checkNetworkStatusForHost(share::kNetworkCheckHost));
    SocialManager::getInstance()->performLoginUsingFacebook();
    PlatformHelper::RateApp();
  }
  eng::setLogSink(nullptr);
  EXPECT_FALSE(env()->ExceptionCheck());
  // The classes that are there still get their calls.
  EXPECT_EQ(takeCalls(), (Lines{"AnalyticBridge.ApsalarEvent HintUseCount", "Helper.openPlayStore",
                                "AnalyticBridge.ApsalarEvent HintUseCount", "Helper.openPlayStore",
                                "AnalyticBridge.ApsalarEvent HintUseCount", "Helper.openPlayStore"}));
  // startDiscoveryItem, trackEvent, and the three social methods: once each.
  EXPECT_EQ(logs.size(), 5u);
  for (const std::string& line : logs) EXPECT_NE(line.find("not found"), std::string::npos) << line;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* classes = std::getenv("PF_HARNESS_CLASSES");
  if (classes == nullptr) {
    std::fprintf(stderr, "PF_HARNESS_CLASSES must name the harness classes folder\n");
    return 2;
  }
  void* lib = dlopen(PF_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
  auto create =
      lib ? reinterpret_cast<jint (*)(JavaVM**, void**, void*)>(dlsym(lib, "JNI_CreateJavaVM")) : nullptr;
  if (create == nullptr) {
    std::fprintf(stderr, "no Java VM in %s\n", PF_JVM_LIBRARY);
    return 1;
  }
  std::string classPath = std::string("-Djava.class.path=") + classes;
  JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                            {const_cast<char*>("-Xrs"), nullptr}};
  JavaVMInitArgs args{JNI_VERSION_1_8, 2, options, JNI_FALSE};
  JNIEnv* e = nullptr;
  if (create(&g_vm, reinterpret_cast<void**>(&e), &args) != JNI_OK) {
    std::fprintf(stderr, "the Java VM did not start\n");
    return 1;
  }
  const std::filesystem::path save =
      std::filesystem::temp_directory_path() / ("pf_jvm_save_" + std::to_string(getpid()));
  std::filesystem::create_directories(save);
  g_saveDir = save.string();
  const int rc = RUN_ALL_TESTS();
  eng::UserDefault::getInstance()->close();
  std::filesystem::remove_all(save);
  // The VM is left to the process exit: its threads may still run.
  std::fflush(nullptr);
  std::_Exit(rc);
}
