#include "screens/results/LevelFailed.h"

#include <string>

#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "bridge/AdLayer.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/ZVLabelFont.h"
#include "framework/ZVMenu.h"
#include "framework/zvhAsset.h"
#include "framework/zvhMenuGroup.h"
#include "gameplay/HelloWorld.h"
#include "formats/DataLayout.h"
#include "services/Economy.h"
#include "services/Prices.h"
#include "services/ZVInApp.h"
#include "screens/results/ResultKit.h"
#include "screens/FitToView.h"
#include "services/ScreenKit.h"
#include "services/StoreKeys.h"
#include "services/Unlocks.h"

namespace {
constexpr const char* kFellOffMenu = "/Menus/Ingame/LevelLose/ZVLevelLose";
constexpr const char* kOutOfCutsMenu = "/Menus/Ingame/LevelLoseOutCut/ZVLevelLoseOutCut";
constexpr int kFrameOutOfCuts = 62;
constexpr int kFrameFellOff = 63;
constexpr int kFrameExtraCut = 82;
constexpr int kFrameExtraCutPressed = 83;
constexpr float kQuestionScale = 0.7f;
constexpr float kPriceScale = 0.8f;
constexpr float kPriceRaise = 3.0f;  // above a button's centre

// Gives null when the picture cannot be loaded, so every use has to check it.
eng::Sprite* picture(const char* file) {
  return eng::Sprite::create(eng::FileUtils::getInstance()->fullPathForFilename(file));
}

// The price of menu item `item`, from the constant, laid over its button. Placed by the item's
// centre: the button's picture comes only when the menu has appeared.
void addPriceLabel(eng::Node* layer, eng::Node* menu, int item, int price) {
  eng::Node* button = menu->getChildByTag(item);
  ZVLabelFont* label =
      button != nullptr ? kit::makeText(kit::TextRole::Count, std::to_string(price).c_str()) : nullptr;
  if (label == nullptr) return;
  label->setScale(kPriceScale);
  label->setPosition(layer->convertToNodeSpace(
      menu->convertToWorldSpace(button->getPosition() + eng::Vec2(0.0f, kPriceRaise))));
  layer->addChild(label, 3);
}

// The parent holds the layer from here on; the members that keep the returned pointer do not own
// it.
eng::Layer* subLayer(eng::Node* parent, int z, int tag) {
  eng::Layer* layer = eng::Layer::create();
  parent->addChild(layer, z, tag);
  return layer;
}

// The unlock of a level reached by a skip or a watched video; the caller holds the batch.
void writeUnlock(int level) {
  results::writeBool(pf::keys::kUnlockedLevel, level, true);
  eng::UserDefault::getInstance()->setIntegerForKey(pf::keys::kLastUnlocked, level);
}
}  // namespace

LevelFailed* LevelFailed::create() {
  auto* layer = new LevelFailed();
  return eng::autoreleased(layer, layer->init());
}

// No ad listener is registered here. This screen takes that role only when it loads an ad, in
// retry and after a skip.
bool LevelFailed::init() {
  if (!ResultOverlay::init()) return false;
  pendingAction = kNone;
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  centre = eng::Vec2(win.width * 0.5f, win.height * 0.5f);
  setKeypadEnabled(true);
  return true;
}

// Gives the listener back only if it is still this layer, so another screen's registration
// survives.
LevelFailed::~LevelFailed() {
  UnLoadAsset();
  if (AdLayer::sharedAdLayer()->GetAdListener() == this) AdLayer::sharedAdLayer()->SetAdListener(nullptr);
}

void LevelFailed::UnLoadAsset() {
  if (fellOffPanel != nullptr) fellOffPanel->removeFromParent();
  if (outOfCutsPanel != nullptr) outOfCutsPanel->removeFromParent();
  fellOffPanel = outOfCutsPanel = nullptr;
  if (fellOffMenu != nullptr) fellOffMenu->removeAllChildrenWithCleanup(false);
  if (outOfCutsMenu != nullptr) outOfCutsMenu->removeAllChildrenWithCleanup(false);
  kit::releaseMenu(fellOffGroup);
  kit::releaseMenu(outOfCutsGroup);
  fellOffGroup = outOfCutsGroup = nullptr;
  kit::deleteAsset(resultAsset);
}

