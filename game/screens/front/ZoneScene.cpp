/*
 * Builds three sliding doors from asset frames and leads from them to level selection or back to
 * the main menu. init creates the layers first, then fits them to the window, opens the door
 * belonging to maxPlayedLevel and starts the timer for OpenThemeLevels. A tap goes through
 * onTouchEnded to selectTheme, which restarts that timer and either slides the doors or opens the
 * levels at once. The methods share openDoor, the door last sent open, and themeToOpen, the theme
 * whose levels come next; leaving blocks a second scene change.
 */
#include "screens/front/ZoneScene.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/textures/TextureCache.h"
#include "screens/FitToView.h"
#include "screens/Utils.h"
#include "screens/front/FrontKit.h"
#include "screens/front/LevelScene.h"
#include "screens/front/LogoScene.h"
#include "screens/front/MenuScene.h"
#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "services/ZVInApp.h"
#include "services/ScreenKit.h"

namespace {

// Zone asset frames: the background, the frame over the doors, the doors and the panels
// behind them, by theme 1, 2, 3.
enum { kZoneBackground = 0, kDoorFrame = 1 };
// Indexed by theme - 1, and not in numeric order: theme 2 takes door frame 4 and panel frame 5.
constexpr int kDoorFrames[] = {2, 4, 3};
constexpr int kPanelFrames[] = {6, 5, 7};

// Door tags 1 and 2 equal kHudLayer and kZoneLayer. They do not clash because doors are children
// of zoneLayer, so a door must be looked up there and not on this layer.
int doorTag(int theme) {
  return theme;
}
int panelTag(int theme) {
  return theme * 100;
}
int sparkleTag(int theme) {
  return theme * 1000;
}

}  // namespace

eng::Scene* ZoneScene::scene() {
  eng::Scene* scene = eng::Scene::create();
  ZoneScene* layer = ZoneScene::create();
  if (scene == nullptr || layer == nullptr) return nullptr;
  scene->addChild(layer);
  return scene;
}

ZoneScene* ZoneScene::create() {
  auto* layer = new ZoneScene();
  return eng::autoreleased(layer, layer->init());
}

bool ZoneScene::init() {
  if (!eng::Layer::init()) return false;
  ZVInApp::getinstance()->LoadUserDefaults();
  GameEngine::getinstance()->setCurrentScene(STATE_ZONESCENE);
  front::applySideFill(0);
  mainMenuAsset = kit::loadAsset(kit::kMainMenuAsset);
  hudAsset = kit::loadAsset(kit::kHudAsset);
  zoneAsset = kit::loadAsset(kit::kZoneAsset);
  CreateHud();
  CreateZones();
  CreateSparkles();
  // Reads the zone layer and the sparkles, so it has to follow the calls that create them.
  FitToWindow();

  ready = true;
  // Dividing by 100 gives the door number, so 200 means door 2. OpenThemeLevels multiplies by 100
  // again for LevelScene.
  const int theme = Utils::GetThemeOfLevelNo(LogoScene::maxPlayedLevel) / 100;
  eng::log("screens: zone selection opens the door of theme %d", theme);
  openDoorOf(theme);
  scheduleOnce(&ZoneScene::OpenThemeLevels, kAutoOpenSeconds);
  setTouchMode(eng::TouchMode::OneByOne);
  setTouchPriority(0);
  setTouchEnabled(true);
  scheduleUpdate();
  return true;
}

ZoneScene::~ZoneScene() {
  kit::deleteAsset(mainMenuAsset);
  kit::deleteAsset(hudAsset);
  // The assets go before the textures are dropped, so that textures only they were using count as
  // unused.
  kit::deleteAsset(zoneAsset);
  kit::dropUnusedTextures();
}

void ZoneScene::CreateHud() {
  eng::Layer* hud = eng::Layer::create();
  addChild(hud, 8, kHudLayer);
  coinsLabel = front::addCoinCounter(hud, hudAsset.get(), 0);
  if (eng::Node* back = front::makeBackButton(mainMenuAsset.get(), [this] { BackCallback(); }))
    hud->addChild(back, 6);
}

