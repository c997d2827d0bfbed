// The game layer's parts in the order the layer is built: the assets, the HUD part,
// the board's layers and markers, the overlays from the registry, and the
// introductions of special boxes. The tutorial's hand and captions are added by the
// HUD work.

#include "engine/actions/ActionInstant.h"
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
#include "services/PowerUps.h"
#include "gameplay/GameHud.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/TouchTrailLayer.h"
#include "geometry/PolygonSprite.h"
#include "services/ScreenKit.h"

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

namespace {

std::unique_ptr<zvhAsset> loadMenuAsset(const char* path) {
  return loadAssetOrLog("HelloWorld", kit::kGroup, path);
}

}  // namespace

void HelloWorld::LoadAsset() {
  hudAsset = loadMenuAsset(kit::kHudAsset);
  resultScreenAsset = loadMenuAsset(kit::kResultAsset);
  zoneBackgroundAsset = loadMenuAsset(kit::kThemeBackgroundAsset);
}

void HelloWorld::PrefetchAssets() {
  for (const char* path : {kit::kHudAsset, kit::kResultAsset, kit::kThemeBackgroundAsset}) {
    zvhResourceManager::getInstance()->PrefetchZVHAssetPictures(kit::kGroup, path);
  }
}

void HelloWorld::unloadHudAssets() {
  deleteAsset(hudAsset);
  deleteAsset(resultScreenAsset);
  deleteAsset(zoneBackgroundAsset);
}

// The theme's picture: frame 0, 1 or 2 of the zone background asset, at the window centre.
void HelloWorld::addThemeBackground(eng::Node* layer) {
  if (zoneBackgroundAsset == nullptr) return;
  const int index = inPlay().theme == pf::Theme::Love ? 2 : inPlay().theme == pf::Theme::Friendship ? 1 : 0;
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
  if (!hud) {
    GameHud::Art art;
    art.hudAsset = hudAsset.get();
    art.resultScreenAsset = resultScreenAsset.get();
    art.visibleRect = visibleRect;
    art.windowCentre = windowCentre;
    art.onPause = [this] { PauseCallback(nullptr); };
    art.onPower = [this] { PowerUpcallback(nullptr); };
    hud = std::make_unique<GameHud>(std::move(art));
  }
  hud->attach(*this);
}

void HelloWorld::LoadLevelDataAsPerTheme(eng::Node* layer) {
  const char* border = "Border/BirthdayBorder.png";
  if (inPlay().theme == pf::Theme::Friendship) border = "Border/FriendshipBorder.png";
  if (inPlay().theme == pf::Theme::Love) border = "Border/LoveBorder.png";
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

  if (boardLayer != nullptr) markers.create(*boardLayer);

  trailLayer = TouchTrailLayer::create();
  if (trailLayer != nullptr) boardLayer->addChild(trailLayer, 8, kTagTrailLayer);
  resumeWorld();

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
  inPlay().panel = attachPart(this, gameLayerParts().powerUpPanel, 7, kTagPowerUpPanel);
}

void HelloWorld::createInstructionLayer() {
  instructionLayer = attachPart(this, gameLayerParts().instructionLayer, 5, eng::kNodeTagInvalid);
}

void HelloWorld::CreateHintLayer() {
  hintLayer = attachPart(this, gameLayerParts().hintReplay, 1, eng::kNodeTagInvalid);
}

void HelloWorld::CheckForAddingPowerUP() {
  if (inPlay().panel == nullptr) return;
  for (const pf::PowerUpInfo& p : pf::kPowerUps) {
    inPlay().panel->CheckForPowerUpEnabled(p.type, loadedLevel >= p.firstLevel, loadedLevel);
  }
}

void HelloWorld::CreateArrowLayer() {
  eng::Layer* layer = eng::Layer::create();
  if (layer == nullptr || boardLayer == nullptr) return;
  layer->setVisible(false);
  boardLayer->addChild(layer, 5, kTagArrowLayer);
  arrowLayer = layer;
}

// --- first-level tutorial ------------------------------------------------------------------

