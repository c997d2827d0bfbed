#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Transition.h"

namespace {

using namespace eng;

class DirectorTest : public EngineTest {
 protected:
  std::vector<std::string> log;  // outlives the tear-down, which still calls the scenes
};

struct NoBorderCase {
  float w, h;
  float scale;
  Size visible;
  Vec2 origin;
};

TEST_F(DirectorTest, NoBorderCoversTheWindowAndCropsTheOverflow) {
  const NoBorderCase cases[] = {
      {640, 960, 1.f, {640, 960}, {0, 0}},
      {1080, 1920, 2.f, {540, 960}, {50, 0}},
      {1536, 2048, 2.4f, {640, 853.3333f}, {0, 53.33333f}},
      {720, 1280, 4.f / 3.f, {540, 960}, {50, 0}},
      {600, 800, 0.9375f, {640, 853.3333f}, {0, 53.33333f}},  // 3:4, the widest shape still cropped
  };
  // Wider windows show the whole design area with side fills: tests/screens_front/viewport_test.cpp.
  for (const NoBorderCase& c : cases) {
    director()->setFrameSize(c.w, c.h);
    director()->setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(director()->getWinSize(), Size(640, 960));
    EXPECT_NEAR(director()->getFrameScale(), c.scale, 1e-5f);
    EXPECT_NEAR(director()->getVisibleSize().width, c.visible.width, 1e-3f);
    EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 1e-3f);
    EXPECT_TRUE(director()->getVisibleOrigin().fuzzyEquals(c.origin, 1e-3f));
    // Window corners land on the corners of the visible area; the centre on the design centre.
    Vec2 topLeft = director()->convertToGL({0, 0});
    Vec2 bottomRight = director()->convertToGL({c.w, c.h});
    EXPECT_TRUE(topLeft.fuzzyEquals({c.origin.x, c.origin.y + c.visible.height}, 1e-3f));
    EXPECT_TRUE(bottomRight.fuzzyEquals({c.origin.x + c.visible.width, c.origin.y}, 1e-3f));
    EXPECT_TRUE(director()->convertToGL({c.w / 2, c.h / 2}).fuzzyEquals({320, 480}, 1e-3f));
    EXPECT_TRUE(director()->convertToUI({320, 480}).fuzzyEquals({c.w / 2, c.h / 2}, 1e-3f));
    // The scaled design area, centred, covers the whole window.
    Rect vp = director()->getViewportRect();
    EXPECT_LE(vp.getMinX(), 0.f);
    EXPECT_LE(vp.getMinY(), 0.f);
    EXPECT_GE(vp.getMaxX(), c.w - 1e-3f);
    EXPECT_GE(vp.getMaxY(), c.h - 1e-3f);
    EXPECT_EQ(director()->getContentScaleFactor(), 1.f);
  }
}

TEST_F(DirectorTest, TouchesArriveInDesignPoints) {
  director()->setFrameSize(1080, 1920);
  struct Catcher : Layer {
    Vec2 at;
    bool onTouchBegan(Touch* t) override {
      at = t->getLocation();
      return true;
    }
  };
  Scene* scene = runScene();
  auto* c = new Catcher;
  c->init();
  c->setTouchMode(TouchMode::OneByOne);
  c->setTouchEnabled(true);
  scene->addChild(c);
  c->release();
  director()->handleTouchesBegin({{0, 540, 1920}});
  EXPECT_TRUE(c->at.fuzzyEquals({320, 0}, 1e-3f));
}

// A scene that logs its stage callbacks.
struct Staged : Scene {
  static Staged* make(std::vector<std::string>* log, std::string name) {
    auto* s = new Staged;
    s->init();
    s->log = log;
    s->name = std::move(name);
    s->autorelease();
    return s;
  }
  void note(const char* what) {
    log->push_back(name + "." + what + "@" + std::to_string(Director::getInstance()->getTotalFrames() + 1));
  }
  void onEnter() override {
    Scene::onEnter();
    note("enter");
  }
  void onEnterTransitionDidFinish() override {
    Scene::onEnterTransitionDidFinish();
    note("finish");
  }
  void onExit() override {
    Scene::onExit();
    note("exit");
  }
  void cleanup() override {
    Scene::cleanup();
    note("cleanup");
  }
  void replaceLater(float) { Director::getInstance()->replaceScene(next); }
  std::vector<std::string>* log = nullptr;
  std::string name;
  Scene* next = nullptr;
};

