// The node-relative interval actions, driven by the real director frame by frame.
#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/scene/Node.h"
#include "framework/NodeRelativeActions.h"
#include "tests/support/LogCapture.h"

namespace {

using eng::Director;
using eng::Node;
using eng::Vec2;

// Gives each test a freshly reset director and a running target node without a parent. Time moves
// only through Step, so the state between frames can be checked exactly.
class NodeActions : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->reset();
    target_ = Node::create();
    // No parent holds the target, so the fixture keeps its own reference until TearDown releases
    // it.
    target_->retain();
    target_->onEnter();  // actions run on it at once
  }
  void TearDown() override {
    target_->stopAllActions();
    target_->release();
    Director::getInstance()->reset();
  }
  static void Step(float dt) { Director::getInstance()->step(dt); }
  // A node kept alive by the test, so that it can be looked at after its actions let it go.
  Node* Kept() {
    // The reference lives in kept_, which is destroyed with the fixture after TearDown, so the
    // returned pointer stays valid for the whole test.
    kept_.emplace_back(Node::create());
    return kept_.back().get();
  }

  Node* target_ = nullptr;
  std::vector<eng::RefPtr<Node>> kept_;
};

// A node that reports its destruction.
class WatchedNode : public Node {
 public:
  // Calls init itself because the node is made with new and not through create. The flag must
  // outlive the node, as the destructor writes to it.
  explicit WatchedNode(bool* destroyed) : destroyed_(destroyed) { init(); }
  ~WatchedNode() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

TEST_F(NodeActions, KeyFrameShowsItsNodeForItsDuration) {
  Node* frame = Kept();
  target_->runAction(KeyFrame::create(frame, 0.5f, false));
  Step(0.25f);
  EXPECT_EQ(frame->getParent(), target_);
  // The total is now 0.45 of 0.5 seconds, so the node must still be shown; the next 0.05 completes
  // the duration and detaches it in that same step.
  Step(0.2f);
  EXPECT_EQ(frame->getParent(), target_);
  Step(0.05f);
  EXPECT_EQ(frame->getParent(), nullptr);
  EXPECT_EQ(target_->getChildrenCount(), 0u);
}

TEST_F(NodeActions, MoveByPlacesTheNodeAndDetachesItAtTheEnd) {
  Node* frame = Kept();
  // Set before the action is created, because creation records the start. Halfway gives 5 + 0.5 ×
  // 10 = 10, and the end is 15.
  frame->setPosition(5, 5);
  target_->runAction(MoveByWithNode::create(frame, 1.f, Vec2(10, 0), false));
  Step(0.5f);
  EXPECT_EQ(frame->getPosition(), Vec2(10, 5));
  EXPECT_EQ(frame->getParent(), target_);
  Step(0.5f);
  EXPECT_EQ(frame->getPosition(), Vec2(15, 5));
  // Only the parent link is undone at the end; the node keeps the position it reached.
  EXPECT_EQ(frame->getParent(), nullptr);
}

TEST_F(NodeActions, MovesKeepWhatOtherActionsDidDuringTheStep) {
  Node* frame = Kept();
  target_->runAction(MoveByWithNode::create(frame, 1.f, Vec2(10, 0), false));
  Step(0.5f);
  // Stands in for another action that moves the node between steps. The move must add only its own
  // share for each step: x goes from 5 to 7.5 while y keeps the 7. Writing start plus progress
  // would put y back to 0.
  frame->setPosition(frame->getPosition() + Vec2(0, 7));
  Step(0.25f);
  EXPECT_FLOAT_EQ(frame->getPositionX(), 7.5f);
  EXPECT_FLOAT_EQ(frame->getPositionY(), 7.f);
}

TEST_F(NodeActions, RestartsReplayFromTheRecordedStart) {
  struct Case {
    const char* name;
    bool carriesOn;  // MoveByWithAction
    float expectedEndX;
  };
  // Both moves are created with the node at 0 and run after it was put at 20. The first goes back
  // to the recorded start and ends at 0 + 10, the other goes on from where the node stands and
  // ends at 20 + 10.
  const Case cases[] = {{"MoveByWithNode", false, 10.f}, {"MoveByWithAction", true, 30.f}};
  for (const Case& c : cases) {
    Node* frame = Kept();
    // A counted reference to the common base, since the two branches create different types.
    eng::RefPtr<eng::ActionInterval> move;
    if (c.carriesOn) {
      move = MoveByWithAction::create(frame, nullptr, 1.f, Vec2(10, 0), false);
    } else {
      move = MoveByWithNode::create(frame, 1.f, Vec2(10, 0), false);
    }
    frame->setPosition(20, 0);  // recorded start (0, 0)
    target_->runAction(move.get());
    Step(1.f);
    EXPECT_FLOAT_EQ(frame->getPositionX(), c.expectedEndX) << c.name;
  }

  Node* turned = Kept();
  eng::RefPtr<RotateByWithNode> rotate = RotateByWithNode::create(turned, 1.f, 90.f, false);
  target_->runAction(rotate.get());
  Step(1.f);
  EXPECT_FLOAT_EQ(turned->getRotationX(), 90.f);
  // The same action object runs again on a node already turned to 90. Half of the second run gives
  // 0 + 45, where carrying on would give 135.
  target_->runAction(rotate.get());
  Step(0.5f);
  EXPECT_FLOAT_EQ(turned->getRotationX(), 45.f) << "back to 0 before turning again";
  EXPECT_FLOAT_EQ(turned->getRotationY(), 45.f);

  Node* scaled = Kept();
  // The scale recorded at creation is (2, 4). The later 9 is discarded on restart, so halfway to 1
  // gives (1.5, 2.5) and not 5.
  scaled->setScale(2.f, 4.f);
  eng::RefPtr<ScaleToWithNode> scale = ScaleToWithNode::create(scaled, 1.f, 1.f, 1.f, false);
  target_->runAction(scale.get());
  Step(1.f);
  scaled->setScale(9.f);
  target_->runAction(scale.get());
  Step(0.5f);
  EXPECT_FLOAT_EQ(scaled->getScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(scaled->getScaleY(), 2.5f);
}

TEST_F(NodeActions, StopDetachesTheMovedNode) {
  Node* frame = Kept();
  eng::RefPtr<KeyFrame> key = KeyFrame::create(frame, 1.f, false);
  // Started by hand and not through runAction, so that stop can be called directly and its effect
  // seen without a frame in between.
  key->startWithTarget(target_);
  EXPECT_EQ(frame->getParent(), target_);
  key->stop();
  EXPECT_EQ(frame->getParent(), nullptr);
}

TEST_F(NodeActions, AChildOfTheTargetIsNotAddedTwice) {
  Node* frame = Kept();
  target_->addChild(frame);
  Node* other = Kept();
  target_->addChild(other);
  // The node already has the target as its parent, so the action must neither add it again nor
  // move it behind its sibling.
  target_->runAction(MoveByWithNode::create(frame, 1.f, Vec2(1, 1), false));
  Step(0.1f);
  EXPECT_EQ(target_->getChildrenCount(), 2u);
  EXPECT_EQ(target_->getChildren().front(), frame) << "kept its place";
}

TEST_F(NodeActions, KeptNodeLivesUntilTheActionIsDestroyed) {
  bool destroyed = false;
  auto* frame = new WatchedNode(&destroyed);
  auto* key = KeyFrame::create(frame, 0.1f, true);
  // The test's own reference keeps the action alive after the target has dropped it, so the moment
  // of destruction can be chosen below.
  key->retain();
  // Gives up the reference that came with new. From here on the action created with the keep flag
  // has to hold the node, also while it is detached between two rounds.
  frame->release();
  target_->runAction(eng::RepeatForever::create(key));
  // Thirty steps of 0.05 are 1.5 seconds, or fifteen rounds of the 0.1 second action, with the
  // node attached and detached again and again.
  for (int i = 0; i < 30; ++i) {
    Step(0.05f);
    EXPECT_FALSE(destroyed);
  }
  // Removing an action does not stop it (the engine's rule); the node is then only a child.
  target_->stopAllActions();
  // Takes away the parent's hold as well, which leaves the action as the one keeping the node
  // alive.
  target_->removeAllChildrenWithCleanup(false);
  Step(0.f);
  EXPECT_FALSE(destroyed);
  // The last reference to the action goes here, and the node has to go with it.
  key->release();
  EXPECT_TRUE(destroyed);
}

TEST_F(NodeActions, CarriedActionPlaysInsideTheMovedNode) {
  Node* frame = Kept();
  Node* inner = Kept();
  inner->setPosition(0, 0);
  // Moves the inner node by 8 within one second. It is never run on its own; the carrying action
  // drives it with the moved node as its target, which gives the chain target, frame, inner.
  eng::RefPtr<eng::ActionInterval> carried = MoveByWithNode::create(inner, 1.f, Vec2(0, 8), false);
  target_->runAction(MoveByWithAction::create(frame, carried.get(), 1.f, Vec2(4, 0), false));
  Step(0.5f);
  EXPECT_EQ(frame->getParent(), target_);
  EXPECT_EQ(inner->getParent(), frame);
  EXPECT_FLOAT_EQ(inner->getPositionY(), 4.f);
  Step(0.5f);
  // Both actions last one second, so both nodes are detached in this step and keep their final
  // positions.
  EXPECT_EQ(inner->getParent(), nullptr);
  EXPECT_EQ(frame->getParent(), nullptr);
  EXPECT_FLOAT_EQ(inner->getPositionY(), 8.f);
  EXPECT_FLOAT_EQ(frame->getPositionX(), 4.f);

  // The other carriers drive their action the same way.
  Node* turning = Kept();
  Node* shown = Kept();
  // Three carriers run side by side on one target, each with its own moved node and its own node
  // shown inside that.
  target_->runAction(
      RotateByWithAction::create(turning, KeyFrame::create(shown, 1.f, false), 1.f, 30.f, false));
  Node* scaling = Kept();
  Node* shown2 = Kept();
  target_->runAction(
      ScaleToWithAction::create(scaling, KeyFrame::create(shown2, 1.f, false), 1.f, 2.f, 2.f, false));
  Node* keyed = Kept();
  Node* shown3 = Kept();
  target_->runAction(KeyFrameAction::create(keyed, KeyFrame::create(shown3, 1.f, false), 1.f, false));
  Step(0.5f);
  EXPECT_EQ(shown->getParent(), turning);
  EXPECT_EQ(shown2->getParent(), scaling);
  EXPECT_EQ(shown3->getParent(), keyed);
  EXPECT_EQ(keyed->getParent(), target_);
  // Halfway through, the turn is 0.5 × 30 = 15 degrees and the scale has gone from 1 to 1.5 on its
  // way to 2.
  EXPECT_FLOAT_EQ(turning->getRotationX(), 15.f);
  EXPECT_FLOAT_EQ(scaling->getScaleY(), 1.5f);
}

TEST_F(NodeActions, ReverseAndCopyKinds) {
  Node* n = Kept();
  eng::RefPtr<eng::ActionInterval> carried = KeyFrame::create(Kept(), 1.f, false);

  // Reversing negates the offset and leaves the duration and the keep flag as they were.
  auto* moveBack = MoveByWithNode::create(n, 2.f, Vec2(3, -4), true)->reverse();
  EXPECT_EQ(moveBack->getDelta(), Vec2(-3, 4));
  EXPECT_TRUE(moveBack->isKeepNode());
  EXPECT_FLOAT_EQ(moveBack->getDuration(), 2.f);
  auto* carriedBack = MoveByWithAction::create(n, carried.get(), 2.f, Vec2(3, 0), false)->reverse();
  // The reversed move refers to the same carried action object, which is not itself reversed.
  EXPECT_EQ(carriedBack->getCarriedAction(), carried.get());
  EXPECT_EQ(carriedBack->getDelta(), Vec2(-3, 0));

  // A copy of the carrying move comes back as the plain move of the same node, without the carried
  // action. The null check on the derived type is what tells the two apart.
  eng::ActionInterval* moveCopy = MoveByWithAction::create(n, carried.get(), 2.f, Vec2(3, 0), false)->copy();
  EXPECT_EQ(dynamic_cast<MoveByWithAction*>(moveCopy), nullptr);
  ASSERT_NE(dynamic_cast<MoveByWithNode*>(moveCopy), nullptr);
  EXPECT_EQ(static_cast<MoveByWithNode*>(moveCopy)->getMovedNode(), n);

  // The reverse of a carrying rotation is the engine's own RotateBy, so it turns the node it is
  // run on and not the moved node.
  eng::ActionInterval* rotateBack =
      RotateByWithAction::create(n, carried.get(), 1.f, 10.f, 20.f, false)->reverse();
  ASSERT_NE(dynamic_cast<eng::RotateBy*>(rotateBack), nullptr) << "the plain rotation of the target";
  eng::ActionInterval* rotateCopy =
      RotateByWithAction::create(n, carried.get(), 1.f, 10.f, 20.f, false)->copy();
  EXPECT_EQ(dynamic_cast<RotateByWithAction*>(rotateCopy), nullptr);
  ASSERT_NE(dynamic_cast<RotateByWithNode*>(rotateCopy), nullptr);
  EXPECT_FLOAT_EQ(static_cast<RotateByWithNode*>(rotateCopy)->getDeltaAngleY(), 20.f);

  // The two key frame kinds differ here: the plain one loses its keep flag when reversed, while
  // the carrying one keeps the flag but drops its carried action.
  KeyFrame* keyBack = KeyFrame::create(n, 1.f, true)->reverse();
  EXPECT_FALSE(keyBack->isKeepNode());
  KeyFrame* keyActionBack = KeyFrameAction::create(n, carried.get(), 1.f, true)->reverse();
  EXPECT_TRUE(keyActionBack->isKeepNode());
  EXPECT_EQ(keyActionBack->getCarriedAction(), nullptr);

  // Unlike the move and the rotation, these two carriers keep their own type when copied.
  EXPECT_NE(dynamic_cast<ScaleToWithAction*>(
                ScaleToWithAction::create(n, carried.get(), 1.f, 2.f, 2.f, false)->copy()),
            nullptr);
  EXPECT_NE(dynamic_cast<KeyFrameAction*>(KeyFrameAction::create(n, carried.get(), 1.f, false)->copy()),
            nullptr);
  // Without a node no action is created, so callers have to be ready for null.
  EXPECT_EQ(KeyFrame::create(nullptr, 1.f, false), nullptr);
}

TEST_F(NodeActions, ANodeIsNeverPlacedInsideItself) {
  // Held in an optional so that the capture can be ended before the checks; the number of errors
  // must be read before the reset.
  std::optional<pf::test::LogCapture> logs(std::in_place);
  Node* outer = Kept();
  // Makes outer the parent of the target, so showing outer inside the target would close a loop.
  // The action must leave the tree as it is and log exactly one error.
  outer->addChild(target_);
  target_->runAction(KeyFrame::create(outer, 0.5f, false));
  Step(0.1f);
  const size_t errors = logs->errors().size();
  logs.reset();
  EXPECT_EQ(target_->getParent(), outer);
  EXPECT_EQ(outer->getParent(), nullptr);
  EXPECT_EQ(errors, 1u);
  // Detaches the target again so that TearDown deals with a node that has no parent.
  outer->removeChild(target_, false);
}

}  // namespace
