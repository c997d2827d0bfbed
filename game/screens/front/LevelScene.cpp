/*
 * Shows the levels of one theme on two boards and starts the one that is tapped. The theme is
 * static and must be set before the scene is created, because init picks pictures, level numbers
 * and star keys from it. Touches are turned into a slot index by slotAt, and the slot into a level
 * number that decides whether the level is unlocked and which one starts. The level, lock and
 * ribbon layers are scaled together, while the HUD stays outside that scaling. Once a transition
 * begins, the leaving flag blocks further starts and exits.
 */
#include "screens/front/LevelScene.h"

#include <string>

#include "bridge/AdLayer.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "framework/ZVLabelFont.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/LevelProgress.h"
#include "screens/FitToView.h"
#include "screens/front/FrontKit.h"
#include "screens/front/LogoScene.h"
#include "screens/front/ZoneScene.h"
#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "services/ZVInApp.h"
#include "services/ScreenKit.h"
#include "services/StoreKeys.h"

// Shared by all instances and kept between visits, so a new scene opens on the theme chosen last.
int LevelScene::currentTheme = 100;
// Read again from the logo scene's record at each init; it decides only which lock panels remain.
int LevelScene::maxPlayedLevel = 0;

namespace {
// The box picture of each theme; the six theme pictures start at 6, 12, 18.
int boxFrameOf(int theme) {
  return theme / 100;
}
int firstThemePicture(int theme) {
  return 6 + (theme / 100 - 1) * 6;
}
}  // namespace

// Returns null when the scene or its layer cannot be made, so test the result before replacing the
// running scene.
eng::Scene* LevelScene::scene() {
  eng::Scene* scene = eng::Scene::create();
  LevelScene* layer = LevelScene::create();
  if (scene == nullptr || layer == nullptr) return nullptr;
  scene->addChild(layer);
  return scene;
}

LevelScene* LevelScene::create() {
  auto* layer = new LevelScene();
  return eng::autoreleased(layer, layer->init());
}

// Unknown codes fall back to 100, since the frame and level arithmetic below holds only for the
// three themes. The second argument is ignored. A scene already built does not change its
// pictures.
void LevelScene::setThemeData(int themeCode, int) {
  if (themeCode != 100 && themeCode != 200 && themeCode != 300) {
    eng::logError("LevelScene: theme %d does not exist; showing theme 100", themeCode);
    themeCode = 100;
  }
  currentTheme = themeCode;
}

// Looks in the store at each call, by the level's number across all themes.
bool LevelScene::IsLevelUnlocked(int level) {
  return eng::UserDefault::getInstance()->getBoolForKey(
      pf::keys::numbered(pf::keys::kUnlockedLevel, level).c_str());
}

// Slots count from 0. Slot 4 of theme 200 is 4 + 1 + 60 - 30 = level 35.
int LevelScene::getLevelNumberOfCurrentTheme(int slot) {
  return slot + 1 + (currentTheme / 100) * 30 - 30;
}

// Any stored value outside 1 to 3 shows the picture without stars.
int LevelScene::starsFrameFor(int stars) {
  switch (stars) {
    case 1:
      return kStarsOne;
    case 2:
      return kStarsTwo;
    case 3:
      return kStarsThree;
    default:
      return kStarsNone;
  }
}

bool LevelScene::init() {
  if (!eng::Layer::init()) return false;
  AdLayer::setCurrentLevel(0);
  // Must precede CreateLockLayer, which compares it with the theme's level range.
  maxPlayedLevel = LogoScene::getMaxUnlockedLevel();
  GameEngine::getinstance()->setCurrentScene(STATE_LEVELSCENE);
  front::applySideFill(currentTheme);
  // The assets are loaded before the Create calls, which take their pictures from them.
  mainMenuAsset = kit::loadAsset(kit::kMainMenuAsset);
  hudAsset = kit::loadAsset(kit::kHudAsset);
  boardAsset = kit::loadAsset(kit::kLevelBoardAsset);
  CreateLockLayer();
  CreateLevelLayer();
  CreateHud();
  // Comes after the layers exist, so that the first frame already fits a narrow window.
  FitToWindow();
  eng::log("screens: level selection of theme %d, highest unlocked level %d", currentTheme, maxPlayedLevel);
  setTouchMode(eng::TouchMode::OneByOne);
  setTouchPriority(0);
  setTouchEnabled(true);
  scheduleUpdate();
  return true;
}

