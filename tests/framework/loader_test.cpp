// zvhResourceManager and the asset objects it builds: frames, modules, links, caches, copies and
// bound boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Node.h"
#include "framework/ZVHSprite.h"
#include "framework/ZVNode.h"
#include "framework/zvhAction.h"
#include "framework/zvhAnim.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhModule.h"
#include "framework/zvhResourceManager.h"
#include "framework/zvhText.h"
#include "tests/framework/ZvhTestData.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr const char* kGroup = "Menu_HD";

class Loader : public ::testing::Test {
 protected:
  // Each successful call builds a new asset that the caller owns; the manager only remembers the
  // latest one for getCachedAsset. A missing or inconsistent file gives null.
  std::unique_ptr<zvhAsset> Load(const std::string& path) {
    return zvhResourceManager::getInstance()->LoadZVHAsset(kGroup, path);
  }

  pf::test::zvh::DataRoot data_;
  pf::test::LogCapture logs_;
  // Refers to the live list inside logs_, so it must be declared after logs_, and it grows as a
  // test runs: the counts checked are running totals.
  const std::vector<std::string>& errors_ = logs_.errors();
};

TEST_F(Loader, AnAssetOfTwoZeroCountsHasNothing) {
  // The four bytes are the two counts, 16 bits each: no frames and no animations. Such a file is
  // valid, so the result is an empty asset and not null.
  data_.Bytes(std::string(kGroup) + "/Sprites/Empty/Empty/ZVEmpty", {0, 0, 0, 0});
  std::unique_ptr<zvhAsset> asset = Load("/Sprites/Empty/Empty/ZVEmpty");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->getFrameCount(), 0);
  EXPECT_EQ(asset->getAnimCount(), 0);
  EXPECT_EQ(asset->getZVHFrame(0), nullptr);
  asset.reset();
}

TEST_F(Loader, UnreadableFilesGiveNullQuietlyAndInconsistentOnesWithOneLine) {
  EXPECT_EQ(Load("/Sprites/Missing/Missing/ZVMissing"), nullptr);
  EXPECT_EQ(zvhResourceManager::getInstance()->LoadZVHText(kGroup, "/Texts/TextFolder9/ZVText9_EN"), nullptr);
  EXPECT_TRUE(errors_.empty());

  // Frame 0 contains a reference to itself. Nesting it would never end, so the load has to fail as
  // a whole.
  data_.Asset(kGroup, "/Sprites/Bad/Bad/ZVBad", "frame {\n frameref 0\n}\n");
  EXPECT_EQ(Load("/Sprites/Bad/Bad/ZVBad"), nullptr);
  ASSERT_EQ(errors_.size(), 1u);
  // The one line logged must name the group together with the path, since the same path can exist
  // in several groups.
  EXPECT_NE(errors_[0].find("Menu_HD/Sprites/Bad/Bad/ZVBad"), std::string::npos) << errors_[0];
  // A failed load must leave no cache entry behind, or a later lookup would return a pointer to a
  // discarded asset.
  EXPECT_EQ(zvhResourceManager::getInstance()->getCachedAsset("/Sprites/Bad/Bad/ZVBad"), nullptr);

  // The file announces more than it holds: it breaks off after a single character, where a length
  // of 5 was given.
  data_.Bytes(std::string(kGroup) + "/Texts/TextFolder1/ZVText1_EN", {0x00, 0x02, 0x00, 0x05, 'a'});
  EXPECT_EQ(zvhResourceManager::getInstance()->LoadZVHText(kGroup, "/Texts/TextFolder1/ZVText1_EN"), nullptr);
  EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(Loader, GettersByIndexAreNullOutOfRange) {
  data_.Asset(kGroup, "/A", "frame size=10,10\nframe size=20,20\nanim {\n track {\n  key ticks=1\n }\n}\n");
  std::unique_ptr<zvhAsset> asset = Load("/A");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->getZVHFrame(-1), nullptr);
  EXPECT_NE(asset->getZVHFrame(1), nullptr);
  EXPECT_EQ(asset->getZVHFrame(2), nullptr);
  // The source has one animation with one track of one key, so index 1 is the first one out of
  // range at each of these levels.
  EXPECT_EQ(asset->getZVHAnim(1), nullptr);
  EXPECT_EQ(asset->getZVHAnim(0)->getAction(1), nullptr);
  EXPECT_EQ(asset->getZVHAnim(0)->getAction(0)->getAFrame(1), nullptr);
  EXPECT_EQ(asset->getZVHFrame(0)->getZVHModule(0), nullptr);
  asset->setZVHFrame(5, new zvhFrame());  // ignored
  EXPECT_EQ(asset->getFrameCount(), 2);
  asset.reset();
}