namespace {

constexpr int kFrameTutorialHand = 46;

}  // namespace

void HelloWorld::createFirstLevelInstructionLayer() {
  if (loadedLevel != 1) return;
  if (markers.plain().start != nullptr) markers.plain().start->setVisible(true);
  if (markers.plain().end != nullptr) markers.plain().end->setVisible(true);
  inPlay().tutorialRunning = true;
  tutorial.start();
  LevelFirstTutorialLayer(0.0f);
}

// The overlay of the tutorial's current step, in place of the previous one.
void HelloWorld::LevelFirstTutorialLayer(float) {
  removeChildByTag(kTagTutorialOverlay, true);
  eng::Layer* overlay = eng::Layer::create();
  if (overlay == nullptr) return;
  addChild(overlay, 6, kTagTutorialOverlay);
  if (!firstLevelRect) return;
  const eng::Rect& r = *firstLevelRect;

  switch (tutorial.step()) {
    case pf::TutorialStep::DemonstrateSwipe: {
      // The hand and the end marker sweep diagonally across the first box, over and over;
      // the strip follows the two markers (see draw), so the swipe itself is shown.
      const eng::Vec2 a(r.getMinX() - 50.0f, r.getMaxY() + 50.0f);
      const eng::Vec2 b(r.getMaxX() + 50.0f, r.getMinY() - 50.0f);
      const eng::Vec2 move(b.x - a.x - 40.0f, b.y - a.y);
      const eng::Vec2 markerStart(a.x + 20.0f, a.y);
      zvhFrame* frame =
          resultScreenAsset != nullptr ? resultScreenAsset->getZVHFrame(kFrameTutorialHand) : nullptr;
      if (eng::Node* hand = frame != nullptr ? frame->getClonedNode(false) : nullptr) {
        const eng::Size size = hand->getContentSize();
        const eng::Vec2 handStart(r.getMinX() + size.width * 0.5f - 50.0f + 20.0f,
                                  r.getMaxY() - size.height * 0.5f + 50.0f);
        hand->setPosition(handStart);
        overlay->addChild(hand, 2);
        hand->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::MoveBy::create(3.0f, move), eng::DelayTime::create(1.0f),
                                   eng::Place::create(handStart), eng::CallFunc::create([] {})})));
      }
      if (markers.plain().start != nullptr) markers.plain().start->setPosition(markerStart);
      if (markers.plain().end != nullptr) {
        markers.plain().end->stopAllActions();
        markers.plain().end->setPosition(markerStart);
        markers.plain().end->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::Place::create(markerStart), eng::MoveBy::create(3.0f, move), eng::DelayTime::create(1.0f),
             eng::Place::create(markerStart), eng::CallFunc::create([] {})})));
      }
      if (markers.plain().strip != nullptr) markers.plain().strip->setVisible(true);
      break;
    }
    case pf::TutorialStep::ExplainCuts:
      // The world waits while the cut counter is explained.
      pauseWorld();
      if (hud) hud->addCutsExplanation(*overlay);
      break;
    case pf::TutorialStep::ExplainTarget:
      if (hud) hud->addTargetExplanation(*overlay);
      break;
    case pf::TutorialStep::Off:
      break;
  }
}

void HelloWorld::showTutorialLastStage() {
  LevelFirstTutorialLayer(0.0f);
}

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
  if (property != pf::Property::IntroducedObstacle || arrowLayer == nullptr || arrowLayer->isVisible())
    return;
  const IntroCaption* caption = nullptr;
  for (const IntroCaption& c : kIntroCaptions) {
    if (c.level == loadedLevel) caption = &c;
  }
  if (caption == nullptr) return;
  // Without the font (a broken install) the body is still introduced, just without words.
  ZVFont* font = kit::font(kit::Font::Level);
  if (font == nullptr) {
    // Once per run: a tool that rebuilds the level many times would repeat it each time.
    static bool told = false;
    if (!told) eng::logError("HelloWorld: level font not loaded; no captions on level %d", loadedLevel);
    told = true;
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
