// ZVSpriteTool: atlas and separate-image folders, frame nodes with the placement transforms, frame
// animations played by ZVAnimate, animation durations and unique ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "framework/ZVAnimate.h"
#include "framework/ZVSpriteTool.h"
#include "formats/SpriteToolFile.h"
#include "tests/framework/ZvhTestData.h"
#include "tests/menus/MenuTestSupport.h"
#include "formats/SpriteToolWriter.h"
#include "tests/support/LogCapture.h"

namespace {

// Builds sprite-tool folders on disk, loads them through ZVSpriteTool and checks what comes out:
// module lists, frame nodes, textures and running animations. Tests write the pictures and the
// compiled description first and call Load afterwards, since loading reads both from the data
// root. The fixture owns the current tool and hands out borrowed pointers, which end with the next
// Load or with a reset. Playback tests also need a Stage and a node in its scene, because
// animations advance just when the director is stepped.
class SpriteTool : public ::testing::Test {
 protected:
  // Writes the folder "sprite/<name>": the description compiled from source and the pictures.
  void Folder(const std::string& name, const std::string& source) {
    pf::formats::SpriteToolFile file;
    std::string error;
    // A failed ASSERT leaves this helper but not the calling test, so callers still check the
    // result of Load.
    ASSERT_TRUE(pf::formats::ParseSpriteToolText(source, file, error)) << error;
    ASSERT_TRUE(pf::formats::WriteSpriteToolFile(data_.path("sprite/" + name + "/ZVBin"), file, &error))
        << error;
  }
  ZVSpriteTool* Load(const std::string& name, ZVAnimationListener* listener = nullptr) {
    tool_.reset(ZVSpriteTool::create("sprite/" + name, listener));
    return tool_.get();
  }

  // Declared before the tool, so it is destroyed after it: members go in reverse order.
  pf::test::zvh::DataRoot data_;
  std::unique_ptr<ZVSpriteTool> tool_;
};

// A module line gives index, x, y, width and height; a place line gives module, x, y and transform
// type. The group line holds frames per second and the loop byte. An aframe starts with its first
// and last tick, both included: "0 1" lasts two ticks and "2 2" lasts one. The tests below depend
// on these numbers, so changing one moves many expected values.
const char* const kAtlas =
    "atlas {\n  module 0 0 0 10 20\n  module 1 10 0 30 40\n  module 2 40 40 8 8\n}\n"
    "frame 0 5 5 100 60 {\n  place 0 4 6 0\n  place 1 20 10 5\n  place 2 0 0 2\n}\n"
    "frame 1 0 0 30 30 {\n}\n"
    "group 10 1 {\n"
    "  anim {\n"
    "    aframe 0 1 0 0 40 30 {\n      place 0 0 0 0\n    }\n"
    "    aframe 2 2 0 0 50 10 {\n      place 1 0 0 0\n      place 2 5 5 0\n    }\n"
    "  }\n"
    "  anim {\n    aframe 0 0 0 0 8 8 {\n      place 2 0 0 0\n    }\n  }\n"
    "}\n"
    "group 10 2 {\n  anim {\n    aframe 0 0 0 0 8 8\n  }\n}\n";

TEST_F(SpriteTool, AtlasFramesPlaceTheirModules) {
  data_.Png("sprite/Atlas/ZVImage.png", 64, 64, 0xffffffff);
  Folder("Atlas", kAtlas);
  ZVSpriteTool* tool = Load("Atlas");
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->GetModuleCount(), 3);
  ASSERT_NE(tool->GetTexture(), nullptr);
  // The flag is true for modules cut from the shared atlas picture; modules with a picture of
  // their own have it false.
  EXPECT_TRUE(tool->GetModuleAt(1)->singleImage);
  EXPECT_EQ(tool->GetModuleAt(1)->x, 10);
  EXPECT_EQ(tool->GetFModuleAt(1)->transformType, 5);
  // The animation frames hold four more placements, but this list covers just the three that
  // belong to plain frames.
  EXPECT_EQ(tool->GetFModuleAt(3), nullptr);