TEST_F(DirectorTest, ReplaceSceneTakesEffectOnTheNextFrame) {
  Staged* first = Staged::make(&log, "first");
  director()->runWithScene(first);
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  director()->step();  // frame 1
  EXPECT_EQ(director()->getRunningScene(), first);

  Staged* second = Staged::make(&log, "second");
  first->next = second;
  first->scheduleOnce(&Staged::replaceLater, 0.f);
  RefPtr<Node> mover(Node::create());
  first->addChild(mover.get());
  mover->runAction(MoveBy::create(1.f, {60, 0}));
  director()->step();  // frame 2: the call comes from a timer
  EXPECT_EQ(director()->getRunningScene(), first);
  director()->step();  // frame 3
  EXPECT_EQ(director()->getRunningScene(), second);
  EXPECT_EQ(mover->numberOfRunningActions(), 0u);  // cleaned up with the old scene
  // Without a transition the transition-finished hook still comes, right after entering.
  EXPECT_EQ(log, (std::vector<std::string>{"first.enter@1", "first.finish@1", "first.exit@3",
                                           "first.cleanup@3", "second.enter@3", "second.finish@3"}));
}

TEST_F(DirectorTest, SceneAskedForWhileTheOldOneExitsComesOneFrameLater) {
  // The outgoing scene asks for another scene from its own exit (a save-and-quit path, say).
  struct AsksOnExit : Staged {
    void onExit() override {
      Staged::onExit();
      Director::getInstance()->replaceScene(next);
    }
  };
  auto* first = new AsksOnExit;
  first->init();
  first->log = &log;
  first->name = "first";
  first->autorelease();
  director()->runWithScene(first);
  director()->step();  // frame 1
  first->next = Staged::make(&log, "third");
  director()->replaceScene(Staged::make(&log, "second"));
  director()->step();  // frame 2: the second scene takes over, then only the director holds it
  ASSERT_NE(director()->getRunningScene(), nullptr);
  EXPECT_EQ(static_cast<Staged*>(director()->getRunningScene())->name, "second");
  director()->step();  // frame 3: the newer request
  EXPECT_EQ(static_cast<Staged*>(director()->getRunningScene())->name, "third");
  EXPECT_EQ(director()->getNextScene(), nullptr);
  EXPECT_EQ(
      log, (std::vector<std::string>{"first.enter@1", "first.finish@1", "first.exit@2", "first.cleanup@2",
                                     "second.enter@2", "second.finish@2", "second.exit@3", "second.cleanup@3",
                                     "third.enter@3", "third.finish@3"}));
}

TEST_F(DirectorTest, FadeTransitionRunsBothScenesThenHandsOver) {
  Staged* first = Staged::make(&log, "first");
  RefPtr<Staged> keepFirst(first);
  director()->runWithScene(first);
  director()->step();  // frame 1
  Staged* second = Staged::make(&log, "second");
  TransitionFade* fade = TransitionFade::create(0.5f, second);
  ASSERT_NE(fade, nullptr);
  director()->replaceScene(fade);
  director()->step();  // frame 2: the transition starts, the new scene enters
  EXPECT_EQ(director()->getRunningScene(), fade);
  EXPECT_FALSE(director()->getTouchDispatcher()->isDispatchEvents());
  EXPECT_TRUE(first->isRunning());
  EXPECT_TRUE(second->isRunning());

  int peak = 0;
  int frames = 0;
  while (director()->getRunningScene() == fade && frames < 100) {
    peak = std::max<int>(peak, fade->getCoverOpacity());
    director()->step();
    ++frames;
  }
  EXPECT_EQ(peak, 255);
  EXPECT_EQ(frames, 30);  // 30 updates of the fade (frames 2..31), the hand-over on frame 32
  EXPECT_EQ(director()->getRunningScene(), second);
  EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
  EXPECT_FALSE(first->isRunning());
  EXPECT_EQ(log, (std::vector<std::string>{"first.enter@1", "first.finish@1", "second.enter@2",
                                           "first.exit@32", "second.finish@32", "first.cleanup@32"}));
}

TEST_F(DirectorTest, TransitionStartedDuringAnotherOneWins) {
  // A second fade asked for while the first still runs (a back key pressed twice, say).
  Staged* first = Staged::make(&log, "first");
  director()->runWithScene(first);
  director()->step();
  Staged* second = Staged::make(&log, "second");
  RefPtr<Staged> keepSecond(second);
  director()->replaceScene(TransitionFade::create(0.5f, second));
  steps(10);
  Staged* third = Staged::make(&log, "third");
  director()->replaceScene(TransitionFade::create(0.5f, third));
  steps(60);
  EXPECT_EQ(director()->getRunningScene(), third);
  EXPECT_FALSE(second->isRunning());
  EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
  // The first fade never hands over: the second scene never finishes entering, and it leaves
  // with the first when the newer fade ends.
  EXPECT_EQ(log, (std::vector<std::string>{"first.enter@1", "first.finish@1", "second.enter@2",
                                           "third.enter@12", "first.exit@42", "second.exit@42",
                                           "third.finish@42", "first.cleanup@42", "second.cleanup@42"}));
}

