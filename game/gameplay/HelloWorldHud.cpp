// The game layer's HUD, tutorial and introduction steps, in the order the layer is
// built. Here they make the containers that the rest of the layer talks to (tags and
// z-orders as the other parts expect them); the HUD's art, the tutorial's hand and
// captions and the introduction texts are added to these containers by the HUD work.
// Everything the layer reads from the HUD (cut icons, progress bar and fill, labels,
// the pause-and-power menu) may be missing; the layer checks before each use.

#include "engine/scene/Layer.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhResourceManager.h"
#include "gameplay/HelloWorld.h"

void HelloWorld::LoadAsset() {
  zoneBackgroundAsset =
      zvhResourceManager::getInstance()->LoadZVHAsset("Menu_HD", "/Sprites/Background/BG_theme/ZVBG_theme");
}

void HelloWorld::unloadHudAssets() {
  if (zoneBackgroundAsset == nullptr) return;
  // The frames' nodes go with the asset: take them off the stage first.
  for (int i = 0; i < zoneBackgroundAsset->getFrameCount(); ++i) {
    zvhFrame* frame = zoneBackgroundAsset->getZVHFrame(i);
    if (frame != nullptr && frame->getNode() != nullptr) frame->getNode()->removeFromParent();
  }
  delete zoneBackgroundAsset;
  zoneBackgroundAsset = nullptr;
}

// The theme's picture: frame 0, 1 or 2 of the zone background asset, at the window centre.
void HelloWorld::addThemeBackground(eng::Node* layer) {
  if (zoneBackgroundAsset == nullptr) return;
  zvhFrame* frame = zoneBackgroundAsset->getZVHFrame(themeCode == 300 ? 2 : themeCode == 200 ? 1 : 0);
  if (frame == nullptr || frame->getNode() == nullptr) return;
  eng::Node* node = frame->getNode();
  node->removeFromParent();
  node->setPosition(windowCentre);
  layer->addChild(node, -5);
}

void HelloWorld::CreateHUDLayer() {
  eng::Layer* layer = eng::Layer::create();
  if (layer == nullptr) return;
  addChild(layer, 8, kTagHud);
  hudLayer = layer;
}

void HelloWorld::CreateHUDRightLayer() {
  eng::Layer* layer = eng::Layer::create();
  if (layer == nullptr) return;
  addChild(layer, 1, kTagHudRight);
  hudRightLayer = layer;
}

void HelloWorld::CreatePauseandPowerMenuLayer() {
  eng::Layer* layer = eng::Layer::create();
  if (layer == nullptr) return;
  addChild(layer, 2, kTagPauseMenu);
}

void HelloWorld::CreateArrowLayer() {
  eng::Layer* layer = eng::Layer::create();
  if (layer == nullptr || board == nullptr) return;
  layer->setVisible(false);
  board->addChild(layer, 5, kTagArrowLayer);
  arrowLayer = layer;
}

void HelloWorld::createFirstLevelInstructionLayer() {}

void HelloWorld::LevelFirstTutorialLayer(float) {}

void HelloWorld::showTutorialLastStage() {}

void HelloWorld::ShowArrowAnimation(const eng::Rect&, int) {}

void HelloWorld::showExtraBodyForIntroduction(const eng::Rect&, int) {}