void ZoneScene::CreateZones() {
  zoneLayer = eng::Layer::create();
  addChild(zoneLayer, 2, kZoneLayer);
  const eng::Vec2 centre = front::anchors().centre;
  // A frame the asset does not have is simply left out, which is why later lookups by tag test for
  // null.
  auto place = [&](int frame, int z, int tag, bool visible) {
    if (eng::Node* node = kit::takeFrame(zoneAsset, frame)) {
      node->setPosition(centre);
      node->setVisible(visible);
      zoneLayer->addChild(node, z, tag);
    }
  };
  // The backdrop fills the window; only the doors shrink to a narrow one.
  if (eng::Node* backdrop = kit::takeFrame(zoneAsset, kZoneBackground)) {
    backdrop->setPosition(centre);
    addChild(backdrop, 1);
  }
  // Within zoneLayer the panels lie at 0, the surrounding frame at 1 and the doors at 2, so a
  // closed door covers its panel. The panels stay hidden until doorOpened shows them.
  for (int theme = 1; theme <= 3; ++theme) place(kPanelFrames[theme - 1], 0, panelTag(theme), false);
  for (int theme = 1; theme <= 3; ++theme) place(kDoorFrames[theme - 1], 2, doorTag(theme), true);
  place(kDoorFrame, 1, -1, true);
}

void ZoneScene::CreateSparkles() {
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(
      eng::FileUtils::getInstance()->fullPathForFilename("stars.png"));
  for (int theme = 1; theme <= 3; ++theme) {
    eng::ParticleSystemQuad* p = eng::ParticleSystemQuad::create(150);
    if (p == nullptr) continue;
    p->setDuration(-1.0f);
    p->setLife(2.0f);
    p->setLifeVar(0.0f);
    p->setStartSize(25.0f);
    p->setStartSizeVar(0.0f);
    p->setEndSize(10.0f);
    p->setEndSizeVar(10.0f);
    p->setAngle(0.0f);
    p->setAngleVar(360.0f);
    p->setStartSpinVar(45.0f);
    p->setGravity({0.0f, -100.0f});
    // Only a first position; FitToWindow moves the emitter to the top of its door.
    p->setPosition(win.width * 0.5f, win.height * 0.5f);
    p->setStartColor({0.62f, 1.0f, 0.0f, 0.25f});
    p->setStartColorVar({1.0f, 1.0f, 1.0f, 0.1f});
    p->setEndColor({0.91f, 1.0f, 0.91f, 0.1f});
    p->setEndColorVar({0.78f, 0.86f, 0.94f, 0.1f});
    p->setBlendAdditive(true);
    p->setOpacityModifyRGB(true);
    if (texture != nullptr) p->setTexture(texture);
    // 75 particles a second living 2 seconds each keep the full 150 in the air.
    p->setEmissionRate(150.0f / 2.0f);
    p->setVisible(false);
    addChild(p, 5, sparkleTag(theme));
  }
}

void ZoneScene::onViewResized() {
  FitToWindow();
}

void ZoneScene::FitToWindow() {
  // The doors and the THEMES sign are drawn in full-design pictures whose art stops a rim
  // short of the sides: a narrow window shrinks the layer that holds them to show that span,
  // and the sparkles follow the doors' tops.
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  const float scale = fit::layerToVisibleWidth(zoneLayer, win.width - 2.0f * front::kArtRim);
  for (int theme = 1; theme <= 3; ++theme) {
    auto* p = dynamic_cast<eng::ParticleSystemQuad*>(getChildByTag(sparkleTag(theme)));
    if (p == nullptr) continue;
    float top = win.height * 0.5f;
    if (eng::Node* d = zoneLayer->getChildByTag(doorTag(theme))) {
      const eng::Rect box = d->getBoundingBox();
      // Only the y is used, so a door that has slid sideways gives the same height as a closed
      // one. The conversion takes in the layer's shrinking.
      top = zoneLayer->convertToWorldSpace({box.getMidX(), box.getMaxY()}).y;
    }
    p->setPosition(win.width * 0.5f, top);
    p->setPosVar({win.width * 0.5f * scale, 0.0f});
  }
}

void ZoneScene::showSparkleOf(int theme) {
  for (int t = 1; t <= 3; ++t)
    if (eng::Node* p = getChildByTag(sparkleTag(t))) p->setVisible(t == theme);
}

// Used for the first door, when no other one is open. Here themeToOpen is set at once, whereas a
// tap on another door sets it only when the slide ends.
void ZoneScene::openDoorOf(int theme) {
  if (theme < 1 || theme > 3) theme = 1;
  doorOpen = true;
  openDoor = theme;
  themeToOpen = theme;
  if (eng::Node* door = zoneLayer->getChildByTag(doorTag(theme))) {
    door->runAction(
        eng::Sequence::create({eng::MoveBy::create(kDoorSeconds, {-door->getContentSize().width, 0.0f}),
                               eng::CallFunc::create([this, theme] { doorOpened(theme); })}));
  }
  MediaPlayer::playSoundEffect(MediaPlayer::kDoorSlide);
  showSparkleOf(theme);
}