TEST_F(Loader, ScaledValuesAndColours) {
  data_.Clip(kGroup, 1, 1, 40, 20);
  data_.Text(kGroup, 1, 0, {"Hello", "World"});
  data_.Asset(kGroup, "/S",
              "frame size=640,960 anchor=0.5,0.25 pos=320.5,-12.3 rot=30 scale=1.5,0.5 {\n"
              " clip 1 1\n text 1 0\n"
              " image 0 anchor=0,1 pos=10,20 scale=2,2 colour=#302010\n"
              " label 0 1\n"
              "}\n"
              "anim {\n track {\n  key ticks=3 anchor=5,5\n }\n}\n");
  std::unique_ptr<zvhAsset> asset = Load("/S");
  ASSERT_NE(asset, nullptr) << (errors_.empty() ? "" : errors_[0]);
  zvhFrame* frame = asset->getZVHFrame(0);
  EXPECT_FLOAT_EQ(frame->anchorY, 0.25f);
  EXPECT_FLOAT_EQ(frame->positionX, 320.5f);
  EXPECT_FLOAT_EQ(frame->positionY, -12.3f);
  EXPECT_EQ(frame->getNode()->getContentSize(), eng::Size(640, 960));
  EXPECT_EQ(frame->getNode()->getAnchorPoint(), eng::Vec2(0.5f, 0.25f));
  EXPECT_FLOAT_EQ(frame->getNode()->getRotationY(), 30.f);
  EXPECT_FLOAT_EQ(frame->getNode()->getScaleY(), 0.5f);
  // Clip paths are stored complete, with group and extension, while text paths stay relative to
  // the group and carry the language suffix, in the form LoadZVHText takes beside its group
  // argument.
  EXPECT_EQ(frame->clipImagePaths[0], "Menu_HD/Clips/ClipFolder1/Clip1.png");
  EXPECT_EQ(frame->textPaths[0], "/Texts/TextFolder1/ZVText0_EN");

  // The anchor 500 of the file is 0.5 in a top-level frame and 5 in an animation frame.
  zvhFrame* animFrame = asset->getZVHAnim(0)->getAction(0)->getAFrame(0);
  // The same stored number is divided by 1000 for a top-level frame and by 100 for an animation
  // frame, so a writer or reader that treats both alike is off by a factor of ten.
  EXPECT_FLOAT_EQ(animFrame->anchorX, 5.f);

  zvhModule* image = frame->getZVHModule(0);
  EXPECT_EQ(image->kind, zvhModule::kClip);
  EXPECT_EQ(image->getNode()->getPosition(), eng::Vec2(10, 20));
  EXPECT_EQ(image->getNode()->getAnchorPoint(), eng::Vec2(0, 1));
  // Stored bytes 00 10 20 30: red 0x30, green 0x20, blue 0x10.
  EXPECT_EQ(image->colour, 0x00102030);
  ASSERT_NE(image->getSprite(), nullptr);
  // What a module shows hangs under its node with tag 0, be it a sprite, a label or a copied
  // frame; the tests below find content by that tag.
  EXPECT_EQ(image->getNode()->getChildByTag(0), image->getSprite());
  EXPECT_EQ(image->getSprite()->getColor(), (eng::Color3B{0x30, 0x20, 0x10}));
  EXPECT_EQ(image->getSprite()->getContentSize(), eng::Size(40, 20));
  EXPECT_EQ(image->getSprite()->getMeshVertices().size(), 4u);

  // A text module without a font name: Arial at 30.
  zvhModule* label = frame->getZVHModule(1);
  EXPECT_EQ(label->font, "Arial");
  EXPECT_FLOAT_EQ(label->fontSize, 30.f);
  ASSERT_NE(label->text, nullptr);
  // "label 0 1" picks the first text file the frame lists and the second string in it, both
  // counted from 0.
  EXPECT_STREQ(reinterpret_cast<const char*>(label->text), "World");
  auto* ttf = dynamic_cast<eng::LabelTTF*>(label->getNode()->getChildByTag(0));
  ASSERT_NE(ttf, nullptr);
  EXPECT_EQ(ttf->getString(), "World");
  asset.reset();
}