void LevelFailed::CreateLayer(zvhAsset* asset, eng::Node*, ZVLabelFont*) {
  // A copy of its own, whatever the game layer holds: the screen's frames and its menus'
  // buttons are nodes of one asset, which must not be shared with another screen (a node
  // has one parent) nor freed before the screen (the game layer frees its copy first).
  (void)asset;
  resultAsset = kit::loadAsset(kit::kResultAsset);
  // Loaded after the asset, so that their buttons are frames of this screen's asset (a
  // menu shows the frames of the asset last loaded under its path).
  fellOffGroup = kit::loadMenu(kFellOffMenu);
  outOfCutsGroup = kit::loadMenu(kOutOfCutsMenu);
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  setContentSize(win);

  fellOffLayer = subLayer(this, 0, kTagFellOff);
  if ((fellOffPanel = kit::takeFrame(resultAsset, kFrameFellOff)) != nullptr) {
    fellOffPanel->setPosition(centre);
    fellOffLayer->addChild(fellOffPanel, -1);
  }
  fellOffMenu = ZVMenu::create();
  fellOffMenu->setTouchPriority(kit::kScreenMenuPriority);
  fellOffMenu->setPosition(centre);
  fellOffMenu->setCallback(this, &LevelFailed::MenuCallback);
  fellOffLayer->addChild(fellOffMenu, 1);
  if (fellOffGroup != nullptr) fellOffGroup->runMenu(fellOffMenu, 1);
  addPriceLabel(fellOffLayer, fellOffMenu, kFellSkip, pf::prices::kSkipLevel);

  outOfCutsLayer = subLayer(this, 0, kTagOutOfCuts);
  if ((outOfCutsPanel = kit::takeFrame(resultAsset, kFrameOutOfCuts)) != nullptr) {
    outOfCutsPanel->setPosition(centre);
    outOfCutsLayer->addChild(outOfCutsPanel, -1);
  }
  outOfCutsMenu = ZVMenu::create();
  outOfCutsMenu->setTouchPriority(kit::kScreenMenuPriority);
  outOfCutsMenu->setPosition(centre);
  outOfCutsMenu->setCallback(this, &LevelFailed::MenuCallbackOutOfCut);
  outOfCutsLayer->addChild(outOfCutsMenu, 1);
  if (outOfCutsGroup != nullptr) outOfCutsGroup->runMenu(outOfCutsMenu, 1);
  addPriceLabel(outOfCutsLayer, outOfCutsMenu, kOutSkip, pf::prices::kSkipLevel);

  extraCutLayer = subLayer(outOfCutsLayer, 3, kTagExtraCut);
  eng::Node* normal = kit::cloneFrame(resultAsset, kFrameExtraCut);
  eng::Node* pressed = kit::cloneFrame(resultAsset, kFrameExtraCutPressed);
  if (normal != nullptr && pressed != nullptr) {
    auto* item =
        eng::MenuItemSprite::create(normal, pressed, nullptr, this, &LevelFailed::ExtraSlicecallback);
    item->setPosition(centre.x + 10.0f, centre.y - 100.0f);
    eng::Menu* menu = eng::Menu::createWithItem(item);
    menu->setTouchPriority(kit::kScreenMenuPriority);
    menu->setPosition(eng::Vec2(0.0f, 0.0f));
    extraCutLayer->addChild(menu, 0);
    extraCutItem = item;
    if (ZVLabelFont* price =
            kit::makeText(kit::TextRole::Count, std::to_string(pf::prices::kExtraCut).c_str())) {
      price->setScale(kPriceScale);
      const eng::Rect box = item->getBoundingBox();
      price->setPosition(box.getMidX(), box.getMidY() + kPriceRaise);
      extraCutLayer->addChild(price, 3);
    }
  }
  // Half the screen wide on screen: the popup font is large, so it is laid out unscaled
  // over the matching wider line.
  if (ZVLabelFont* question = kit::makeText(kit::TextRole::Body, "Do you want to buy extra cut?",
                                            win.width * 0.5f / kQuestionScale)) {
    question->setScale(kQuestionScale);
    question->setPosition(centre);
    extraCutLayer->addChild(question, 3);
  }
  kit::showMissingMenus(fellOffLayer, {{fellOffGroup, kFellOffMenu}}, centre, 10);
  kit::showMissingMenus(outOfCutsLayer, {{outOfCutsGroup, kOutOfCutsMenu}}, centre, 10);
  onViewResized();
  fellOffLayer->setVisible(false);
  outOfCutsLayer->setVisible(false);

  if (eng::Sprite* coin = picture("icon_coin.png")) {
    coin->setPosition(0.65f * win.width, 0.32f * win.height);
    fellOffLayer->addChild(coin, 2);
  }
  if (eng::Sprite* coin = picture("icon_coin.png")) {
    coin->setPosition(0.64f * win.width, 0.23f * win.height);
    outOfCutsLayer->addChild(coin, 2);
  }
}

