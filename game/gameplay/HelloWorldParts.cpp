// The game layer's parts in the order the layer is built: the assets, the HUD part,
// the board's layers and markers, the overlays from the registry, and the
// introductions of special boxes. The tutorial's hand and captions are added by the
// HUD work.

#include "services/GameEngine.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "framework/ZVLabelFont.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhResourceManager.h"
#include "engine/textures/TextureCache.h"
#include "formats/Codes.h"
#include "gameplay/GameHud.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/TouchTrailLayer.h"
#include "geometry/PolygonSprite.h"

namespace {

eng::Sprite* createSprite(const char* file) {
  return eng::Sprite::create(eng::FileUtils::getInstance()->fullPathForFilename(file));
}

// Retains `sprite` as one of the shared border pictures, dropping the previous one.
void replaceShared(eng::Sprite*& slot, eng::Sprite* sprite) {
  if (sprite != nullptr) sprite->retain();
  if (slot != nullptr) slot->release();
  slot = sprite;
}

template <class T>
T* attachPart(HelloWorld* layer, const std::function<T*(HelloWorld*)>& factory, int z, int tag) {
  if (!factory) return nullptr;
  T* part = factory(layer);
  if (part == nullptr) return nullptr;
  part->setVisible(false);
  layer->addChild(part, z, tag);
  return part;
}

}  // namespace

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
  zoneBackgroundAsset.reset();
}

// The theme's picture: frame 0, 1 or 2 of the zone background asset, at the window centre.
void HelloWorld::addThemeBackground(eng::Node* layer) {
  if (zoneBackgroundAsset == nullptr) return;
  const int index = themeCode == pf::Theme::Love ? 2 : themeCode == pf::Theme::Friendship ? 1 : 0;
  zvhFrame* frame = zoneBackgroundAsset->getZVHFrame(index);
  if (frame == nullptr || frame->getNode() == nullptr) return;
  eng::Node* node = frame->getNode();
  node->removeFromParent();
  node->setPosition(windowCentre);
  layer->addChild(node, -5);
}

static_assert(GameHud::kTagHud == HelloWorld::kTagHud && GameHud::kTagHudRight == HelloWorld::kTagHudRight &&
                  GameHud::kTagPauseMenu == HelloWorld::kTagPauseMenu,
              "the HUD's layers keep the tags the other parts look them up by");

// The HUD part from the registry, or the layer's own.
void HelloWorld::CreateHUDLayer() {
  if (gameLayerParts().hud) hud = gameLayerParts().hud(this);
  if (!hud) hud = std::make_unique<GameHud>();
  hud->attach(*this);
}

void HelloWorld::LoadLevelDataAsPerTheme(eng::Node* layer) {
  const char* border = "Border/BirthdayBorder.png";
  if (themeCode == pf::Theme::Friendship) border = "Border/FriendshipBorder.png";
  if (themeCode == pf::Theme::Love) border = "Border/LoveBorder.png";
  replaceShared(gLineSpriteGreen, createSprite(border));
  if (layer != nullptr) addThemeBackground(layer);
  replaceShared(gLineSpriteNeytral, createSprite("Border/NeutralBorder.png"));
  replaceShared(gLineSpriteRisky, createSprite("Border/RiskyBorder.png"));
  replaceShared(gLineSpriteSolid, createSprite("Border/strip5.png"));
}

void HelloWorld::CreateGameLayer() {
  boardLayer = eng::Layer::create();
  backgroundLayer = eng::Layer::create();
  LoadLevelDataAsPerTheme(backgroundLayer);

  cutStartMarker = createSprite("Border/POINT.png");
  cutEndMarker = createSprite("Border/POINT.png");
  cutStrip = createSprite("Border/Strip.png");
  powerStartMarker = createSprite("Border/PowerPoint.png");
  powerEndMarker = createSprite("Border/PowerPoint.png");
  powerStrip = createSprite("Border/PowerStrip.png");
  for (eng::Sprite* marker : {cutStartMarker, cutEndMarker, powerStartMarker, powerEndMarker}) {
    if (marker == nullptr) continue;
    marker->setVisible(false);
    boardLayer->addChild(marker, 5);
  }
  for (eng::Sprite* strip : {cutStrip, powerStrip}) {
    if (strip == nullptr) continue;
    strip->setVisible(false);
    boardLayer->addChild(strip, 4);
  }

  trailLayer = TouchTrailLayer::create();
  if (trailLayer != nullptr) boardLayer->addChild(trailLayer, 8, kTagTrailLayer);
  timeStep = kFrameStep;

  addChild(backgroundLayer, -2, kTagBackground);
  addChild(boardLayer, 0, kTagBoard);
}

void HelloWorld::CreatePauseLayer() {
  pauseLayer = attachPart(this, gameLayerParts().pauseOverlay, 7, kTagPauseOverlay);
}

void HelloWorld::CreateLevelCompleteLayer() {
  levelCompleteLayer = attachPart(this, gameLayerParts().levelComplete, 7, kTagLevelComplete);
}

void HelloWorld::CreateLevelFailedLayer() {
  levelFailedLayer = attachPart(this, gameLayerParts().levelFailed, 7, kTagLevelFailed);
}

void HelloWorld::CreateAdScreenLayer() {
  videoLayer = attachPart(this, gameLayerParts().videoLayer, 15, eng::kNodeTagInvalid);
}

void HelloWorld::CreateRateUsLayer() {
  rateUsLayer = attachPart(this, gameLayerParts().rateUsPopup, 10, eng::kNodeTagInvalid);
}

void HelloWorld::createPowerUpLayer() {
  pPowerUplayer = attachPart(this, gameLayerParts().powerUpPanel, 7, kTagPowerUpPanel);
}

void HelloWorld::createInstructionLayer() {
  instructionLayer = attachPart(this, gameLayerParts().instructionLayer, 5, eng::kNodeTagInvalid);
}

void HelloWorld::CreateHintLayer() {
  hintLayer = attachPart(this, gameLayerParts().hintReplay, 1, eng::kNodeTagInvalid);
}

void HelloWorld::CheckForAddingPowerUP() {
  if (pPowerUplayer == nullptr) return;
  pPowerUplayer->CheckForPowerUpEnabled(pf::code(pf::PowerUp::Hint), loadedLevel > 2, loadedLevel);
  pPowerUplayer->CheckForPowerUpEnabled(pf::code(pf::PowerUp::ExtraCut), loadedLevel > 3, loadedLevel);
  pPowerUplayer->CheckForPowerUpEnabled(pf::code(pf::PowerUp::PowerCut), loadedLevel > 6, loadedLevel);
}

void HelloWorld::CreateArrowLayer() {
  eng::Layer* layer = eng::Layer::create();
  if (layer == nullptr || boardLayer == nullptr) return;
  layer->setVisible(false);
  boardLayer->addChild(layer, 5, kTagArrowLayer);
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
    eng::logError("HelloWorld: no arrow picture; level %d shows no pointer", loadedLevel);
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
  if (property != pf::Property::IntroducedObstacle || arrowLayer == nullptr || arrowLayer->isVisible()) return;
  const IntroCaption* caption = nullptr;
  for (const IntroCaption& c : kIntroCaptions) {
    if (c.level == loadedLevel) caption = &c;
  }
  if (caption == nullptr) return;
  // Without the font (a broken install) the body is still introduced, just without words.
  ZVFont* font = GameEngine::getinstance()->getFont(2);
  if (font == nullptr) {
    eng::logError("HelloWorld: level font not loaded; no caption on level %d", loadedLevel);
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
