// The game layer's HUD, tutorial and introduction steps, in the order the layer is
// built. Here they make the containers that the rest of the layer talks to (tags and
// z-orders as the other parts expect them); the HUD's art, the tutorial's hand and
// captions and the introduction texts are added to these containers by the HUD work.
// Everything the layer reads from the HUD (cut icons, progress bar and fill, labels,
// the pause-and-power menu) may be missing; the layer checks before each use.

#include "app/GameEngine.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "framework/ZVLabelFont.h"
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

namespace {

// Tags inside the arrow layer. The pointer keeps one tag so that a restart replaces it
// instead of stacking a second, out-of-step copy on the first.
constexpr int kTagArrowPointer = 1;
constexpr int kTagIntroCaption = 2;

// The captions are dark on the cream panels they sit on: the level font is white with a
// dark outline, so the label colour tints the fill while the outline stays a darker edge.
constexpr eng::Color3B kCaptionColour{92, 48, 30};

struct IntroCaption {
  int level;
  const char* text;
  float widthShare;  // of the introduced body's width
};

constexpr IntroCaption kIntroCaptions[] = {
    {6, "These are neutral boxes,can be helpful if used wisely.", 0.8f},
    {11, "Beware of these boxes, Level fails if they fall off the screen.", 0.75f},
    {16, "You cannot Cut these Boxes.", 0.8f},
    {46, "Bolted Platform", 0.8f},
};

}  // namespace

void HelloWorld::ShowArrowAnimation(const eng::Rect& rect, int) {
  if (arrowLayer == nullptr) return;
  eng::Sprite* arrow =
      eng::Sprite::create(eng::FileUtils::getInstance()->fullPathForFilename("Border/arrow.png"));
  if (arrow == nullptr) {
    eng::logError("HelloWorld: no arrow picture%d", 0);
    return;
  }
  arrowLayer->removeChildByTag(kTagArrowPointer, true);
  arrow->setPosition(rect.getMinX() - 30.0f, rect.getMidY());
  arrowLayer->addChild(arrow, 5, kTagArrowPointer);
  arrow->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::MoveBy::create(1.0f, eng::Vec2(0.0f, 15.0f)),
                             eng::MoveBy::create(1.0f, eng::Vec2(0.0f, -15.0f))})));
}

void HelloWorld::showExtraBodyForIntroduction(const eng::Rect& rect, int property) {
  if (property != 8 || arrowLayer == nullptr || arrowLayer->isVisible()) return;
  const IntroCaption* caption = nullptr;
  for (const IntroCaption& c : kIntroCaptions) {
    if (c.level == loadedLevel) caption = &c;
  }
  if (caption == nullptr) return;
  // Without the font (a broken install) the body is still introduced, just without words.
  ZVFont* font = GameEngine::getinstance()->getFont(2);
  if (font == nullptr) {
    eng::logError("HelloWorld: level font not loaded; no caption on level%d", loadedLevel);
  } else if (ZVLabelFont* label =
                 ZVLabelFont::create(font, caption->text, -1.0f, ZVLabelFont::kAlignCenter)) {
    label->setWidth(rect.size.width * caption->widthShare);
    label->setScale(0.8f);
    label->setColor(kCaptionColour);
    label->setPosition(rect.getMidX(), rect.getMidY());
    arrowLayer->removeChildByTag(kTagIntroCaption, true);
    arrowLayer->addChild(label, 5, kTagIntroCaption);
  }
  arrowLayer->setVisible(true);
}
