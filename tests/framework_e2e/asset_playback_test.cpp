// A small zvh asset, written with the format writers, loaded through the resource manager and
// played on a running scene through the director's manual step, one 1/60 s frame at a time.
//
// The animation has two tracks at 30 ticks per second, ending on its last frames:
//   track 0: a tween (1 s) of a clip image from (100, 100) to (300, 500), turning to 90 degrees
//            and growing to twice its size, then a key frame (0.5 s) at its target;
//   track 1: a key frame (0.5 s) showing the star frame, then a relative tween (1 s) upwards that
//            carries the two-frame blink animation, then a key frame (0.1 s).
// Module positions are in their frame's space: (0, 0) is the frame's lower-left corner.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/director/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "framework/ZVHSprite.h"
#include "framework/zvhAction.h"
#include "framework/zvhAnim.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhModule.h"
#include "framework/zvhResourceManager.h"
#include "tests/framework/ZvhTestData.h"

namespace {

constexpr const char* kGroup = "Menu_HD";
constexpr const char* kAssetPath = "/Sprites/Demo/Demo/ZVDemo";

constexpr const char* kAssetSource = R"(
# frame 0: the screen, with its title from text 1/0
frame size=640,960 pos=320,480 {
  clip 1 1
  text 1 0
  image 0 pos=320,480 scale=6.4,9.6
  label 0 1 pos=320,780
  frameref 1 pos=120,180
}
# frame 1: a badge
frame size=64,64 {
  image folder=1 clip=2
}
# frame 2: a star for the animation
frame size=32,32 {
  image folder=1 clip=2 scale=0.5,0.5
}
# animation 0: two blink frames, looping
anim end=loop fps=30 {
  track {
    key ticks=5 {
      image folder=1 clip=2
    }
    key ticks=5 scale=0.5,0.5 {
      image folder=1 clip=2
    }
  }
}
# animation 1: the one under test
anim end=last fps=30 {
  track {
    tween ticks=30 pos=100,100 {
      image folder=1 clip=3
    }
    key ticks=15 pos=300,500 rot=90 scale=2,2 {
      image folder=1 clip=3
    }
  }
  track {
    key ticks=15 pos=320,200 {
      frameref 2
    }
    tween ticks=30 pos=320,200 relative {
      animref 0
    }
    key ticks=3 pos=320,600
  }
}
)";

class AssetPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.Clip(kGroup, 1, 1, 100, 100, 0x204060ff);
    data_.Clip(kGroup, 1, 2, 64, 64, 0xffcc00ff);
    data_.Clip(kGroup, 1, 3, 80, 40, 0x30c060ff);
    data_.Text(kGroup, 1, 0, {"unused", "Level Mastered"});
    data_.Asset(kGroup, kAssetPath, kAssetSource);

    director_ = eng::Director::getInstance();
    scene_ = eng::Scene::create();
    layer_ = eng::Node::create();
    scene_->addChild(layer_);
    director_->runWithScene(scene_);
    director_->step();
    ASSERT_TRUE(layer_->isRunning());

    asset_ = zvhResourceManager::getInstance()->LoadZVHAsset(kGroup, kAssetPath);
    ASSERT_NE(asset_, nullptr);
  }
  void TearDown() override { asset_.reset(); }

  // Steps the director until `seconds` of play have passed since `start`.
  void PlayUntil(double seconds) {
    while (played_ + 1e-9 < seconds) {
      director_->step(1.f / 60.f);
      played_ += 1.0 / 60.0;
    }
  }
  zvhFrame* Frame(int anim, int track, int frame) const {
    return asset_->getZVHAnim(anim)->getAction(track)->getAFrame(frame);
  }
  static eng::Vec2 World(const eng::Node* node) { return node->convertToWorldSpaceAR(eng::Vec2(0, 0)); }

  pf::test::zvh::DataRoot data_;
  eng::Director* director_ = nullptr;
  eng::Scene* scene_ = nullptr;
  eng::Node* layer_ = nullptr;
  std::unique_ptr<zvhAsset> asset_;
  double played_ = 0.0;
};

TEST_F(AssetPlayback, StaticFrameShowsItsContent) {
  zvhFrame* screen = asset_->getZVHFrame(0);
  layer_->addChild(screen->getNode());
  director_->step();
  EXPECT_TRUE(screen->getNode()->isRunning());
  ZVHSprite* background = screen->getZVHModule(0)->getSprite();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->getMeshIndices().size(), 6u);
  const eng::Rect box = screen->getZVHModule(0)->getCompleteBoundBox();
  EXPECT_NEAR(box.origin.x, 0.f, 1e-3);
  EXPECT_NEAR(box.origin.y, 0.f, 1e-3);
  EXPECT_NEAR(box.size.width, 640.f, 1e-3);
  EXPECT_NEAR(box.size.height, 960.f, 1e-3);
  auto* title = dynamic_cast<eng::LabelTTF*>(screen->getZVHModule(1)->getNode()->getChildByTag(0));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "Level Mastered");
  EXPECT_GT(title->getContentSize().width, 100.f) << "drawn with the font standing in for Arial";
  EXPECT_EQ(World(title), eng::Vec2(320, 780));
  // The badge (frame 1) sits in module 2 of the screen.
  EXPECT_EQ(asset_->getZVHFrame(1)->getNode()->getParent(), screen->getZVHModule(2)->getNode());
  EXPECT_EQ(World(asset_->getZVHFrame(1)->getNode()), eng::Vec2(120, 180));
}