TEST_F(Loader, ModuleNodesAndZOrders) {
  data_.Asset(kGroup, "/Z",
              "frame {\n frameref 1\n frameref 1 pos=5,5\n}\nframe size=3,3\n"
              "anim {\n track {\n  key ticks=1 {\n   frameref 1\n   animref 1\n  }\n }\n}\n"
              "anim {\n track {\n  key ticks=1\n }\n track {\n  key ticks=1\n }\n}\n");
  // The counter is static and shared by all frames of the process, so its value depends on what
  // ran before; the checks are therefore relative to this snapshot.
  const int before = zvhFrame::m_zOrderCount;
  std::unique_ptr<zvhAsset> asset = Load("/Z");
  ASSERT_NE(asset, nullptr);
  // Frame, frame, then the animation frame and its two module nodes, then two more frames.
  EXPECT_EQ(zvhFrame::m_zOrderCount, before - 7);

  zvhFrame* top = asset->getZVHFrame(0);
  // Both modules keep a node of their own even though they refer to the same frame, so the frame
  // node's child count does not depend on where frame 1 ends up.
  ASSERT_EQ(top->getNode()->getChildrenCount(), 2u);
  // Module nodes of a top-level frame keep z-order 0 and are added last first: module 0 on top.
  EXPECT_EQ(top->getNode()->getChildren().back(), top->getZVHModule(0)->getNode());
  EXPECT_EQ(top->getZVHModule(0)->getNode()->getZOrder(), 0);
  // Frame 1 is referenced three times; it can be in one place only: the last reference has it.
  zvhFrame* referenced = asset->getZVHFrame(1);
  // Frame 1 took before - 1 when it was built; being placed as a reference resets it to z-order 0
  // and tag 0, like other module content.
  EXPECT_EQ(referenced->getNode()->getTag(), 0);
  EXPECT_EQ(referenced->getNode()->getZOrder(), 0);

  zvhFrame* animFrame = asset->getZVHAnim(0)->getAction(0)->getAFrame(0);
  // The two top-level frames used before and before - 1. The animation frame comes next, followed
  // by its module nodes in module order, so module 0 has a higher z-order than module 1.
  EXPECT_EQ(animFrame->getNode()->getZOrder(), before - 2);
  EXPECT_EQ(animFrame->getZVHModule(0)->getNode()->getZOrder(), before - 3);
  EXPECT_EQ(animFrame->getZVHModule(1)->getNode()->getZOrder(), before - 4);
  // The animation frame's frame reference takes frame 1 away from the top-level frame's module.
  EXPECT_EQ(referenced->getNode()->getParent(), animFrame->getZVHModule(0)->getNode());
  // The animation reference holds frame 0 of both tracks of animation 1.
  eng::Node* holder = animFrame->getZVHModule(1)->getNode();
  ASSERT_EQ(holder->getChildrenCount(), 2u);
  EXPECT_EQ(asset->getZVHAnim(1)->getAction(0)->getAFrame(0)->getNode()->getParent(), holder);
  EXPECT_EQ(asset->getZVHAnim(1)->getAction(1)->getAFrame(0)->getNode()->getParent(), holder);
  asset.reset();
}