  eng::Node* frame = tool->GetFrame(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getContentSize(), eng::Size(100.f, 60.f));
  ASSERT_EQ(frame->getChildrenCount(), 3u);
  // Added from the last placement to the first, so that the first is drawn on top.
  auto* top = dynamic_cast<eng::Sprite*>(frame->getChildren()[2]);
  auto* turned = dynamic_cast<eng::Sprite*>(frame->getChildren()[1]);
  auto* mirrored = dynamic_cast<eng::Sprite*>(frame->getChildren()[0]);
  ASSERT_TRUE(top && turned && mirrored);
  EXPECT_EQ(top->getTextureRect(), eng::Rect(0.f, 0.f, 10.f, 20.f));
  // Positions are sprite centres with y pointing up, while placements give the top left corner
  // with y pointing down. Module 0 is 10 x 20, so (4, 6) becomes (9, -16).
  EXPECT_EQ(top->getPosition(), eng::Vec2(4.f + 5.f, -6.f - 10.f));
  // Type 5 on a 30 x 40 module: a quarter turn, so w = 40 and h = 30 for the position.
  EXPECT_EQ(turned->getRotation(), 90.f);
  EXPECT_EQ(turned->getPosition(), eng::Vec2(20.f + 20.f, -10.f - 15.f));
  EXPECT_TRUE(mirrored->isFlipX());
  EXPECT_EQ(mirrored->getRotation(), 0.f);

  eng::Node* menuFrame = tool->GetMenuFrame(0);
  // Menu frames shift each placement by half the frame size, here 100 x 60, so (9, -16) becomes
  // (59, 14).
  EXPECT_EQ(menuFrame->getChildren()[2]->getPosition(), eng::Vec2(9.f + 50.f, -16.f + 30.f));
  eng::Sprite* spriteFrame = tool->GetSpriteFrame(0);
  EXPECT_EQ(spriteFrame->getAnchorPoint(), eng::Vec2(0.f, 0.f));
  // The stacking is the reverse of GetFrame: the first placement gets the lowest z-order and is
  // drawn at the bottom.
  EXPECT_EQ(spriteFrame->getChildByTag(1), spriteFrame->getChildren()[0]);  // z-order j + 1
  EXPECT_EQ(spriteFrame->getChildByTag(3)->getZOrder(), 3);
  EXPECT_EQ(dynamic_cast<eng::Sprite*>(spriteFrame->getChildByTag(1))->getTextureRect().size,
            eng::Size(10.f, 20.f));

  // The rectangle is that of the module in the frame's first placement, not an area spanning all
  // three.
  EXPECT_EQ(tool->GetFrameTextureRect(0), eng::Rect(0.f, 0.f, 10.f, 20.f));
  EXPECT_EQ(tool->GetFrameTextureRect(1), eng::Rect());  // no placements
  // One step outside each end of the two frames, 0 and 1.
  for (int bad : {-1, 2}) {
    EXPECT_EQ(tool->GetFrame(bad), nullptr) << bad;
    EXPECT_EQ(tool->GetMenuFrame(bad), nullptr) << bad;
    EXPECT_EQ(tool->GetSpriteFrame(bad), nullptr) << bad;
    EXPECT_EQ(tool->GetFrameTextureRect(bad), eng::Rect()) << bad;
  }
  EXPECT_EQ(tool->GetModule(3), nullptr);

  // Group settings reach their animations; a loop byte of 2 is not loopable.
  ASSERT_EQ(tool->GetAnimGroupCount(), 2);
  EXPECT_TRUE(tool->GetAnimGroupAt(0)->loop);
  EXPECT_FALSE(tool->GetAnimGroupAt(1)->loop);
  EXPECT_FLOAT_EQ(tool->GetAnimGroupAt(0)->anims[1]->getDuration(), 0.1f);
  EXPECT_EQ(tool->GetAnimGroupAt(0)->anims[0]->getFPS(), 10);
  EXPECT_EQ(tool->GetAnimGroupAt(2), nullptr);
}