void LevelFailed::onViewResized() {
  // A narrow window: each panel's layer shrinks about the centre to show it whole.
  fit::layerToVisibleWidth(fellOffLayer, fellOffPanel);
  fit::layerToVisibleWidth(outOfCutsLayer, outOfCutsPanel);
}

bool LevelFailed::leaveOnBack() {
  // The shown panel's menu is missing: it has no button, so back leads to level selection.
  const bool outOfCuts = isOutOfCutsShown();
  if (!outOfCuts && !isFellOffShown()) return false;
  if ((outOfCuts ? outOfCutsGroup : fellOffGroup) != nullptr) return false;
  return results::toLevelSelection();
}

// Both flags count: leaving the overlay hides only the overlay itself, and the sublayer keeps its
// own visible flag from the last Show.
bool LevelFailed::isOutOfCutsShown() const {
  return isVisible() && outOfCutsLayer != nullptr && outOfCutsLayer->isVisible();
}

bool LevelFailed::isFellOffShown() const {
  return isVisible() && fellOffLayer != nullptr && fellOffLayer->isVisible();
}

void LevelFailed::Show(bool outOfCuts) {
  ZVInApp* inApp = ZVInApp::getinstance();
  inApp->setTotalStarsEarned(0);
  inApp->UpdateTotalCoins();
  AdLayer::setCurrentLevel(pf::progress::highestUnlockedLevel());
  GameEngine::getinstance()->setCurrentScene(STATE_LEVELFAILEDSCENE);
  setVisible(true);
  MediaPlayer::playSoundEffect(MediaPlayer::kLevelLose);
  if (fellOffLayer != nullptr) fellOffLayer->setVisible(!outOfCuts);
  if (outOfCutsLayer != nullptr) outOfCutsLayer->setVisible(outOfCuts);
}

// Touch is given up too, so that the hidden overlay does not stand between the player and the
// level.
void LevelFailed::leaveOverlay() {
  setVisible(false);
  setTouchEnabled(false);
}

// The two menus number their items separately, so each has its own callback. An item's index is
// also its tag, which is how skip gets the button itself.
void LevelFailed::MenuCallback(eng::Ref* sender) {
  auto* source = static_cast<ZVMenu*>(sender);
  switch (source->selectedIndex) {
    case kFellLevels:
      toLevelSelection(true);
      break;
    case kFellRetry:
      retry();
      break;
    case kFellSkip:
      skip(source->getChildByTag(kFellSkip), false);
      break;
    default:
      break;
  }
}

void LevelFailed::MenuCallbackOutOfCut(eng::Ref* sender) {
  auto* source = static_cast<ZVMenu*>(sender);
  switch (source->selectedIndex) {
    case kOutLevels:
      toLevelSelection(false);
      break;
    case kOutSkip:
      skip(source->getChildByTag(kOutSkip), true);
      break;
    case kOutRetry:
      retry();
      break;
    default:
      break;
  }
}

void LevelFailed::toLevelSelection(bool hide) {
  eng::Scene* levels =
      results::destinations().levelSelection ? results::destinations().levelSelection() : nullptr;
  if (levels == nullptr) {
    eng::log("LevelFailed: no level selection screen to open%d", 0);
    return;
  }
  setTouchEnabled(false);
  if (hide) setVisible(false);
  MediaPlayer::StopAllEffects();
  nextLevelCallback();
  results::goTo(levels, 0.5f);
}

// Opens no level and no scene: it only switches sound and game state over to level selection, and
// the caller changes the scene.
void LevelFailed::nextLevelCallback() {
  MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
  MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
  MediaPlayer::playBackgroundMusic(MediaPlayer::kMenuMusic, true);
  GameEngine::getinstance()->setCurrentScene(STATE_LEVELSCENE);
}

// Only asks for the ad; the restart follows in OnAdDismiss. The action and listener are set before
// LoadAd so that even an immediate answer finds them.
void LevelFailed::retry() {
  pendingAction = kPendingRetry;
  AdLayer::sharedAdLayer()->SetAdListener(this);
  AdLayer::sharedAdLayer()->LoadAd();
}

bool LevelFailed::openLevel(int level) {
  const int before = HelloWorld::getLevel();
  HelloWorld::setLevel(level);
  if (gameLayer == nullptr || gameLayer->GoToNextLevel()) return true;
  HelloWorld::setLevel(before);
  return false;
}

