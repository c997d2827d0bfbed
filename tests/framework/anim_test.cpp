// zvhAnim: building the action tree from key, tween and relative frames, runs, end modes, the
// display node, copies and call-backs, played frame by frame through the director.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "framework/NodeRelativeActions.h"
#include "framework/zvhAction.h"
#include "framework/zvhAnim.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhModule.h"
#include "framework/zvhResourceManager.h"
#include "tests/framework/ZvhTestData.h"

namespace {

// Load stores its source under this group and reads it back from there, so both calls have to name
// the same one.
constexpr const char* kGroup = "Menu_HD";

// A test writes an animation source through Load, runs the animation below layer_ and moves time
// by hand with Step, so expected positions follow from the sum of the steps. Animations and frames
// are reached through raw pointers that belong to asset_, so they must not be used once it is
// reset.
class Anim : public ::testing::Test {
 protected:
  void SetUp() override {
    layer_ = eng::Node::create();
    // Gives the fixture its own hold on the node until TearDown releases it.
    layer_->retain();
    // No scene holds this node, so the fixture has to enter it here and leave it again in
    // TearDown.
    layer_->onEnter();
  }
  void TearDown() override {
    // The asset goes first, while the layer still exists: deleting it takes its running node off
    // the layer, as the last test checks.
    asset_.reset();
    layer_->onExit();
    layer_->release();
  }
  zvhAnim* Load(const std::string& source, int index = 0) {
    data_.Asset(kGroup, "/T", source);
    // The assignment also drops the asset held before, and with it whatever pointers a test took
    // from that one.
    asset_ = zvhResourceManager::getInstance()->LoadZVHAsset(kGroup, "/T");
    if (asset_ == nullptr) return nullptr;
    return asset_->getZVHAnim(index);
  }
  // Both indices count from 0 in source order, the track first and then the frame within it.
  // Nothing is checked for null on the way, so the source has to contain both.
  zvhFrame* Frame(zvhAnim* anim, int track, int frame) { return anim->getAction(track)->getAFrame(frame); }
  static void Step(float dt) { eng::Director::getInstance()->step(dt); }
  static bool IsChild(const eng::Node* parent, const eng::Node* child) {
    return child->getParent() == parent;
  }