// The assets go first, so that textures held only by them are no longer in use when the unused
// ones are dropped.
LevelScene::~LevelScene() {
  kit::deleteAsset(mainMenuAsset);
  kit::deleteAsset(hudAsset);
  kit::deleteAsset(boardAsset);
  kit::dropUnusedTextures();
}

void LevelScene::CreateLockLayer() {
  lockLayer = eng::Layer::create();
  addChild(lockLayer, 1, kLockLayer);
  const eng::Vec2 centre = front::anchors().centre;
  // Number of levels before this theme: 0, 30 or 60.
  const int themeStart = (currentTheme / 100 - 1) * 30;
  topPanel = kit::takeFrame(boardAsset, kTopLockPanel);
  if (topPanel != nullptr) {
    topPanel->setPosition(centre);
    lockLayer->addChild(topPanel, 0);
  }
  bottomPanel = kit::takeFrame(boardAsset, kBottomLockPanel);
  if (bottomPanel != nullptr) {
    bottomPanel->setPosition(centre);
    lockLayer->addChild(bottomPanel, 0);
  }
  // One level reached in this theme opens the first board. For theme 200, a highest level of 30
  // keeps both panels, and 31 removes the top one.
  if (maxPlayedLevel > themeStart && topPanel != nullptr) {
    topPanel->removeFromParent();
    topPanel = nullptr;
  }
  // Past the first 15 levels the second board is open too, so the whole layer is hidden: for theme
  // 200 from level 46 on. bottomPanel stays set, which is why the panel queries also look at the
  // layer's visibility.
  if (maxPlayedLevel > themeStart + 15) {
    lockLayer->setVisible(false);
    if (topPanel != nullptr) topPanel->removeFromParent();
    topPanel = nullptr;
  }
}

