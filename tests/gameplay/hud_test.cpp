/*
 * Drives the in-game HUD without art or rendering: plain nodes and empty labels take the place of
 * the pictures, and the tests read back visibility, position, text and the number of running
 * actions. The HUD is attached to a game layer first, then given its nodes, and only then asked to
 * start a level or update a part. Nothing advances the scheduler, so actions are seen just after
 * they start.
 */
#include "gameplay/GameHud.h"

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "framework/ZVLabelFont.h"

namespace {

// The HUD with stand-in nodes where the art will go, on a stand-in game layer.
class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Director::getInstance()->reset();
    game = eng::Layer::create();
    // Holds the layer for the whole test; TearDown gives this reference back before the director
    // is reset and the pool drained.
    game->retain();
    hud.attach(*game);
    for (int i = 0; i < HudPart::kMaxCutIcons; ++i) {
      nodes.cutIconsEmpty[i] = add(eng::Node::create());
      // Only the empty icons get a position. The filled ones are left where they were created, so
      // the level start test can tell that they are moved onto them.
      nodes.cutIconsEmpty[i]->setPosition(100.0f + 20.0f * static_cast<float>(i), 900.0f);
      nodes.cutIconsFilled[i] = add(eng::Node::create());
    }
    nodes.progressBar = add(eng::Node::create());
    nodes.progressFill = add(eng::Node::create());
    nodes.targetMarker = add(eng::Node::create());
    nodes.targetMarker->setContentSize(eng::Size(12.0f, 20.0f));
    nodes.percentageLabel = static_cast<ZVLabelFont*>(add(ZVLabelFont::create()));
    nodes.coinsLabel = static_cast<ZVLabelFont*>(add(ZVLabelFont::create()));
    nodes.progressBarRect = eng::Rect(400.0f, 850.0f, 200.0f, 30.0f);
    nodes.barWidth = 200;
    nodes.fillWidth = 4;
    hud.setNodes(nodes);
  }
  void TearDown() override {
    game->release();
    eng::Director::getInstance()->reset();
    eng::PoolManager::getInstance()->drain();
  }
  // Needs the HUD to be attached already, because the nodes go under its right layer. It hands the
  // same pointer back, which is why the label casts above are valid.
  eng::Node* add(eng::Node* node) {
    hud.rightLayer()->addChild(node);
    return node;
  }

  eng::Layer* game = nullptr;
  GameHud hud;
  GameHud::Nodes nodes;
};

TEST_F(HudTest, AttachesItsLayersAtTheTagsTheOtherPartsExpect) {
  struct Row {
    int tag, z;
  };
  for (const Row& r :
       {Row{GameHud::kTagHud, 8}, Row{GameHud::kTagHudRight, 1}, Row{GameHud::kTagPauseMenu, 2}}) {
    eng::Node* layer = game->getChildByTag(r.tag);
    ASSERT_NE(layer, nullptr) << r.tag;
    EXPECT_EQ(layer->getZOrder(), r.z) << r.tag;
  }
}

TEST_F(HudTest, LevelStartFillsTheBudgetsIconsAndPlacesTheMarker) {
  hud.startLevel(4, 70);
  for (int i = 0; i < HudPart::kMaxCutIcons; ++i) {
    EXPECT_EQ(nodes.cutIconsFilled[i]->isVisible(), i < 4) << i;
    EXPECT_EQ(nodes.cutIconsFilled[i]->getPosition(), nodes.cutIconsEmpty[i]->getPosition()) << i;
  }
  // 70 % along a 200-point bar from x 400.
  EXPECT_FLOAT_EQ(nodes.targetMarker->getPosition().x, 540.0f);
  // Half way up the bar: 850 + 30 / 2.
  EXPECT_FLOAT_EQ(nodes.targetMarker->getPosition().y, 865.0f);
  // At 100 % the marker is pulled back inside the bar: 600 - 12 + 3.
  hud.startLevel(6, 100);
  EXPECT_FLOAT_EQ(nodes.targetMarker->getPosition().x, 591.0f);
  for (int i = 0; i < HudPart::kMaxCutIcons; ++i) EXPECT_TRUE(nodes.cutIconsFilled[i]->isVisible()) << i;
}

TEST_F(HudTest, CutIconsOutsideTheRowAreIgnored) {
  // Two cuts light icons 0 and 1, and icon 1 is then put out. The indexes -1 and kMaxCutIcons lie
  // just outside the row on either side and must change nothing.
  hud.startLevel(2, 50);
  hud.setCutIcon(1, false);
  hud.setCutIcon(-1, true);
  hud.setCutIcon(HudPart::kMaxCutIcons, true);
  EXPECT_TRUE(nodes.cutIconsFilled[0]->isVisible());
  EXPECT_FALSE(nodes.cutIconsFilled[1]->isVisible());
}

TEST_F(HudTest, PercentAndCoinsLabels) {
  hud.showPercent(42);
  EXPECT_EQ(nodes.percentageLabel->getString(), "42%");
  hud.showPercent(-3);
  EXPECT_EQ(nodes.percentageLabel->getString(), "0%");
  hud.showCoins(120, "120");
  EXPECT_EQ(nodes.coinsLabel->getString(), "120");
  // The same number is not set again, whatever text comes with it.
  hud.showCoins(120, "stale");
  EXPECT_EQ(nodes.coinsLabel->getString(), "120");
}

TEST_F(HudTest, ProgressFillAndBlinkRunActions) {
  // An odd scale left from before, so the reset has something to undo.
  nodes.progressFill->setScaleX(7.0f);
  hud.resetProgressFill();
  EXPECT_FLOAT_EQ(nodes.progressFill->getScaleX(), 1.0f);
  hud.fillProgress(30);
  EXPECT_EQ(nodes.progressFill->numberOfRunningActions(), 1u);
  hud.fillProgress(20);  // the previous growth is replaced, not stacked
  EXPECT_EQ(nodes.progressFill->numberOfRunningActions(), 1u);
  // Hidden beforehand, to show that a blink makes the bar visible again by itself.
  nodes.progressBar->setVisible(false);
  hud.blinkProgress();
  EXPECT_TRUE(nodes.progressBar->isVisible());
  EXPECT_EQ(nodes.progressBar->numberOfRunningActions(), 1u);
}

TEST_F(HudTest, ButtonsTakeInputOnlyWhileTheirMenuDoes) {
  EXPECT_TRUE(hud.acceptsInput()) << "no menu yet: nothing blocks the back key";
  eng::Menu* menu = eng::Menu::create();
  ASSERT_NE(menu, nullptr);
  hud.menuLayer()->addChild(menu);
  nodes.pauseAndPowerMenu = menu;
  // The nodes are handed over again because the menu was not among those given in SetUp.
  hud.setNodes(nodes);
  menu->setEnabled(true);
  menu->setTouchEnabled(true);
  EXPECT_TRUE(hud.acceptsInput());
  // The two switches are turned off one at a time: either alone is enough to stop input.
  menu->setEnabled(false);
  EXPECT_FALSE(hud.acceptsInput());
  menu->setEnabled(true);
  menu->setTouchEnabled(false);
  EXPECT_FALSE(hud.acceptsInput());
}

}  // namespace