// Runs as the last step of a door's slide, so a slide stopped halfway neither shows its panel nor
// changes themeToOpen.
void ZoneScene::doorOpened(int theme) {
  if (eng::Node* panel = zoneLayer->getChildByTag(panelTag(theme))) panel->setVisible(true);
  themeToOpen = theme;
}

void ZoneScene::onEnterTransitionDidFinish() {
  eng::Layer::onEnterTransitionDidFinish();
  // The back key is enabled only after the transition in has ended, so it cannot start another
  // scene change during it.
  setKeypadEnabled(true);
}

void ZoneScene::update(float) {
  front::refreshCoins(coinsLabel);
}

bool ZoneScene::onTouchBegan(eng::Touch*) {
  return true;
}

void ZoneScene::onTouchEnded(eng::Touch* touch) {
  if (!ready || leaving) return;
  // The tap is taken into the layer's own space, so the test also holds when the layer is shrunk.
  const eng::Vec2 p = zoneLayer->convertToNodeSpace(touch->getLocation());
  for (int theme : {3, 2, 1}) {
    eng::Node* panel = zoneLayer->getChildByTag(panelTag(theme));
    // Visibility is not tested: the hidden panel of a closed door still marks the area where a tap
    // chooses it. Where panels overlap, the higher theme wins.
    if (panel != nullptr && panel->getBoundingBox().containsPoint(p)) {
      selectTheme(theme);
      return;
    }
  }
}

void ZoneScene::selectTheme(int theme) {
  if (theme < 1 || theme > 3 || leaving) return;
  unschedule(&ZoneScene::OpenThemeLevels);
  // The wait starts anew at 2 seconds. A slide takes 0.75, so doorOpened has set themeToOpen well
  // before the timer fires.
  scheduleOnce(&ZoneScene::OpenThemeLevels, kAutoOpenSeconds);
  showSparkleOf(theme);
  if (doorOpen && theme == openDoor) {
    themeToOpen = theme;
    OpenThemeLevels(0.0f);
    return;
  }
  MediaPlayer::playSoundEffect(MediaPlayer::kDoorSlide);
  if (doorOpen) {
    if (eng::Node* panel = zoneLayer->getChildByTag(panelTag(openDoor))) panel->setVisible(false);
    if (eng::Node* door = zoneLayer->getChildByTag(doorTag(openDoor))) {
      // Also drops the pending doorOpened of a door still opening; it would show the panel again
      // and set themeToOpen back to the old theme.
      door->stopAllActions();
      door->runAction(eng::MoveBy::create(kDoorSeconds, {door->getContentSize().width, 0.0f}));
    }
  }
  // A door still sliding back from an earlier tap is put straight before it moves again.
  if (eng::Node* door = zoneLayer->getChildByTag(doorTag(theme))) {
    door->stopAllActions();
    // MoveBy is relative: a door starting 50 units away from its closed place would also end 50
    // units away from its open one.
    door->setPosition(front::anchors().centre);
    door->runAction(
        eng::Sequence::create({eng::MoveBy::create(kDoorSeconds, {-door->getContentSize().width, 0.0f}),
                               eng::CallFunc::create([this, theme] { doorOpened(theme); })}));
  }
  doorOpen = true;
  openDoor = theme;
}

void ZoneScene::OpenThemeLevels(float) {
  if (leaving) return;
  eng::Scene* levels = nullptr;
  // LevelScene::scene() takes no arguments, so the theme has to be set before it is called.
  LevelScene::setThemeData(themeToOpen * 100, 0);
  levels = LevelScene::scene();
  if (levels == nullptr) {
    eng::logError("ZoneScene: level selection cannot be built; the zones stay");
    return;
  }
  // Set only once the new scene exists; until then a failure leaves the timers, the back key and
  // the taps working.
  leaving = true;
  unscheduleAllSelectors();
  GameEngine::getinstance()->setCurrentScene(STATE_LEVELSCENE);
  setKeypadEnabled(false);
  eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(front::kFadeSeconds, levels));
}

void ZoneScene::BackCallback() {
  // The on-screen button and the back key both end here. The test lets only one of them start the
  // change, and none once level selection is on its way.
  if (GameEngine::getinstance()->getCurrentScene() != STATE_ZONESCENE || leaving) return;
  unscheduleAllSelectors();
  setKeypadEnabled(false);
  MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
  eng::Scene* menu = MenuScene::scene();
  if (menu == nullptr) return;
  leaving = true;
  eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(front::kFadeSeconds, menu));
}

void ZoneScene::keyBackClicked() {
  BackCallback();
}