TEST_F(Loader, ZOrderCounterCountsDownAcrossAssets) {
  // A frame takes the current value and then lowers the counter, so of two frames the one built
  // later has the lower z-order, whichever asset it belongs to.
  const int start = zvhFrame::m_zOrderCount;
  zvhFrame a;
  zvhFrame b;
  EXPECT_EQ(a.getNode()->getZOrder(), start);
  EXPECT_EQ(b.getNode()->getZOrder(), start - 1);
}

TEST_F(Loader, AssetCacheKeepsTheLastLoadAndForgetsDeletedAssets) {
  data_.Asset(kGroup, "/Sprites/Hud/Hud/ZVHud", "frame size=10,10\n");
  zvhResourceManager* manager = zvhResourceManager::getInstance();
  std::unique_ptr<zvhAsset> first = Load("/Sprites/Hud/Hud/ZVHud");
  std::unique_ptr<zvhAsset> second = Load("/Sprites/Hud/Hud/ZVHud");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // The assets share no frames. That matters because a frame's node can have only one parent: two
  // screens using the same asset each need their own load.
  EXPECT_NE(first->getZVHFrame(0), second->getZVHFrame(0));
  EXPECT_EQ(manager->getCachedAsset("/Sprites/Hud/Hud/ZVHud"), second.get());
  // Deleting the older asset must not clear the entry, although its path is the same, because the
  // entry now belongs to the second one.
  first.reset();
  EXPECT_EQ(manager->getCachedAsset("/Sprites/Hud/Hud/ZVHud"), second.get());
  // Here the deleted asset is the cached one, so the entry has to go with it; otherwise the lookup
  // would return a dangling pointer.
  second.reset();
  EXPECT_EQ(manager->getCachedAsset("/Sprites/Hud/Hud/ZVHud"), nullptr);
}

TEST_F(Loader, TextsAreCachedPerGroupAndPath) {
  data_.Text(kGroup, 2, 3, {"a", "b"});
  zvhResourceManager* manager = zvhResourceManager::getInstance();
  zvhText* text = manager->LoadZVHText(kGroup, "/Texts/TextFolder2/ZVText3_EN");
  ASSERT_NE(text, nullptr);
  // Unlike LoadZVHAsset, a second load returns the same object. The pointer is to the cached text,
  // so callers share it and must not delete it.
  EXPECT_EQ(manager->LoadZVHText(kGroup, "/Texts/TextFolder2/ZVText3_EN"), text);
  EXPECT_EQ(text->getCount(), 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(text->geTexts(1)), "b");
  EXPECT_EQ(text->geTexts(2), nullptr);
  EXPECT_EQ(text->geTexts(-1), nullptr);
  text->setTexts(2, reinterpret_cast<const unsigned char*>("x"));  // ignored
  EXPECT_EQ(text->geTexts(2), nullptr);
}