void LevelFailed::skip(eng::Ref* item, bool outOfCutsVariant) {
  if (HelloWorld::getLevel() >= pf::formats::kLevelCount) {
    // The last level has nothing after it: it is played again, for nothing.
    leaveOverlay();
    pf::economy::skipLevel(HelloWorld::getLevel(), [this](int n) { return openLevel(n); });
    GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
    return;
  }
  if (skipping || !pf::economy::canAfford(pf::prices::kSkipLevel)) return;
  skipping = true;
  auto* menuItem = dynamic_cast<eng::MenuItem*>(item);
  if (menuItem != nullptr && outOfCutsVariant) menuItem->setEnabled(false);
  const eng::Size win = getContentSize();
  eng::Sprite* coin = picture("coinImage.png");
  if (coin == nullptr) {
    SkeepLevelCallback(item);
    return;
  }
  coin->setPosition(0.2f * win.width, 0.9f * win.height);
  coin->setScale(0.0f);
  addChild(coin, 2);
  const eng::Vec2 to = outOfCutsVariant ? eng::Vec2(0.64f * win.width, 0.22f * win.height)
                                        : eng::Vec2(0.65f * win.width, 0.32f * win.height);
  coin->runAction(
      eng::Sequence::create({eng::ScaleTo::create(0.25f, 1.0f), eng::MoveTo::create(0.5f, to),
                             eng::EaseBackOut::create(eng::ScaleTo::create(0.25f, 0.5f)),
                             eng::ScaleTo::create(0.5f, 0.0f), eng::CallFunc::create([this, item, coin] {
                               coin->removeFromParentAndCleanup(true);
                               SkeepLevelCallback(item);
                             })}));
}

void LevelFailed::SkeepLevelCallback(eng::Ref* item) {
  skipping = false;
  if (auto* menuItem = dynamic_cast<eng::MenuItem*>(item)) menuItem->setEnabled(true);
  const int m = HelloWorld::getLevel() + 1;
  // Too few coins by now, or a next level that cannot be read: the player stays on this screen.
  if (pf::economy::skipLevel(HelloWorld::getLevel(), [this](int n) { return openLevel(n); }) !=
      pf::economy::SkipResult::Skipped) {
    return;
  }
  leaveOverlay();
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  if (gameLayer != nullptr) gameLayer->CheckForPowerUP();
  AdLayer::setCurrentLevel(m);
  AdLayer::sharedAdLayer()->SetAdListener(this);
  AdLayer::sharedAdLayer()->LoadAd();
}

// Unlocks the level HelloWorld stands at, not the one after it, and takes no coins.
void LevelFailed::unlockCurrentLevel() {
  const int level = HelloWorld::getLevel();
  {
    eng::UserDefault::Batch batch;
    writeUnlock(level);
  }
  eng::UserDefault::getInstance()->flush();
  AdLayer::setCurrentLevel(level);
}

void LevelFailed::ExtraSlicecallback(eng::Ref*) {
  if (!pf::economy::charge(pf::prices::kExtraCut)) return;
  leaveOverlay();
  if (gameLayer == nullptr) return;
  gameLayer->resumeLevelWithExtraSlice();
  // The hand-over to this screen stopped the music; the level plays on with it.
  MediaPlayer::playBackgroundMusic(HelloWorld::GetBackgroungMusicofTheme(), true);
}

void LevelFailed::OnAdDismiss(bool) {
  if (pendingAction != kPendingRetry) return;
  // Cleared before the restart, so a second dismissal returns at the check above and does not
  // restart the running level.
  pendingAction = kNone;
  leaveOverlay();
  MediaPlayer::StopAllEffects();
  if (gameLayer != nullptr) gameLayer->RestartGame();
}

// Stores the unlock but leaves the overlay up; hiding it and restarting wait for
// OnFullVideoViewDismiss.
void LevelFailed::OnFullVideoView(bool) {
  if (gameLayer != nullptr) gameLayer->CheckForPowerUP();
  unlockCurrentLevel();
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
}

void LevelFailed::OnFullVideoViewDismiss(bool) {
  // Only an unasked completion from the Java side: no screen requests a video. The level
  // is played again from its start, in play.
  if (gameLayer == nullptr || !isVisible()) return;
  leaveOverlay();
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  gameLayer->RestartGame();
  AdLayer::setCurrentLevel(HelloWorld::getLevel());
}