TEST_F(AssetPlayback, TwoTrackAnimationPlaysFrameByFrame) {
  zvhAnim* anim = asset_->getZVHAnim(1);
  eng::Node* running = anim->getRunningNode();
  zvhFrame* tween = Frame(1, 0, 0);
  zvhFrame* target = Frame(1, 0, 1);
  zvhFrame* badge = Frame(1, 1, 0);
  zvhFrame* mover = Frame(1, 1, 1);
  zvhFrame* end = Frame(1, 1, 2);
  zvhFrame* blinkA = Frame(0, 0, 0);
  zvhFrame* blinkB = Frame(0, 0, 1);
  // The blink animation's first frames were placed inside the relative tween's module at load.
  EXPECT_EQ(blinkA->getNode()->getParent(), mover->getZVHModule(0)->getNode());

  anim->runAnim(layer_, false);
  ASSERT_EQ(running->getParent(), layer_);

  PlayUntil(1.0 / 60.0);
  ASSERT_EQ(running->getChildrenCount(), 2u);
  EXPECT_EQ(tween->getNode()->getParent(), running);
  EXPECT_EQ(badge->getNode()->getParent(), running);
  EXPECT_EQ(asset_->getZVHFrame(2)->getNode()->getParent(), badge->getZVHModule(0)->getNode());

  PlayUntil(0.25);
  EXPECT_NEAR(tween->getNode()->getPositionX(), 150.f, 1e-3);
  EXPECT_NEAR(tween->getNode()->getPositionY(), 200.f, 1e-3);
  EXPECT_NEAR(tween->getNode()->getRotationX(), 22.5f, 1e-3);
  EXPECT_NEAR(tween->getNode()->getScaleX(), 1.25f, 1e-4);

  // 0.5 s: the badge's key frame has ended; the relative tween begins and carries the blink.
  PlayUntil(0.5 + 1.0 / 60.0);
  EXPECT_EQ(badge->getNode()->getParent(), nullptr);
  EXPECT_EQ(mover->getNode()->getParent(), running);
  EXPECT_EQ(blinkA->getNode()->getParent(), mover->getNode());
  EXPECT_EQ(running->getChildrenCount(), 2u);

  // 0.75 s: a quarter of the move. The carried blink runs at the mover's progress: a quarter
  // through is its first frame, riding along with the mover.
  PlayUntil(0.75);
  EXPECT_NEAR(mover->getNode()->getPositionY(), 300.f, 1e-3);
  EXPECT_EQ(blinkA->getNode()->getParent(), mover->getNode());
  EXPECT_NEAR(World(blinkA->getNode()).y, 300.f, 1e-3);
  EXPECT_NEAR(World(blinkA->getNode()).x, 320.f, 1e-3);

  // 1 s: the tween of track 0 is over; its key frame shows the target transform.
  PlayUntil(1.0 + 1.0 / 60.0);
  EXPECT_EQ(tween->getNode()->getParent(), nullptr);
  EXPECT_EQ(target->getNode()->getParent(), running);
  EXPECT_EQ(target->getNode()->getPosition(), eng::Vec2(300, 500));
  EXPECT_FLOAT_EQ(target->getNode()->getRotationX(), 90.f);
  // Half a second and one frame into its climb of 400 points a second from y = 200.
  EXPECT_NEAR(mover->getNode()->getPositionY(), 406.67f, 1e-2);
  EXPECT_EQ(blinkA->getNode()->getParent(), nullptr);
  EXPECT_EQ(blinkB->getNode()->getParent(), mover->getNode());
  EXPECT_NEAR(blinkB->getNode()->getScaleX(), 0.5f, 1e-6);

  // 1.5 s: the relative tween is done; the last key frame of track 1 is up.
  PlayUntil(1.5 + 1.0 / 60.0);
  EXPECT_EQ(mover->getNode()->getParent(), nullptr);
  EXPECT_EQ(end->getNode()->getParent(), running);
  EXPECT_EQ(target->getNode()->getParent(), nullptr);

  // 1.6 s: finished; end mode 1 keeps the last frame of each track in the frame holder.
  PlayUntil(1.7);
  eng::Node* holder = anim->getFrameHolderNode();
  ASSERT_EQ(running->getChildrenCount(), 1u);
  EXPECT_EQ(running->getChildren()[0], holder);
  EXPECT_EQ(target->getNode()->getParent(), holder);
  EXPECT_EQ(end->getNode()->getParent(), holder);
  EXPECT_EQ(World(end->getNode()), eng::Vec2(320, 600));
  EXPECT_EQ(running->numberOfRunningActions(), 0u);

  // A second run starts from the stored transforms again.
  anim->runAnim(layer_, false);
  played_ = 0.0;
  PlayUntil(0.25);
  EXPECT_NEAR(tween->getNode()->getPositionX(), 150.f, 1e-3);
  EXPECT_EQ(holder->getParent(), nullptr);
}

}  // namespace