TEST_F(Loader, BoundBoxes) {
  data_.Clip(kGroup, 1, 1, 40, 20);
  data_.Asset(kGroup, "/B",
              "frame size=100,100\n"
              "frame size=100,100 pos=100,200 anchor=0,0 {\n clip 1 1\n image 0 pos=10,10\n image 0 "
              "pos=-30.7,0 scale=2,1\n}\n");
  std::unique_ptr<zvhAsset> asset = Load("/B");
  ASSERT_NE(asset, nullptr);
  // The frame has no modules, and its own size of 100 x 100 does not count. The low edges stay at
  // 3000 and the high edges at -3000, which gives the size -6000. A negative size thus means that
  // nothing was found.
  EXPECT_EQ(asset->getZVHFrame(0)->getCompleteBoundBox(), eng::Rect(3000, 3000, -6000, -6000));
  // Off stage the world is the frame's parent space: the frame node at (100, 200), anchor 0.
  // Module 0: 40 x 20 centred on (10, 10); module 1: 80 x 20 centred on (-30.7, 0), so from
  // x = 29.3, truncated to 29.
  const eng::Rect box = asset->getZVHFrame(1)->getCompleteBoundBox();
  // In world space module 0 covers x 90 to 130 and y 200 to 220, module 1 covers x 29.3 to 109.3
  // and y 190 to 210. Their union runs from 29 to 130 and from 190 to 220, hence 101 x 30.
  EXPECT_EQ(box, eng::Rect(29, 190, 130 - 29, 220 - 190)) << box.origin.x << " " << box.size.width;
  asset.reset();
}

TEST_F(Loader, BoundBoxesOfExtremeScalesStayWithinRange) {
  data_.Clip(kGroup, 1, 1, 400, 400);
  data_.Asset(
      kGroup, "/X",
      "frame size=1,1 {\n frameref 1 scale=327,327\n}\nframe size=1,1 {\n frameref 2 scale=327,327\n}\n"
      "frame size=1,1 {\n clip 1 1\n image 0 scale=327,327\n}\n");
  std::unique_ptr<zvhAsset> asset = Load("/X");
  ASSERT_NE(asset, nullptr);
  const eng::Rect box = asset->getZVHFrame(0)->getCompleteBoundBox();
  // Three nested scales of 327 multiply to about 35 million, which puts the left edge of a
  // 400-wide clip near -7e9, beyond a 32-bit int. The limits are loose on purpose: a box held
  // within the int range passes, one that wrapped to a small or positive origin does not.
  EXPECT_LT(box.origin.x, -1e9f);
  EXPECT_GT(box.size.width, 1e9f);
  asset.reset();
}

TEST_F(Loader, ClonedNodesCopyTheContent) {
  data_.Clip(kGroup, 1, 1, 40, 20);
  data_.Text(kGroup, 1, 0, {"copy me"});
  data_.Asset(
      kGroup, "/C",
      "frame size=50,60 pos=7,8 {\n clip 1 1\n text 1 0\n image 0 colour=#ff0000 rot=45\n label 0 0 pos=1,2\n"
      " frameref 1\n}\nframe size=5,5 {\n clip 1 1\n image 0\n}\n");
  std::unique_ptr<zvhAsset> asset = Load("/C");
  ASSERT_NE(asset, nullptr);
  zvhFrame* frame = asset->getZVHFrame(0);
  eng::Node* copy = frame->getClonedNode(false);
  EXPECT_EQ(copy->getContentSize(), eng::Size(50, 60));
  EXPECT_EQ(copy->getPosition(), eng::Vec2(7, 8));
  // One child for each module, in reverse: child 0 is the frame reference, child 1 the label and
  // child 2 the image.
  ASSERT_EQ(copy->getChildrenCount(), 3u);
  // Added last module first, so module 0's copy is the last child.
  eng::Node* imageCopy = copy->getChildren().back();
  EXPECT_FLOAT_EQ(imageCopy->getRotationX(), 45.f);
  auto* sprite = dynamic_cast<ZVHSprite*>(imageCopy->getChildByTag(0));
  ASSERT_NE(sprite, nullptr);
  // The copy has a sprite of its own, because a node cannot sit under two parents, but it shares
  // the texture with the original and does not load it again.
  EXPECT_NE(sprite, frame->getZVHModule(0)->getSprite());
  EXPECT_EQ(sprite->getTexture(), frame->getZVHModule(0)->getSprite()->getTexture());
  EXPECT_EQ(sprite->getMeshIndices(), frame->getZVHModule(0)->getSprite()->getMeshIndices());
  EXPECT_EQ(sprite->getColor(), (eng::Color3B{255, 0, 0}));
  auto* label = dynamic_cast<eng::LabelTTF*>(copy->getChildren()[1]->getChildByTag(0));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "copy me");
  // The frame reference is copied as a copy of the referenced frame, not the frame's own node.
  eng::Node* frameCopy = copy->getChildren()[0]->getChildByTag(0);
  ASSERT_NE(frameCopy, nullptr);
  EXPECT_NE(frameCopy, asset->getZVHFrame(1)->getNode());
  EXPECT_EQ(frameCopy->getContentSize(), eng::Size(5, 5));
  // Copying must leave the source as it was: the real frame 1 still sits in module 2 of the
  // original.
  EXPECT_EQ(asset->getZVHFrame(1)->getNode()->getParent(), frame->getZVHModule(2)->getNode());
  asset.reset();
}

