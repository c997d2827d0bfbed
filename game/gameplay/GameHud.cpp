#include "gameplay/GameHud.h"

#include <cstdio>

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "framework/ZVLabelFont.h"
#include "gameplay/LevelProgress.h"

namespace {

void showNode(eng::Node* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

}  // namespace

void GameHud::attach(eng::Node& gameLayer) {
  if (eng::Layer* layer = eng::Layer::create()) {
    gameLayer.addChild(layer, 8, kTagHud);
    hudLayer = layer;
  }
  if (eng::Layer* layer = eng::Layer::create()) {
    gameLayer.addChild(layer, 1, kTagHudRight);
    hudRightLayer = layer;
  }
  if (eng::Layer* layer = eng::Layer::create()) {
    gameLayer.addChild(layer, 2, kTagPauseMenu);
    pauseMenuLayer = layer;
  }
}

void GameHud::startLevel(int cuts, int targetPercent) {
  for (int i = 0; i < kMaxCutIcons; ++i) {
    showNode(nodes.cutIconsFilled[i], i < cuts);
    if (nodes.cutIconsFilled[i] != nullptr && nodes.cutIconsEmpty[i] != nullptr) {
      nodes.cutIconsFilled[i]->setPosition(nodes.cutIconsEmpty[i]->getPosition());
    }
  }
  if (nodes.targetMarker != nullptr) {
    const eng::Rect& bar = nodes.progressBarRect;
    float x = bar.getMinX() + static_cast<float>(nodes.barWidth) * targetPercent * 0.01f;
    // A marker at the very end stays inside the bar.
    if (targetPercent >= 100) x = x - nodes.targetMarker->getContentSize().width + 3.0f;
    nodes.targetMarker->setPosition(x, bar.getMidY());
  }
  resetProgressFill();
}

void GameHud::resetProgressFill() {
  if (nodes.progressFill != nullptr) nodes.progressFill->setScaleX(1.0f);
}

void GameHud::setCutIcon(int index, bool filled) {
  if (index < 0 || index >= kMaxCutIcons) return;
  showNode(nodes.cutIconsFilled[index], filled);
}

void GameHud::showPercent(int percent) {
  if (nodes.percentageLabel == nullptr) return;
  const int value = percent < 0 ? 0 : percent;
  // The label is rebuilt only when the number changes.
  if (value == shownPercent) return;
  char text[32];
  std::snprintf(text, sizeof text, "%d%%", value);
  nodes.percentageLabel->setString(text);
  shownPercent = value;
}

void GameHud::fillProgress(int progressValue) {
  if (nodes.progressFill == nullptr || nodes.fillWidth <= 0) return;
  const int scale = pf::progress::fillScaleX(progressValue, nodes.barWidth, nodes.fillWidth);
  nodes.progressFill->stopAllActions();
  nodes.progressFill->runAction(eng::ScaleTo::create(1.0f, static_cast<float>(scale), 1.0f));
}

void GameHud::blinkProgress() {
  if (nodes.progressBar == nullptr) return;
  nodes.progressBar->setVisible(true);
  nodes.progressBar->runAction(eng::Blink::create(1.0f, 4));
}

void GameHud::showCoins(int coins, const std::string& text) {
  if (nodes.coinsLabel == nullptr || coins == shownCoins) return;
  nodes.coinsLabel->setString(text.c_str());
  shownCoins = coins;
}

bool GameHud::acceptsInput() const {
  const eng::Menu* menu = nodes.pauseAndPowerMenu;
  return menu == nullptr || (menu->isEnabled() && menu->isTouchEnabled());
}
