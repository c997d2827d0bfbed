#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "tests/support/ReleaseChecks.h"

namespace {

using eng::Node;
using eng::Vec2;

// Records the order of draw() calls and its own lifetime.
struct Drawn : Node {
  static Drawn* make(std::vector<std::string>* log, std::string name, int* deaths = nullptr) {
    auto* n = new Drawn;
    n->init();
    n->log = log;
    n->name = std::move(name);
    n->deaths = deaths;
    n->autorelease();
    return n;
  }
  ~Drawn() override {
    if (deaths) ++*deaths;
  }
  void draw() override {
    if (log) log->push_back(name);
  }
  std::vector<std::string>* log = nullptr;
  std::string name;
  int* deaths = nullptr;
};

using SceneGraphTest = EngineTest;

std::vector<int> zOrders(const Node* parent) {
  std::vector<int> z;
  for (const Node* c : parent->getChildren()) z.push_back(c->getZOrder());
  return z;
}

TEST_F(SceneGraphTest, ChildrenSortByZWithTiesInOrderOfAdding) {
  std::vector<std::string> log;
  Node* root = Drawn::make(&log, "root");
  // addChild(c) takes the child's own z, preset the way frames number their modules.
  const char* names[] = {"m500", "m499", "m498"};
  for (int i = 0; i < 3; ++i) {
    Drawn* m = Drawn::make(&log, names[i]);
    m->setZOrder(500 - i);
    root->addChild(m);
  }
  root->addChild(Drawn::make(&log, "tieA"), 0);
  root->addChild(Drawn::make(&log, "under"), -1);
  root->addChild(Drawn::make(&log, "tieB"), 0);
  EXPECT_EQ(zOrders(root), (std::vector<int>{-1, 0, 0, 498, 499, 500}));

  root->visit();
  EXPECT_EQ(log, (std::vector<std::string>{"under", "root", "tieA", "tieB", "m498", "m499", "m500"}));

  // Moving a child to an existing z puts it on top of that z.
  root->getChildren()[1]->setZOrder(499);  // tieA
  log.clear();
  root->visit();
  EXPECT_EQ(log, (std::vector<std::string>{"under", "root", "tieB", "m498", "m499", "tieA", "m500"}));
}

TEST_F(SceneGraphTest, RefusedAdditionsLeaveTheTreeAlone) {
  pf::test::ReleaseChecks release;
  captureErrors();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* child = Node::create();
  a->addChild(child, 0, 7);
  b->addChild(child);      // already parented
  child->addChild(a);      // would make a cycle
  child->addChild(child);  // itself
  a->addChild(nullptr);
  EXPECT_EQ(child->getParent(), a);
  EXPECT_EQ(b->getChildrenCount(), 0u);
  EXPECT_EQ(child->getChildrenCount(), 0u);
  EXPECT_EQ(a->getChildByTag(7), child);
  // Four refusals; the two additions of a parented node and the cycle also assert (a null child
  // is a failed create() upstream, refused quietly apart from its line).
  EXPECT_EQ(errors().size(), 7u);
}

TEST_F(SceneGraphTest, DestroyedParentClearsChildrenParentLinks) {
  // A long-lived node (kept by a singleton) is added to one layer after another.
  eng::RefPtr<Node> shared(Node::create());
  int deaths = 0;
  {
    Drawn* first = Drawn::make(nullptr, "first", &deaths);
    first->addChild(shared.get());
    EXPECT_EQ(shared->getParent(), first);
  }
  director()->step();  // drains: the first layer dies
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(shared->getParent(), nullptr);
  Node* second = Node::create();
  second->addChild(shared.get());
  EXPECT_EQ(shared->getParent(), second);
}

TEST_F(SceneGraphTest, RemoveWithCleanupStopsActionsWithoutKeepsThem) {
  eng::Scene* scene = runScene();
  Node* a = Node::create();
  Node* b = Node::create();
  scene->addChild(a);
  scene->addChild(b);
  Node* hopper = Node::create();
  a->addChild(hopper);
  hopper->runAction(eng::MoveBy::create(1.f, {60, 0}));
  steps(30);
  EXPECT_NEAR(hopper->getPositionX(), 30.f, 1e-3f);

  // Hop to another parent without clean-up: the move goes on.
  hopper->retain();
  hopper->removeFromParentAndCleanup(false);
  b->addChild(hopper);
  hopper->release();
  steps(30);
  EXPECT_FLOAT_EQ(hopper->getPositionX(), 60.f);

  Node* cleaned = Node::create();
  a->addChild(cleaned);
  cleaned->runAction(eng::MoveBy::create(1.f, {60, 0}));
  steps(10);
  cleaned->retain();
  a->removeChild(cleaned, true);
  EXPECT_EQ(cleaned->numberOfRunningActions(), 0u);
  // A cleaned node can be used again.
  b->addChild(cleaned);
  cleaned->release();
  cleaned->runAction(eng::MoveBy::create(0.5f, {0, 30}));
  steps(30);
  EXPECT_FLOAT_EQ(cleaned->getPositionY(), 30.f);
}

// A popup that takes itself off its parent when it leaves the stage.
struct LeavesOnExit : Node {
  static LeavesOnExit* make(std::vector<std::string>* log) {
    auto* n = new LeavesOnExit;
    n->init();
    n->log = log;
    n->autorelease();
    return n;
  }
  ~LeavesOnExit() override { log->push_back("destroyed"); }
  void onExit() override {
    Node::onExit();
    log->push_back("exit");
    removeFromParent();
  }
  void cleanup() override {
    log->push_back("cleanup");
    Node::cleanup();
  }
  std::vector<std::string>* log = nullptr;
};

TEST_F(SceneGraphTest, ChildThatRemovesItselfOnExitLivesUntilItsRemovalEnds) {
  eng::Scene* scene = runScene();
  std::vector<std::string> log;
  for (bool viaRemoveAll : {false, true}) {
    log.clear();
    LeavesOnExit* popup = LeavesOnExit::make(&log);
    scene->addChild(popup);
    director()->step();  // the parent now holds the only reference
    if (viaRemoveAll)
      scene->removeAllChildren();
    else
      scene->removeChild(popup, true);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "exit");
    // Every clean-up happens on a live node; it dies last.
    EXPECT_EQ(log.back(), "destroyed");
    EXPECT_EQ(std::count(log.begin(), log.end(), "destroyed"), 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
  }
}

TEST_F(SceneGraphTest, OnEnterOnAnOffStageNodeStartsItsActionsNow) {
  eng::Scene* scene = runScene();
  eng::RefPtr<Node> offStageParent(Node::create());  // kept by a plain object
  Node* node = Node::create();
  offStageParent->addChild(node);
  node->runAction(eng::MoveBy::create(0.5f, {30, 0}));
  steps(5);
  EXPECT_EQ(node->getPositionX(), 0.f);  // paused: not on stage

  node->onEnter();
  steps(15);
  EXPECT_NEAR(node->getPositionX(), 15.f, 1e-3f);

  // The parent goes on stage later: a second onEnter, and the action is not stepped twice.
  scene->addChild(offStageParent.get());
  steps(15);
  EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
}

TEST_F(SceneGraphTest, StageCallbacksRunInOrderAndFollowTheParent) {
  struct Stage : Node {
    std::vector<std::string>* log;
    std::string name;
    void onEnter() override {
      Node::onEnter();
      log->push_back(name + ".enter");
    }
    void onEnterTransitionDidFinish() override {
      Node::onEnterTransitionDidFinish();
      log->push_back(name + ".finish");
    }
    void onExit() override {
      Node::onExit();
      log->push_back(name + ".exit");
    }
  };
  std::vector<std::string> log;
  auto make = [&](const char* name) {
    auto* s = new Stage;
    s->init();
    s->log = &log;
    s->name = name;
    s->autorelease();
    return s;
  };
  eng::Scene* scene = runScene();
  Stage* parent = make("parent");
  parent->addChild(make("child"));
  scene->addChild(parent);
  EXPECT_TRUE(parent->getChildren()[0]->isRunning());
  parent->removeFromParent();
  EXPECT_FALSE(parent->isRunning());
  EXPECT_EQ(log, (std::vector<std::string>{"child.enter", "parent.enter", "child.finish", "parent.finish",
                                           "child.exit", "parent.exit"}));
}

TEST_F(SceneGraphTest, TransformsRotateClockwiseAroundTheAnchor) {
  Node* parent = Node::create();
  parent->setPosition(10, 10);
  Node* n = Node::create();
  parent->addChild(n);
  n->setContentSize({20, 10});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(100, 50);
  n->setScale(2.f);
  n->setRotation(90.f);

  EXPECT_EQ(n->getAnchorPointInPoints(), Vec2(10, 5));
  eng::Rect box = n->getBoundingBox();
  EXPECT_NEAR(box.getMinX(), 90.f, 1e-4f);
  EXPECT_NEAR(box.getMinY(), 30.f, 1e-4f);
  EXPECT_NEAR(box.size.width, 20.f, 1e-4f);
  EXPECT_NEAR(box.size.height, 40.f, 1e-4f);
  // The node's +x axis points down after a clockwise quarter turn.
  Vec2 tip = n->convertToWorldSpace({20, 5});
  EXPECT_TRUE(tip.fuzzyEquals({110, 40}, 1e-4f)) << tip.x << "," << tip.y;
  Vec2 back = n->convertToNodeSpace(tip);
  EXPECT_TRUE(back.fuzzyEquals({20, 5}, 1e-4f));
  EXPECT_TRUE(n->convertToNodeSpaceAR(n->convertToWorldSpace({10, 5})).fuzzyEquals({0, 0}, 1e-4f));
}

TEST_F(SceneGraphTest, SeparateAxisRotationsSkew) {
  Node* n = Node::create();
  n->setRotationX(90.f);
  EXPECT_EQ(n->getRotationX(), 90.f);
  EXPECT_EQ(n->getRotationY(), 0.f);
  eng::AffineTransform t = n->nodeToParentTransform();
  EXPECT_TRUE(t.apply(Vec2{1, 0}).fuzzyEquals({1, 0}, 1e-5f));  // x axis stays
  EXPECT_TRUE(t.apply(Vec2{0, 1}).fuzzyEquals({1, 0}, 1e-5f));  // y axis turned clockwise
  n->setRotation(30.f);
  EXPECT_EQ(n->getRotationY(), 30.f);
}

TEST_F(SceneGraphTest, LayersPlaceTheirCornerAtTheirPosition) {
  eng::Layer* layer = eng::Layer::create();
  EXPECT_EQ(layer->getContentSize(), eng::Size(640, 960));
  EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
  layer->setPosition(5, 7);
  EXPECT_EQ(layer->getBoundingBox(), eng::Rect(5, 7, 640, 960));
}

// A node drawing a shared, never-added node inside its own draw(), in its own frame.
struct Stamp : Node {
  Node* shared = nullptr;
  void draw() override { shared->visit(); }
};

TEST_F(SceneGraphTest, VisitInsideDrawUsesTheDrawingNodesFrame) {
  eng::Scene* scene = runScene();
  eng::RefPtr<Node> shared(Node::create());
  shared->setPosition(5, 0);
  auto* stamp = new Stamp;
  stamp->init();
  stamp->autorelease();
  stamp->shared = shared.get();
  stamp->setPosition(100, 200);
  stamp->setScale(2.f);
  scene->addChild(stamp);
  director()->step();
  EXPECT_TRUE(stamp->getModelViewTransform().transformPoint(Vec2{0, 0}).fuzzyEquals({100, 200}, 1e-4f));
  EXPECT_TRUE(shared->getModelViewTransform().transformPoint(Vec2{1, 0}).fuzzyEquals({112, 200}, 1e-4f));
  EXPECT_EQ(shared->getParent(), nullptr);
}

TEST_F(SceneGraphTest, HiddenNodesAreNotVisitedAndHideTheirChildren) {
  std::vector<std::string> log;
  Node* root = Drawn::make(&log, "root");
  Drawn* hidden = Drawn::make(&log, "hidden");
  hidden->addChild(Drawn::make(&log, "inner"));
  hidden->setVisible(false);
  root->addChild(hidden);
  root->visit();
  EXPECT_EQ(log, std::vector<std::string>{"root"});
  EXPECT_FALSE(hidden->getChildren()[0]->isVisibleInHierarchy());
}

}  // namespace