TEST_F(Loader, DeletingAnAssetTakesItsNodesOffTheScreen) {
  data_.Asset(kGroup, "/D", "frame size=5,5\nanim end=loop {\n track {\n  key ticks=10\n }\n}\n");
  std::unique_ptr<zvhAsset> asset = Load("/D");
  ASSERT_NE(asset, nullptr);
  eng::Node* layer = eng::Node::create();
  // The layer belongs to no scene, so this reference keeps it alive over the director's steps
  // until the release at the end.
  layer->retain();
  // No scene enters the layer, so it is done by hand; the animation needs a running parent to
  // play. onExit below is the counterpart.
  layer->onEnter();
  layer->addChild(asset->getZVHFrame(0)->getNode());
  asset->getZVHAnim(0)->runAnim(layer, false);
  eng::Director::getInstance()->step(0.1f);
  // The children are the static frame's node, added directly, and the running node that runAnim
  // attached.
  EXPECT_EQ(layer->getChildrenCount(), 2u);
  asset.reset();
  EXPECT_EQ(layer->getChildrenCount(), 0u);
  // The animation loops and would still be playing. This step shows that nothing left in the
  // director reaches into the deleted asset.
  eng::Director::getInstance()->step(0.1f);
  layer->onExit();
  layer->release();
}

TEST(ZVNodeHitTest, CoversTheWholeSubtree) {
  // There is no fixture here, so the test clears the director's state itself, before it starts and
  // again when done.
  eng::Director::getInstance()->reset();
  ZVNode* node = ZVNode::create();
  node->setContentSize(eng::Size(10, 10));
  node->setPosition(100, 100);
  node->setAnchorPoint(eng::Vec2(0, 0));
  eng::Node* child = eng::Node::create();
  child->setContentSize(eng::Size(5, 5));
  child->setPosition(50, 0);
  child->setAnchorPoint(eng::Vec2(0, 0));
  node->addChild(child);
  eng::Node* grandchild = eng::Node::create();
  grandchild->setContentSize(eng::Size(2, 2));
  grandchild->setPosition(0, 40);
  grandchild->setAnchorPoint(eng::Vec2(0, 0));
  child->addChild(grandchild);
  struct Case {
    eng::Vec2 point;
    bool hit;
  };
  // With all anchors at the lower left, the node covers 100 to 110 both ways, the child x 150 to
  // 155 and y 100 to 105, the grandchild x 150 to 152 and y 140 to 142. (130, 105) and (151, 138)
  // fall in the gaps between them, so testing one rectangle around the whole subtree would wrongly
  // hit.
  const Case cases[] = {{{105, 105}, true},  {{152, 102}, true}, {{151, 141}, true},
                        {{130, 105}, false}, {{99, 99}, false},  {{151, 138}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(node->ContainsPoint(c.point), c.hit) << c.point.x << "," << c.point.y;
  }
  eng::Director::getInstance()->reset();
}

}  // namespace