// Pictures used once are obtained with takeFrame; those repeated for the slots, such as the box,
// lock and stars, are cloned. A missing picture is skipped and its array entry stays unset, so
// later code tests for null.
void LevelScene::CreateLevelLayer() {
  levelLayer = eng::Layer::create();
  addChild(levelLayer, 0, kLevelLayer);
  const eng::Vec2 centre = front::anchors().centre;
  // The backdrop fills the window; only the boards shrink to a narrow one.
  if (eng::Node* background = kit::takeFrame(boardAsset, kBoardBackground)) {
    // A child of the scene's layer, not of levelLayer, so FitToWindow never shrinks it.
    background->setPosition(centre);
    addChild(background, -1);
  }
  ribbonLayer = eng::Layer::create();
  addChild(ribbonLayer, 2);
  for (int i = 0; i < 6; ++i) {
    if (eng::Node* picture = kit::takeFrame(boardAsset, firstThemePicture(currentTheme) + i)) {
      picture->setPosition(centre);
      // The zone ribbons sit on their boards' top edges: over a locked board's veil, not
      // half under it.
      const bool ribbon = i == kFirstRibbon || i == kFirstRibbon + 1;
      if (ribbon) {
        ribbonLayer->addChild(picture, 0);
        ribbons[i - kFirstRibbon] = picture;
      } else {
        levelLayer->addChild(picture, 0);
      }
    }
  }
  eng::UserDefault* store = eng::UserDefault::getInstance();
  for (int n = 0; n < kSlots; ++n) {
    const int level = getLevelNumberOfCurrentTheme(n);
    // Decided per level from the store, not from maxPlayedLevel.
    const bool unlocked = IsLevelUnlocked(level);
    eng::Node* button = kit::takeFrame(boardAsset, kFirstButton + n);
    if (button == nullptr) continue;
    // All buttons are placed at the same point, the centre. The bounding box tells where a button
    // really lies, and its middle serves to place the slot's box, lock, stars and number.
    button->setPosition(centre);
    levelLayer->addChild(button, 0);
    buttons[n] = button;
    const eng::Rect box = button->getBoundingBox();
    const eng::Vec2 mid(box.getMidX(), box.getMidY());
    if (eng::Node* picture = kit::cloneFrame(boardAsset, boxFrameOf(currentTheme))) {
      picture->setPosition(mid);
      levelLayer->addChild(picture, 1);
    }
    if (eng::Node* lock = kit::cloneFrame(boardAsset, kLockPicture)) {
      lock->setPosition(mid);
      lock->setVisible(!unlocked);
      levelLayer->addChild(lock, 2);
      locks[n] = lock;
    }
    if (eng::Node* highlight = kit::takeFrame(boardAsset, kFirstHighlight + n)) {
      highlight->setPosition(centre);
      highlight->setVisible(false);
      levelLayer->addChild(highlight, 3);
      highlights[n] = highlight;
    }
    // Stars are stored under the theme code plus the place in the theme, unlike the unlock flag:
    // slot 4 of theme 200 reads 205 here but level 35 there.
    const int best =
        store->getIntegerForKey(pf::keys::numbered(pf::keys::kStars, currentTheme + n + 1).c_str());
    // Out-of-range values count as 0, in line with the picture that starsFrameFor chooses.
    starsShown[n] = best >= 1 && best <= 3 ? best : 0;
    if (starsShown[n] > 0) eng::log("screens: level %d shows %d stars", level, starsShown[n]);
    if (eng::Node* starPicture = kit::cloneFrame(boardAsset, starsFrameFor(best))) {
      starPicture->setPosition(mid);
      levelLayer->addChild(starPicture, 4);
      stars[n] = starPicture;
    }
    // The number is the place within the theme: level 31 shows 1. It shares z 1 with the box
    // picture and is added later, so it is drawn on top. A locked slot hides it.
    if (ZVLabelFont* number =
            kit::makeText(kit::TextRole::Count, kit::Font::Level, std::to_string(n + 1).c_str())) {
      number->setPosition(mid.x, mid.y - number->getContentSize().height / 4.0f);
      number->setVisible(unlocked);
      levelLayer->addChild(number, 1, kNumberTag + n);
    }
  }
}

void LevelScene::CreateHud() {
  eng::Layer* hud = eng::Layer::create();
  // Above the boards, lock panels and ribbons, which use z 0 to 2.
  addChild(hud, 8, kHudLayer);
  coinsLabel = front::addCoinCounter(hud, hudAsset.get(), 0);
  if (eng::Node* back = front::makeBackButton(mainMenuAsset.get(), [this] { BackCallback(); }))
    hud->addChild(back, 6);
}

// The slot getters accept any index: one outside the board gives null, or 0 stars, instead of
// reading past the array.
eng::Node* LevelScene::getButton(int slot) const {
  return slot >= 0 && slot < kSlots ? buttons[slot] : nullptr;
}
eng::Node* LevelScene::getHighlight(int slot) const {
  return slot >= 0 && slot < kSlots ? highlights[slot] : nullptr;
}
eng::Node* LevelScene::getLock(int slot) const {
  return slot >= 0 && slot < kSlots ? locks[slot] : nullptr;
}
eng::Node* LevelScene::getStars(int slot) const {
  return slot >= 0 && slot < kSlots ? stars[slot] : nullptr;
}
int LevelScene::getStarsShown(int slot) const {
  return slot >= 0 && slot < kSlots ? starsShown[slot] : 0;
}
bool LevelScene::isTopPanelShown() const {
  return lockLayer->isVisible() && topPanel != nullptr;
}
bool LevelScene::isBottomPanelShown() const {
  return lockLayer->isVisible() && bottomPanel != nullptr;
}

// Only the boards need work here; the coin counter and back button move with their pins.
void LevelScene::onViewResized() {
  FitToWindow();
}

void LevelScene::FitToWindow() {
  // The boards, their ribbons and the theme's sign are drawn in full-design pictures whose
  // art stops a rim short of the sides: a narrow window shrinks their layers to that span.
  const float width = eng::Director::getInstance()->getWinSize().width - 2.0f * front::kArtRim;
  for (eng::Node* layer : {static_cast<eng::Node*>(levelLayer), static_cast<eng::Node*>(lockLayer),
                           static_cast<eng::Node*>(ribbonLayer)})
    fit::layerToVisibleWidth(layer, width);
}