TEST_F(SpriteTool, TransformTypes) {
  struct Case {
    int type;
    bool flip;
    float rotation;
    eng::Vec2 position;  // of a 10 x 20 module placed at (0, 0)
  };
  // Types 4 to 7 include a quarter turn, which swaps the sides: the centre of the 10 x 20 module
  // moves from (5, -10) to (10, -5). Type 1 is a vertical mirror, made of a horizontal flip and a
  // half turn. Type 9 is outside the known range and comes out untransformed.
  const Case cases[] = {
      {0, false, 0.f, {5.f, -10.f}},   {1, true, 180.f, {5.f, -10.f}}, {2, true, 0.f, {5.f, -10.f}},
      {3, false, 180.f, {5.f, -10.f}}, {4, true, 270.f, {10.f, -5.f}}, {5, false, 90.f, {10.f, -5.f}},
      {6, false, 270.f, {10.f, -5.f}}, {7, true, 90.f, {10.f, -5.f}},  {9, false, 0.f, {5.f, -10.f}},
  };
  data_.Png("sprite/Atlas/ZVImage.png", 64, 64, 0xffffffff);
  Folder("Atlas", kAtlas);
  ASSERT_NE(Load("Atlas"), nullptr);
  for (const Case& c : cases) {
    eng::Sprite* s = tool_->BuildModuleSprite(0, 0, 0, c.type);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->isFlipX(), c.flip) << c.type;
    EXPECT_EQ(s->getRotation(), c.rotation) << c.type;
    EXPECT_EQ(s->getPosition(), c.position) << c.type;
  }
}

TEST_F(SpriteTool, SeparateImagesSkipPicturesThatCannotBeLoaded) {
  data_.Png("sprite/Parts/ZVImage0.png", 12, 8, 0xff0000ff);
  data_.Png("sprite/Parts/ZVImage2.png", 30, 20, 0x00ff00ff);
  // Three pictures are announced but only 0 and 2 are written. Placements count the modules that
  // were loaded, so "place 1" reaches picture 2 and "place 2" reaches nothing.
  Folder("Parts", "separate 3\nframe 0 0 0 40 40 {\n  place 1 0 0 0\n  place 2 0 0 0\n}\n");
  ZVSpriteTool* tool = Load("Parts");
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTexture(), nullptr);
  ASSERT_EQ(tool->GetModuleCount(), 2);
  // Picture 1 is missing: picture 2 moves up to module 1.
  EXPECT_EQ(tool->GetModuleAt(1)->index, 2);
  EXPECT_EQ(tool->GetModuleAt(1)->width, 30);
  EXPECT_FALSE(tool->GetModuleAt(1)->singleImage);
  ASSERT_NE(tool->GetModuleAt(1)->texture, nullptr);
  eng::Node* frame = tool->GetFrame(0);
  ASSERT_EQ(frame->getChildrenCount(), 1u);  // the placement of module 2 has nothing to show
  auto* sprite = dynamic_cast<eng::Sprite*>(frame->getChildren()[0]);
  // The sprite uses the texture held by the module instead of loading the picture again.
  EXPECT_EQ(sprite->getTexture(), tool->GetModuleAt(1)->texture.get());
  // Menu frames of such a folder show the module pictures too.
  auto* button = dynamic_cast<eng::Sprite*>(tool->GetMenuFrame(0)->getChildren()[0]);
  EXPECT_EQ(button->getTexture(), tool->GetModuleAt(1)->texture.get());
}

TEST_F(SpriteTool, UnreadableFoldersGiveNull) {
  pf::test::LogCapture errors;
  EXPECT_EQ(ZVSpriteTool::create("sprite/None"), nullptr);
  data_.Bytes("sprite/Empty/ZVBin", {});
  EXPECT_EQ(ZVSpriteTool::create("sprite/Empty"), nullptr);
  // Checked before the malformed file is tried: a missing or an empty description gives null
  // quietly, so the single error counted below belongs to sprite/Bad.
  EXPECT_TRUE(errors.errors().empty());
  data_.Bytes("sprite/Bad/ZVBin", {0, 1, 0});
  EXPECT_EQ(ZVSpriteTool::create("sprite/Bad"), nullptr);
  ASSERT_EQ(errors.errors().size(), 1u);
  EXPECT_NE(errors.errors()[0].find("sprite-tool folder sprite/Bad rejected"), std::string::npos);
}