  pf::test::zvh::DataRoot data_;
  std::unique_ptr<zvhAsset> asset_;
  eng::Node* layer_ = nullptr;
};

TEST_F(Anim, DurationsAreTicksOverTicksPerSecond) {
  // At 30 ticks per second, 15 ticks last 0.5 s and the whole track lasts (15 + 45) / 30 = 2 s.
  zvhAnim* anim = Load("anim fps=30 {\n track {\n  key ticks=15\n  key ticks=45\n }\n}\n");
  ASSERT_NE(anim, nullptr);
  EXPECT_FLOAT_EQ(anim->secondsFor(15), 0.5f);
  ASSERT_NE(anim->getStoredAction(), nullptr);
  EXPECT_FLOAT_EQ(anim->getStoredAction()->getDuration(), 2.f);
}

// The length of the stored action tells which frames went into the tree. At 10 ticks per second an
// unchanged tween leaves the key frame's 10 ticks, 1 s, while one that moves gives (5 + 10) / 10 =
// 1.5 s. Tween kind 4 adds nothing, although its position differs from that of the next frame.
TEST_F(Anim, TweensWithoutChangeAddNothing) {
  struct Case {
    const char* name;
    const char* source;
    float duration;  // < 0: no stored action
  };
  const Case cases[] = {
      {"unchanged tween is skipped",
       "anim fps=10 {\n track {\n  tween ticks=5 pos=1,1\n  key ticks=10 pos=1,1\n }\n}\n", 1.f},
      {"changed tween counts",
       "anim fps=10 {\n track {\n  tween ticks=5 pos=1,1\n  key ticks=10 pos=2,1\n }\n}\n", 1.5f},
      // A last frame that is a tween has nothing to move to and is shown like a key frame.
      {"tweens without change leave only the last frame",
       "anim fps=10 {\n track {\n  tween ticks=5\n  tween ticks=5\n  tween ticks=7\n }\n}\n", 0.7f},
      {"other tween kinds add nothing",
       "anim fps=10 {\n track {\n  frame tween=4 ticks=5 pos=9,9\n  key ticks=2\n }\n}\n", 0.2f},
      {"nothing at all", "anim fps=10 {\n track {\n }\n track {\n  frame tween=3 ticks=5\n }\n}\n", -1.f},
  };
  for (const Case& c : cases) {
    zvhAnim* anim = Load(c.source);
    ASSERT_NE(anim, nullptr) << c.name;
    if (c.duration < 0.f) {
      // Tracks that contribute no frame leave no action at all instead of an empty one, so users
      // of the stored action have to expect null.
      EXPECT_EQ(anim->getStoredAction(), nullptr) << c.name;
    } else {
      ASSERT_NE(anim->getStoredAction(), nullptr) << c.name;
      EXPECT_FLOAT_EQ(anim->getStoredAction()->getDuration(), c.duration) << c.name;
    }
    asset_.reset();
  }
}

TEST_F(Anim, KeyFramesShowTheirFrameAndTweensMoveIt) {
  // At 10 ticks per second the first key frame is shown from 0 to 0.5 s, the tween runs from 0.5
  // to 1.5 s and the last key frame from 1.5 to 2 s. The steps below stop once inside each part
  // and once at the end.
  zvhAnim* anim = Load(
      "anim end=first fps=10 {\n"
      " track {\n  key ticks=5\n  tween ticks=10 pos=0,0 rot=0 scale=1,1\n  key ticks=5 pos=100,50 rot=90 "
      "scale=2,3\n }\n"
      "}\n");
  ASSERT_NE(anim, nullptr);
  zvhFrame* f0 = Frame(anim, 0, 0);
  zvhFrame* f1 = Frame(anim, 0, 1);
  zvhFrame* f2 = Frame(anim, 0, 2);
  anim->runAnim(layer_, false);
  eng::Node* running = anim->getRunningNode();
  EXPECT_EQ(running->getParent(), layer_);
  Step(0.25f);
  EXPECT_TRUE(IsChild(running, f0->getNode()));
  EXPECT_FALSE(IsChild(running, f1->getNode()));
  Step(0.75f);  // 1 s: half way through the tween
  EXPECT_FALSE(IsChild(running, f0->getNode()));
  ASSERT_TRUE(IsChild(running, f1->getNode()));
  // Halfway, each value is the mean of the tween's own and the next frame's: x from 0 to 100 gives
  // 50, rotation from 0 to 90 gives 45, y scale from 1 to 3 gives 2.
  EXPECT_FLOAT_EQ(f1->getNode()->getPositionX(), 50.f);
  EXPECT_FLOAT_EQ(f1->getNode()->getPositionY(), 25.f);
  EXPECT_FLOAT_EQ(f1->getNode()->getRotationX(), 45.f);
  EXPECT_FLOAT_EQ(f1->getNode()->getScaleY(), 2.f);
  Step(0.75f);  // 1.75 s: the last key frame
  EXPECT_FALSE(IsChild(running, f1->getNode()));
  EXPECT_TRUE(IsChild(running, f2->getNode()));
  Step(0.25f);  // 2 s, finished: end mode 0 shows the first frame in the frame holder
  eng::Node* holder = anim->getFrameHolderNode();
  EXPECT_EQ(holder->getParent(), running);
  // The single child is the holder, so the last key frame has been taken off, and frame 0 hangs
  // below the holder, not directly below the running node.
  EXPECT_EQ(running->getChildrenCount(), 1u);
  EXPECT_EQ(f0->getNode()->getParent(), holder);
  EXPECT_EQ(running->numberOfRunningActions(), 0u);
}

TEST_F(Anim, EndModes) {
  // The opening line is left out so that each block can put its own end mode in front. Both tracks
  // last 2 ticks, 0.2 s at 10 ticks per second, and so finish together.
  const char* body = " track {\n  key ticks=1\n  key ticks=1 pos=5,0\n }\n track {\n  key ticks=2\n }\n}\n";
  {
    zvhAnim* anim = Load(std::string("anim end=last fps=10 {\n") + body);
    ASSERT_NE(anim, nullptr);
    anim->runAnim(layer_, false);
    Step(0.1f);
    // The sum is now 0.25 s, past the end at 0.2 s, so the finish has run.
    Step(0.15f);
    eng::Node* holder = anim->getFrameHolderNode();
    ASSERT_EQ(anim->getRunningNode()->getChildrenCount(), 1u);
    EXPECT_EQ(anim->getRunningNode()->getChildren()[0], holder);
    EXPECT_EQ(Frame(anim, 0, 1)->getNode()->getParent(), holder);
    EXPECT_EQ(Frame(anim, 1, 0)->getNode()->getParent(), holder);
    // One last frame per track: the second frame of track 0 and the sole frame of track 1.
    EXPECT_EQ(holder->getChildrenCount(), 2u);

    // Running again strips the running node of the holder and of any frame still attached.
    anim->runAnim(layer_, false);
    EXPECT_EQ(anim->getRunningNode()->getChildrenCount(), 0u);
    Step(0.05f);
    // At 0.05 s each track shows its first frame directly below the running node, which makes two
    // children without the holder.
    EXPECT_EQ(anim->getRunningNode()->getChildrenCount(), 2u);
    asset_.reset();
  }
  {
    zvhAnim* anim = Load(std::string("anim end=loop fps=10 {\n") + body);
    ASSERT_NE(anim, nullptr);
    anim->runAnim(layer_, false);  // end mode 2 loops whatever the argument
    // Two seconds are ten times the animation's length. A run that ended would have no action left
    // and would have attached the holder.
    for (int i = 0; i < 20; ++i) Step(0.1f);
    EXPECT_EQ(anim->getRunningNode()->numberOfRunningActions(), 1u);
    EXPECT_EQ(anim->getFrameHolderNode()->getParent(), nullptr);
    asset_.reset();
  }
  {
    zvhAnim* anim = Load(std::string("anim end=first fps=10 {\n") + body);
    ASSERT_NE(anim, nullptr);
    // Here the argument decides: end mode 0 would stop after one pass, but asking for a loop keeps
    // the action running.
    anim->runAnim(layer_, true);
    for (int i = 0; i < 20; ++i) Step(0.1f);
    EXPECT_EQ(anim->getRunningNode()->numberOfRunningActions(), 1u);
  }
}

TEST_F(Anim, FinishedFramesShowingAnAnimationArePrepared) {
  zvhAnim* anim = Load(
      "anim end=loop fps=10 {\n track {\n  key ticks=5\n  key ticks=5\n }\n track {\n  key ticks=10\n }\n}\n"
      "anim end=last fps=10 {\n track {\n  key ticks=2\n  key ticks=2 {\n   animref 0\n  }\n }\n}\n",
      1);
  ASSERT_NE(anim, nullptr);
  zvhAnim* shown = asset_->getZVHAnim(0);
  zvhFrame* last = Frame(anim, 0, 1);
  // Somebody took the first frames elsewhere meanwhile.
  eng::Node* elsewhere = eng::Node::create();
  layer_->addChild(elsewhere);
  // getNode() gathers the first frames of animation 0 below its display node, so they have another
  // parent when the run needs them.
  elsewhere->addChild(shown->getNode());
  anim->runAnim(layer_, false);
  Step(0.3f);
  // At 0.5 s the 0.4 s animation is over and its last frame, the one showing animation 0, sits in
  // the holder.
  Step(0.2f);
  ASSERT_EQ(last->getNode()->getParent(), anim->getFrameHolderNode());
  // Prepare brought frame 0 of both tracks of animation 0 into the last frame's own node.
  EXPECT_EQ(Frame(shown, 0, 0)->getNode()->getParent(), last->getNode());
  EXPECT_EQ(Frame(shown, 1, 0)->getNode()->getParent(), last->getNode());
}

TEST_F(Anim, RunAgainDoesNotDriveTheTreeTwice) {
  zvhAnim* anim =
      Load("anim end=loop fps=10 {\n track {\n  tween ticks=10 pos=0,0\n  key ticks=10 pos=10,0\n }\n}\n");
  ASSERT_NE(anim, nullptr);
  anim->runAnim(layer_, false);
  Step(0.5f);
  anim->runAnim(layer_, false);
  EXPECT_EQ(anim->getRunningNode()->numberOfRunningActions(), 1u);
  Step(0.25f);
  // The second run starts over, so 0.25 s into the 1 s tween gives 10 * 0.25 = 2.5. Carrying on
  // from the first run would give 7.5.
  EXPECT_FLOAT_EQ(Frame(anim, 0, 0)->getNode()->getPositionX(), 2.5f);
}

TEST_F(Anim, DisplayNodeHoldsFirstFrames) {
  zvhAnim* anim =
      Load("anim {\n track {\n  key ticks=1 pos=3,4\n  key ticks=1\n }\n track {\n  key ticks=1\n }\n}\n");
  ASSERT_NE(anim, nullptr);
  // Moves the frame's node away from its stored place, so that the check below proves getNode()
  // puts it back.
  Frame(anim, 0, 0)->getNode()->setPosition(99, 99);
  eng::Node* display = anim->getNode();
  // Two tracks give two children; the second frame of track 0 is not shown.
  EXPECT_EQ(display->getChildrenCount(), 2u);
  EXPECT_EQ(Frame(anim, 0, 0)->getNode()->getParent(), display);
  EXPECT_EQ(Frame(anim, 0, 0)->getNode()->getPosition(), eng::Vec2(3, 4)) << "back at its stored transform";
  EXPECT_EQ(Frame(anim, 1, 0)->getNode()->getParent(), display);
}

TEST_F(Anim, RelativeTweenCarriesAnotherAnimation) {
  zvhAnim* anim = Load(
      "anim end=loop fps=10 {\n track {\n  key ticks=10 pos=0,0\n  key ticks=10 pos=0,5\n }\n}\n"
      "anim end=first fps=10 {\n track {\n  tween ticks=10 pos=0,0 relative {\n   animref 0\n  }\n"
      "  key ticks=10 pos=40,0\n }\n}\n",
      1);
  ASSERT_NE(anim, nullptr);
  zvhAnim* carried = asset_->getZVHAnim(0);
  zvhFrame* mover = Frame(anim, 0, 0);
  anim->runAnim(layer_, false);
  Step(0.25f);
  ASSERT_EQ(mover->getNode()->getParent(), anim->getRunningNode());
  // A quarter of the 1 s tween from 0 to 40 is 10.
  EXPECT_FLOAT_EQ(mover->getNode()->getPositionX(), 10.f);
  // The carried animation plays inside the moving frame, at the same progress: a quarter of
  // its two seconds is its first key frame, three quarters its second.
  EXPECT_EQ(Frame(carried, 0, 0)->getNode()->getParent(), mover->getNode());
  Step(0.5f);
  EXPECT_EQ(Frame(carried, 0, 0)->getNode()->getParent(), nullptr);
  EXPECT_EQ(Frame(carried, 0, 1)->getNode()->getParent(), mover->getNode());
  EXPECT_FLOAT_EQ(mover->getNode()->getPositionX(), 30.f);
  // At 1.01 s the tween is just over. The moving frame leaves the running node, and the carried
  // animation's frame has to be taken out of it as well.
  Step(0.26f);
  EXPECT_EQ(mover->getNode()->getParent(), nullptr);
  EXPECT_EQ(Frame(carried, 0, 1)->getNode()->getParent(), nullptr);
}

TEST_F(Anim, CopiesPlayOnTheirOwnNodes) {
  zvhAnim* anim =
      Load("anim end=last fps=10 {\n track {\n  tween ticks=10 pos=0,0\n  key ticks=10 pos=10,0\n }\n}\n");
  ASSERT_NE(anim, nullptr);
  eng::Node* target = eng::Node::create();
  layer_->addChild(target);
  anim->runCloneAnim(target, false);
  Step(0.5f);
  ASSERT_EQ(target->getChildrenCount(), 1u);
  eng::Node* copy = target->getChildren()[0];
  EXPECT_NE(copy, Frame(anim, 0, 0)->getNode());
  EXPECT_FLOAT_EQ(copy->getPositionX(), 5.f);
  EXPECT_EQ(Frame(anim, 0, 0)->getNode()->getParent(), nullptr) << "the frame itself does not move";
  EXPECT_FLOAT_EQ(Frame(anim, 0, 0)->getNode()->getPositionX(), 0.f);
  // Brings the sum to 2.5 s, past the 2 s the animation lasts.
  for (int i = 0; i < 4; ++i) Step(0.5f);
  // Finished: a copy of the last frame stays.
  ASSERT_EQ(target->getChildrenCount(), 1u);
  EXPECT_FLOAT_EQ(target->getChildren()[0]->getPositionX(), 10.f);
  EXPECT_NE(target->getChildren()[0], Frame(anim, 0, 1)->getNode());
}

TEST_F(Anim, CallBackRunsOnceAfterTheFinish) {
  zvhAnim* anim = Load("anim end=last fps=10 {\n track {\n  key ticks=3\n }\n}\n");
  ASSERT_NE(anim, nullptr);
  int calls = 0;
  bool holderShown = false;
  anim->runAnimWithCallBack(layer_, [&] {
    ++calls;
    // Recorded inside the call-back, because it is the order that matters: the holder must already
    // be in place when the call-back runs.
    holderShown = anim->getFrameHolderNode()->getParent() == anim->getRunningNode();
  });
  // One second is well past the 0.3 s length, so a call-back that repeated would be counted.
  for (int i = 0; i < 10; ++i) Step(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(holderShown);
}

TEST_F(Anim, AnAnimationWithNothingToPlayStillFinishes) {
  zvhAnim* anim = Load("anim end=first fps=10 {\n track {\n }\n}\n");
  ASSERT_NE(anim, nullptr);
  ASSERT_EQ(anim->getStoredAction(), nullptr);
  int calls = 0;
  // With no stored action there is nothing to wait for, yet the call-back must still arrive, here
  // within one step.
  anim->runAnimWithCallBack(layer_, [&] { ++calls; });
  Step(0.1f);
  EXPECT_EQ(calls, 1);
}

TEST_F(Anim, BoundBoxUnitesAllFrames) {
  zvhAnim* anim = Load("anim {\n track {\n  key ticks=1\n }\n}\n");
  ASSERT_NE(anim, nullptr);
  // The key frame has no content to widen the box, so it comes out inverted: the left edge is 3000
  // and the right 3000 - 6000 = -3000.
  EXPECT_EQ(anim->getCompleteBoundBox(), eng::Rect(3000, 3000, -6000, -6000));
}

TEST_F(Anim, DeletingTheAssetStopsItsRunsAndCopiesPlayOnSafely) {
  // Both frames show top-level frame 0 of the same asset, so the copies have content whose source
  // is deleted halfway through play.
  zvhAnim* anim = Load(
      "frame size=4,4\n"
      "anim end=last fps=10 {\n track {\n  tween ticks=10 pos=0,0 {\n   frameref 0\n  }\n"
      "  key ticks=10 pos=10,0 {\n   frameref 0\n  }\n }\n}\n");
  ASSERT_NE(anim, nullptr);
  anim->runAnim(layer_, false);
  eng::Node* looping = eng::Node::create();
  layer_->addChild(looping);
  anim->runCloneAnim(looping, true);
  eng::Node* once = eng::Node::create();
  layer_->addChild(once);
  anim->runCloneAnim(once, false);
  Step(0.3f);
  asset_.reset();
  // Three nodes hung below the layer before: the running node, looping and once.
  EXPECT_EQ(layer_->getChildrenCount(), 2u) << "the running node is gone; the copies' nodes stay";
  // The copies keep playing; the one that ends finds no asset to finish with, and leaves it.
  for (int i = 0; i < 30; ++i) Step(0.1f);
  // At 3.3 s the looping copy is 1.3 s into its second pass and shows one frame. The other ended
  // at 2 s and took its frame off, and no copy of the last frame replaces it as it would with the
  // asset alive.
  EXPECT_EQ(looping->getChildrenCount(), 1u);
  EXPECT_EQ(once->getChildrenCount(), 0u);
}

}  // namespace