int LevelScene::slotAt(const eng::Vec2& touched) const {
  // Button boxes are in levelLayer's space, so the touch is converted first; on a shrunken board
  // the raw point would hit the wrong slot.
  const eng::Vec2 point = levelLayer != nullptr ? levelLayer->convertToNodeSpace(touched) : touched;
  for (int n = 0; n < kSlots; ++n)
    if (buttons[n] != nullptr && buttons[n]->getBoundingBox().containsPoint(point)) return n;
  // Between the buttons; callers must test for this before indexing the arrays.
  return -1;
}

void LevelScene::clearPressed() {
  for (eng::Node* highlight : highlights)
    if (highlight != nullptr) highlight->setVisible(false);
}

void LevelScene::onEnterTransitionDidFinish() {
  eng::Layer::onEnterTransitionDidFinish();
  // The back key is taken only after the fade-in has ended, and both ways out switch it off again.
  setKeypadEnabled(true);
}

void LevelScene::update(float) {
  front::refreshCoins(coinsLabel);
}

// Returns true even for a touch between the buttons, so that the moves and the release arrive here
// as well. A locked level gets no highlight.
bool LevelScene::onTouchBegan(eng::Touch* touch) {
  const int slot = slotAt(touch->getLocation());
  if (slot < 0) {
    clearPressed();
    return true;
  }
  if (highlights[slot] != nullptr)
    highlights[slot]->setVisible(IsLevelUnlocked(getLevelNumberOfCurrentTheme(slot)));
  return true;
}

// Any movement over a button hides that button's highlight, even if the finger has not left it.
// This does not cancel the tap, since onTouchEnded looks up the slot itself.
void LevelScene::onTouchMoved(eng::Touch* touch) {
  const int slot = slotAt(touch->getLocation());
  if (slot >= 0 && highlights[slot] != nullptr) highlights[slot]->setVisible(false);
}

void LevelScene::onTouchEnded(eng::Touch* touch) {
  // The slot under the finger at release counts, not the one first pressed.
  const int slot = slotAt(touch->getLocation());
  if (slot < 0) {
    clearPressed();
    return;
  }
  if (highlights[slot] != nullptr) highlights[slot]->setVisible(false);
  if (leaving || !IsLevelUnlocked(getLevelNumberOfCurrentTheme(slot))) return;
  startLevel(slot);
}

void LevelScene::startLevel(int slot) {
  ZVInApp* inApp = ZVInApp::getinstance();
  // A refused payment ends the attempt before anything has changed, and the player stays on the
  // board.
  if (!inApp->ReduceCoinsFromTotal()) return;
  const int level = getLevelNumberOfCurrentTheme(slot);
  // Level and theme are handed over before HelloWorld::scene() is called, as that call takes no
  // arguments.
  HelloWorld::setLevel(level);
  HelloWorld::setThemeData(currentTheme);
  eng::Scene* game = HelloWorld::scene();
  if (game == nullptr) {
    // Refused (and logged) by the game layer: the player hears why and stays on the board.
    HelloWorld::tellLevelRefused(this, level);
    return;
  }
  eng::log("screens: level %d starts", level);
  // Set only once the game scene exists, so that after a refusal the board still reacts to taps.
  leaving = true;
  setKeypadEnabled(false);
  eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(front::kFadeSeconds, game));
}

void LevelScene::BackCallback() {
  // Serves both the HUD button and the back key. A second press during the fade finds leaving set
  // and does nothing, so the scene is replaced only once.
  if (GameEngine::getinstance()->getCurrentScene() != STATE_LEVELSCENE || leaving) return;
  GameEngine::getinstance()->setCurrentScene(STATE_ZONESCENE);
  MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
  setKeypadEnabled(false);
  eng::Scene* zones = ZoneScene::scene();
  if (zones == nullptr) return;
  leaving = true;
  eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(front::kFadeSeconds, zones));
}

void LevelScene::keyBackClicked() {
  BackCallback();
}