class Listener : public ZVAnimationListener {
 public:
  void AnimationFinished(int id) override { ids.push_back(id); }
  std::vector<int> ids;
};

TEST_F(SpriteTool, AnimateShowsEachFrameForItsTicks) {
  // Tick 0.1 s, steps of 0.06 s: a tick passes every third step, and the step after the last tick
  // of a frame shows the next one.
  data_.Png("sprite/Atlas/ZVImage.png", 64, 64, 0xffffffff);
  Folder("Atlas", kAtlas);
  Listener listener;
  ZVSpriteTool* tool = Load("Atlas", &listener);
  ASSERT_NE(tool, nullptr);
  pf::test::menus::Stage stage;
  ZVAnimation* anim = tool->GetAnimGroupAt(0)->anims[0].get();
  EXPECT_EQ(anim->getListener(), &listener);
  // Within the group just the first animation gets the listener, so a group reports its end once
  // and not once per animation.
  EXPECT_EQ(tool->GetAnimGroupAt(0)->anims[1]->getListener(), nullptr);
  eng::Node* holder = anim->GetNodeAt(0);
  EXPECT_EQ(holder->getContentSize(), eng::Size(40.f, 30.f));
  stage.scene()->addChild(holder);
  ZVAnimate* action = anim->GetAction();
  holder->runAction(action);
  std::vector<int> frames;
  // Two ticks take six steps and one tick takes three, so a loop is nine steps and 14 steps reach
  // five into the second. Time beyond a tick is not carried over: nine steps are 0.54 s for a
  // nominal 0.3 s.
  for (int i = 0; i < 14; ++i) {
    eng::Director::getInstance()->step(0.06f);
    frames.push_back(action->getCurrentFrame());
  }
  // Frame 0 lasts 2 ticks, frame 1 one tick; then it loops.
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0}));
  // Showing a frame replaces the previous one, so the holder has a single child even after the
  // wrap.
  ASSERT_EQ(holder->getChildrenCount(), 1u);
  EXPECT_EQ(holder->getChildren()[0]->getChildrenCount(), 1u);  // frame 0 holds one placement
  // No loop count was set, so the animation repeats without counting the loop it has completed.
  EXPECT_EQ(action->getLoopsDone(), 0);
  EXPECT_FALSE(action->isDone());
}

TEST_F(SpriteTool, LoopCountsRemovalAndListener) {
  data_.Png("sprite/Atlas/ZVImage.png", 64, 64, 0xffffffff);
  Folder("Atlas", kAtlas);
  Listener listener;
  ZVSpriteTool* tool = Load("Atlas", &listener);
  ASSERT_NE(tool, nullptr);
  pf::test::menus::Stage stage;
  int id = 0;
  // Both animations of the group are built under one node, set to leave after two loops, and share
  // the id returned here.
  eng::Node* node = tool->GetNodeWithAnimation(0, true, 2, &id);
  ASSERT_NE(node, nullptr);
  EXPECT_NE(id, 0);
  EXPECT_EQ(tool->GetAnimGroupAt(0)->anims[0]->getUniqueId(), id);
  EXPECT_EQ(tool->GetAnimGroupAt(0)->anims[1]->getUniqueId(), id);
  EXPECT_EQ(tool->GetAnimGroupAt(0)->anims[1]->getLoopCount(), 2);
  ASSERT_EQ(node->getChildrenCount(), 2u);
  EXPECT_EQ(node->getContentSize(), eng::Size(40.f, 30.f));  // the last built: animation 0
  stage.scene()->addChild(node);
  // Two loops need about 18 steps for the first animation and 6 for the second, so 60 leaves ample
  // room.
  pf::test::menus::Stage::Frames(60, 0.06f);
  // Two loops each, then the removable animations leave; only the first animation has the
  // listener.
  EXPECT_EQ(node->getChildrenCount(), 0u);
  EXPECT_EQ(listener.ids, (std::vector<int>{id}));

  // Not removable: back to the first frame at the end, and it stays.
  eng::Node* kept = tool->GetNodeWithAnimation(1, false);
  ASSERT_NE(kept, nullptr);
  stage.scene()->addChild(kept);
  // Group 1 is not loopable and lasts one tick, about three steps, so it has ended well before
  // step 20.
  pf::test::menus::Stage::Frames(20, 0.06f);
  ASSERT_EQ(kept->getChildrenCount(), 1u);
  EXPECT_EQ(kept->getChildren()[0]->numberOfRunningActions(), 0u);
  EXPECT_EQ(kept->getChildren()[0]->getChildrenCount(), 1u);
  EXPECT_EQ(tool->GetNodeWithAnimation(5, false), nullptr);
}