TEST_F(DirectorTest, StoppedAnimationSkipsFramesUntilStarted) {
  Scene* scene = runScene();
  Node* n = Node::create();
  scene->addChild(n);
  n->runAction(MoveBy::create(10.f, {600, 0}));
  director()->stopAnimation();
  unsigned frames = director()->getTotalFrames();
  director()->mainLoop();
  EXPECT_EQ(director()->getTotalFrames(), frames);
  EXPECT_EQ(n->getPositionX(), 0.f);
  director()->startAnimation();
  director()->mainLoop();  // the first frame after resuming counts as one interval
  EXPECT_EQ(director()->getTotalFrames(), frames + 1);
  EXPECT_NEAR(n->getPositionX(), 1.f, 1e-4f);
}

TEST_F(DirectorTest, EndTearsTheSceneDownOnTheNextFrame) {
  director()->runWithScene(Staged::make(&log, "only"));
  director()->step();
  director()->end();
  EXPECT_FALSE(director()->isEnded());
  director()->step();
  EXPECT_TRUE(director()->isEnded());
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  EXPECT_EQ(log.back(), "only.cleanup@2");
}

TEST_F(DirectorTest, NotificationsReachTheirObservers) {
  struct Listener : Ref {
    int heard = 0;
    void onForeground(Ref*) { ++heard; }
  };
  auto* a = new Listener;
  auto* b = new Listener;
  NotificationCenter* nc = NotificationCenter::getInstance();
  nc->postNotification(kEventComeToForeground);  // nobody listens: nothing happens
  nc->addObserver(a, &Listener::onForeground, kEventComeToForeground);
  nc->addObserver(b, &Listener::onForeground, kEventComeToForeground);
  nc->addObserver(b, &Listener::onForeground, kEventComeToForeground);  // once is enough
  nc->postNotification("event_come_to_foreground");
  nc->postNotification("other");
  EXPECT_EQ(a->heard, 1);
  EXPECT_EQ(b->heard, 1);
  // An observer removing another during a post: the removed one is not called.
  nc->removeAllObservers(a);
  nc->removeAllObservers(b);
  nc->addObserver(
      a, [&](Ref*) { nc->removeAllObservers(b); }, kEventComeToForeground);
  nc->addObserver(b, &Listener::onForeground, kEventComeToForeground);
  nc->postNotification(kEventComeToForeground);
  EXPECT_EQ(b->heard, 1);
  EXPECT_EQ(nc->getObserverCount(kEventComeToForeground), 1u);
  nc->removeAllObservers(a);
  a->release();
  b->release();
}

// Counts the resize notices it hears, noting the visible width it saw; may drop a sibling.
class ResizeProbe : public Node {
 public:
  static ResizeProbe* make(std::vector<std::string>* log, const char* name) {
    auto* p = new ResizeProbe;
    p->log = log;
    p->name = name;
    return autoreleased(p, p->init());
  }
  void onViewResized() override {
    log->push_back(name + "@" +
                   std::to_string(static_cast<int>(Director::getInstance()->getVisibleSize().width)));
    if (drop != nullptr) drop->removeFromParent();
    drop = nullptr;
  }
  std::vector<std::string>* log = nullptr;
  std::string name;
  Node* drop = nullptr;
};

TEST_F(DirectorTest, AResizeReachesEveryNodeOfTheRunningSceneOnceOnTheNextFrame) {
  Scene* scene = Scene::create();
  ResizeProbe* parent = ResizeProbe::make(&log, "parent");
  ResizeProbe* child = ResizeProbe::make(&log, "child");
  ResizeProbe* dropped = ResizeProbe::make(&log, "dropped");
  scene->addChild(parent);
  parent->addChild(child);
  scene->addChild(dropped);
  director()->runWithScene(scene);
  director()->step();
  EXPECT_EQ(log, std::vector<std::string>{}) << "no resize yet";

  director()->setFrameSize(500, 1000);
  director()->setFrameSize(300, 900);  // two resizes between frames: one notice, the last size
  EXPECT_EQ(log, std::vector<std::string>{}) << "told at the next frame, not from inside the host's call";
  director()->step();
  EXPECT_EQ(log, (std::vector<std::string>{"parent@320", "child@320", "dropped@320"}));

  log.clear();
  director()->setFrameSize(300, 900);  // the same size again changes nothing
  director()->step();
  EXPECT_EQ(log, std::vector<std::string>{});

  // A node that drops a sibling while told: the walk goes on safely, the dropped one is still told.
  // The test keeps its own hold on the dropped node to look at it afterwards.
  dropped->retain();
  parent->drop = dropped;
  director()->setFrameSize(1920, 1080);  // pillarboxed: the whole design
  director()->step();
  EXPECT_EQ(log, (std::vector<std::string>{"parent@640", "child@640", "dropped@640"}));
  EXPECT_EQ(dropped->getParent(), nullptr);
  dropped->release();
}

}  // namespace