TEST_F(SpriteTool, DeletingTheToolEndsItsAnimations) {
  data_.Png("sprite/Atlas/ZVImage.png", 64, 64, 0xffffffff);
  Folder("Atlas", kAtlas);
  ASSERT_NE(Load("Atlas"), nullptr);
  pf::test::menus::Stage stage;
  eng::Node* node = tool_->GetNodeWithAnimation(0, false);
  stage.scene()->addChild(node);
  pf::test::menus::Stage::Frames(3, 0.06f);
  // Without a loop count this animation would run on, so its end below can come only from deleting
  // the tool.
  EXPECT_EQ(node->getChildren()[0]->numberOfRunningActions(), 1u);
  tool_.reset();
  // The scene still holds the node, so these steps run after the tool and its animations are gone.
  pf::test::menus::Stage::Frames(2, 0.06f);
  EXPECT_EQ(node->getChildren()[0]->numberOfRunningActions(), 0u);
}

TEST_F(SpriteTool, AnimationDurations) {
  data_.Png("sprite/Atlas/ZVImage.png", 64, 64, 0xffffffff);
  Folder("Atlas", kAtlas);
  ZVSpriteTool* tool = Load("Atlas");
  ASSERT_NE(tool, nullptr);
  // Group 0's first animation: 2 + 1 ticks of 0.1 s.
  EXPECT_EQ(tool->GetAnimDuration(0), 300);
  // 600 ms over three ticks gives 0.2 s a tick. The tick belongs to the group, so the second
  // animation slows down too.
  tool->SetAnimDuration(0, 600);
  EXPECT_FLOAT_EQ(tool->GetAnimGroupAt(0)->tickDuration, 0.2f);
  EXPECT_FLOAT_EQ(tool->GetAnimGroupAt(0)->anims[1]->getDuration(), 0.2f);
  EXPECT_EQ(tool->GetAnimDuration(0), 600);
  tool->GetAnimGroupAt(0)->anims[0]->setLoopCount(3);
  // The duration covers all loops: 900 ms over three loops of three ticks is 0.1 s a tick.
  tool->SetAnimDuration(0, 900);
  EXPECT_FLOAT_EQ(tool->GetAnimGroupAt(0)->tickDuration, 0.1f);
  EXPECT_EQ(tool->GetAnimDuration(0), 900);
  EXPECT_EQ(tool->GetAnimDuration(7), 0);
}

TEST(UniqueIds, NeverRepeat) {
  // Each of the two keeps its own list of ids issued.
  std::set<int> free, member;
  for (int i = 0; i < 300; ++i) {
    const int a = GenerateUniqueId();
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 1000000000);
    // The second member of insert's result is false for a value already in the set, so a repeated
    // id fails here.
    EXPECT_TRUE(free.insert(a).second);
    EXPECT_TRUE(member.insert(ZVSpriteTool::GenerateUniqueId()).second);
  }
}

TEST(ModuleOrder, AscendingByIndex) {
  ZVModule a, b;
  a.index = 2;
  b.index = 5;
  EXPECT_TRUE(AscendingSortModule(&a, &b));
  EXPECT_FALSE(AscendingSortModule(&b, &a));
  b.index = 2;
  // Equal indices count as in order, so this is less-or-equal and not the strict less-than that
  // std::sort requires of a comparator.
  EXPECT_TRUE(AscendingSortModule(&a, &b));
}

}  // namespace
