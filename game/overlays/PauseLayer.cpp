/*
 * Builds the pause panel from its asset and menu and turns item presses into actions on the game
 * layer. Replay, levels, resume and skip first put the pending music switch into force, then hide
 * the panel and hand control on. A paid skip runs in two halves, skipLevel with its coin animation
 * and then SkeepLevelCallback, which gives openLevel to the economy code as the step that opens
 * the next level. The music choice waits in HelloWorld::inPlay().musicEnabled, while the sound
 * switch acts at once.
 */
#include "overlays/PauseLayer.h"

#include <cstdio>
#include <string>

#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "framework/ZVLabelFont.h"
#include "framework/ZVMenu.h"
#include "framework/ZVMenuItemToggle.h"
#include "framework/zvhMenuAnim.h"
#include "framework/zvhMenuGroup.h"
#include "gameplay/HelloWorld.h"
#include "overlays/OverlayKit.h"
#include "screens/FitToView.h"
#include "screens/Utils.h"
#include "services/ScreenKit.h"
#include "formats/DataLayout.h"
#include "services/Economy.h"
#include "services/Prices.h"
#include "services/Unlocks.h"

namespace {
constexpr const char* kPauseMenu = "/Menus/MainMenu/IngameMenu/ZVIngameMenu";
// A price on its button, between the button's glyph and its coin, as the result screens lay theirs.
constexpr float kPriceScale = 0.8f;
const eng::Vec2 kPriceOffset{0.0f, 3.0f};  // from the button's centre
}  // namespace

PauseLayer* PauseLayer::create() {
  auto* layer = new PauseLayer();
  return eng::autoreleased(layer, layer->init());
}

// The size and centre are set before CreateLayer, which places everything by them, and the asset
// and menu are loaded before it because it takes its nodes from them.
bool PauseLayer::init() {
  if (!eng::LayerColor::initWithColor(eng::Color4B{82, 0, 125, 180}, 0.0f, 0.0f)) return false;
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  setContentSize(win);
  centre = eng::Vec2(win.width * 0.5f, win.height * 0.5f);
  LoadAsset();
  CreateLayer();
  return true;
}

// A music switch that was flipped but not applied is dropped here: the shared flag goes back to
// what the player is really set to.
PauseLayer::~PauseLayer() {
  UnLoadAsset();
  HelloWorld::inPlay().musicEnabled = MediaPlayer::isMusicEnabled();
}

void PauseLayer::LoadAsset() {
  pauseAsset = kit::loadAsset(kit::kPauseAsset);
  menuGroup = kit::loadMenu(kPauseMenu);
}

// The panel and the menu's children leave the tree before the menu group and the asset they came
// from are released.
void PauseLayer::UnLoadAsset() {
  if (panel != nullptr) panel->removeFromParent();
  panel = nullptr;
  if (menu != nullptr) menu->removeAllChildrenWithCleanup(false);
  kit::releaseMenu(menuGroup);
  kit::deleteAsset(pauseAsset);
}

// The order matters: runMenu comes before the skip item is looked up by its tag, and the fit to
// the window comes last, since the price is placed while the holder still has its full scale.
void PauseLayer::CreateLayer() {
  const eng::Size win = getContentSize();
  // The panel and everything on it, in one full-window holder that shrinks to a narrow window;
  // the purple veil stays the whole window.
  body = eng::Layer::create();
  addChild(body, 1);
  panel = kit::takeFrame(pauseAsset, 0);
  if (panel != nullptr) {
    panel->setPosition(centre);
    body->addChild(panel, 1);
  }

  menu = ZVMenu::create();
  // Without a menu the coin, price and title are left out, but the panel is still fitted to the
  // window.
  if (menu == nullptr) {
    fit::layerToVisibleWidth(body, panel);
    return;
  }
  menu->setTouchPriority(kit::kScreenMenuPriority);
  menu->setPosition(centre);
  menu->setCallback(this, &PauseLayer::IngameMenuCallback);
  body->addChild(menu, 2);

  if (eng::Sprite* coin =
          eng::Sprite::create(eng::FileUtils::getInstance()->fullPathForFilename("icon_coin.png"))) {
    coin->setPosition(0.63f * win.width, 0.44f * win.height);
    body->addChild(coin, 2);
  }

  if (menuGroup != nullptr) {
    // Index 0 is the "on" picture and 1 the "off" one. Both are chosen before runMenu puts the
    // items up.
    if (zvhMenuAnim* sound = menuGroup->getMenuAnim(kSound))
      sound->getMenuItemToggle()->initialIndex = MediaPlayer::isSoundEnabled() ? 0 : 1;
    if (zvhMenuAnim* music = menuGroup->getMenuAnim(kMusic))
      music->getMenuItemToggle()->initialIndex = MediaPlayer::isMusicEnabled() ? 0 : 1;
    menuGroup->runMenu(menu, 1);
  }
  // The skip's price, from the constant: its button leaves its middle free for it. Placed
  // by the item's centre, as its picture comes only when the menu has appeared.
  eng::Node* skip = menu->getChildByTag(kSkip);
  ZVLabelFont* price =
      skip != nullptr ? kit::makeText(kit::TextRole::Count, std::to_string(pf::prices::kSkipLevel).c_str())
                      : nullptr;
  if (price != nullptr) {
    price->setScale(kPriceScale);
    // On the panel's holder (still unscaled here), so that it shrinks with the button.
    price->setPosition(menu->convertToWorldSpace(skip->getPosition() + kPriceOffset));
    body->addChild(price, 3);
  }

  title = kit::makeText(kit::TextRole::Title, "");
  if (title != nullptr) {
    // The title sits above the panel by a fifth of half its height: a panel 400 high puts it 40
    // above the top edge. With no panel the box is empty and the title lands on the centre.
    eng::Rect box = panel != nullptr ? panel->getBoundingBox() : eng::Rect(centre, eng::Size());
    title->setPosition(box.getMidX(), box.getMaxY() + (box.getMaxY() - box.getMidY()) * 0.2f);
    body->addChild(title, 2);
  }
  kit::showMissingMenus(body, {{menuGroup, kPauseMenu}}, centre, 10);
  fit::layerToVisibleWidth(body, panel);
}

void PauseLayer::onViewResized() {
  if (body != nullptr) fit::layerToVisibleWidth(body, panel);
}

// Integer division leaves the hundreds of the theme number: theme 200 and level 7 within it give
// "Zone 2-7".
std::string PauseLayer::titleFor(int level) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%d%s%d", "Zone ", Utils::GetThemeOfLevelNo(level) / 100, "-",
                Utils::GetZoneLevelNoOFTotalLevel(level));
  return text;
}

void PauseLayer::setVisible(bool visible) {
  // Shown and hidden alike: the Java side hears the highest level on the way out too.
  if (gameLayerParts().reportHighestUnlockedLevel) {
    gameLayerParts().reportHighestUnlockedLevel(pf::progress::highestUnlockedLevel());
  }
  eng::LayerColor::setVisible(visible);
  // Written on each showing, because the level in play can change during the panel's life (see
  // openLevel).
  if (visible && title != nullptr) title->setString(titleFor(HelloWorld::getLevel()).c_str());
}

// The music item only flips the flag, so nothing changes for the ear until an item that leaves the
// panel calls this. With the flag on, the theme's track is started again even if the switch was
// not touched.
void PauseLayer::applyMusicSetting() {
  if (HelloWorld::inPlay().musicEnabled) {
    MediaPlayer::setMusicEnabled(true);
    MediaPlayer::playBackgroundMusic(HelloWorld::GetBackgroungMusicofTheme(), true);
  } else {
    MediaPlayer::StopBackgroundMusic();
    MediaPlayer::setMusicEnabled(false);
  }
}

// Hiding is not enough: onTouchBegan claims touches without looking at visibility, so a hidden
// panel left enabled would block the game beneath.
void PauseLayer::leave() {
  setVisible(false);
  setTouchEnabled(false);
}

// Also the way back when a paid skip fails or there is no level selection screen.
void PauseLayer::resume() {
  applyMusicSetting();
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  leave();
  if (gameLayer != nullptr) gameLayer->resumeWorld();
  MediaPlayer::ResumeBackGroundMusic(0);
}

// The sender must be the ZVMenu itself, as selectedIndex is read from it. The click comes before
// the switch is handled, so turning the sound off still clicks and turning it on is silent.
void PauseLayer::IngameMenuCallback(eng::Ref* sender) {
  auto* source = static_cast<ZVMenu*>(sender);
  if (MediaPlayer::isSoundEnabled()) MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
  switch (source->selectedIndex) {
    case kSkip:
      skipLevel(source->getChildByTag(kSkip));
      break;
    case kReplay:
      applyMusicSetting();
      leave();
      if (gameLayer != nullptr) gameLayer->RestartGame();
      break;
    case kLevels:
      applyMusicSetting();
      leave();
      gotolevelCallback();
      break;
    case kResume:
      resume();
      break;
    case kSound:
      MediaPlayer::setSoundEnabled(!MediaPlayer::isSoundEnabled());
      break;
    case kMusic:
      HelloWorld::inPlay().musicEnabled = !HelloWorld::inPlay().musicEnabled;
      break;
    default:
      break;
  }
}

// The number is set before GoToNextLevel runs and put back if that returns false. With no game
// layer the number alone changes and that counts as success.
bool PauseLayer::openLevel(int level) {
  const int before = HelloWorld::getLevel();
  HelloWorld::setLevel(level);
  if (gameLayer == nullptr || gameLayer->GoToNextLevel()) return true;
  HelloWorld::setLevel(before);
  return false;
}

void PauseLayer::skipLevel(eng::Ref* item) {
  applyMusicSetting();
  if (HelloWorld::getLevel() >= pf::formats::kLevelCount) {
    // The last level is skipped for nothing: it is played again.
    leave();
    pf::economy::skipLevel(HelloWorld::getLevel(), [this](int n) { return openLevel(n); });
    GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
    return;
  }
  // The flag blocks a second press while the coin is flying. The price is checked here so that no
  // animation starts without the coins; the purchase itself happens in SkeepLevelCallback.
  if (skipping || !pf::economy::canAfford(pf::prices::kSkipLevel)) return;
  skipping = true;
  if (auto* menuItem = dynamic_cast<eng::MenuItem*>(item)) menuItem->setEnabled(false);
  const eng::Size win = getContentSize();
  eng::Sprite* coin =
      eng::Sprite::create(eng::FileUtils::getInstance()->fullPathForFilename("coinImage.png"));
  // The animation is only decoration: without its picture the skip goes ahead at once.
  if (coin == nullptr) {
    SkeepLevelCallback(item);
    return;
  }
  coin->setPosition(0.2f * win.width, 0.9f * win.height);
  coin->setScale(0.0f);
  addChild(coin, 2);
  // The coin grows, flies to the same window fractions as the price's coin icon, then shrinks
  // away; the skip follows after 0.25 + 0.5 + 0.25 + 0.5 = 1.5 seconds.
  coin->runAction(eng::Sequence::create(
      {eng::ScaleTo::create(0.25f, 1.0f), eng::MoveTo::create(0.5f, {0.63f * win.width, 0.44f * win.height}),
       eng::EaseBackOut::create(eng::ScaleTo::create(0.25f, 0.5f)), eng::ScaleTo::create(0.5f, 0.0f),
       eng::CallFunc::create([this, item, coin] {
         coin->removeFromParentAndCleanup(true);
         SkeepLevelCallback(item);
       })}));
}

// The guard and the button are restored first, so they are right whichever way the skip ends. The
// level is read before the purchase because openLevel changes it: skipping level 37 reports 38.
void PauseLayer::SkeepLevelCallback(eng::Ref* item) {
  skipping = false;
  if (auto* menuItem = dynamic_cast<eng::MenuItem*>(item)) menuItem->setEnabled(true);
  const int level = HelloWorld::getLevel();
  // Too few coins by now, or a next level that cannot be read: back to this level, as it was.
  if (pf::economy::skipLevel(level, [this](int n) { return openLevel(n); }) !=
      pf::economy::SkipResult::Skipped) {
    resume();
    return;
  }
  leave();
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  if (gameLayer != nullptr) gameLayer->resumeWorld();
  overlay::checkForPowerUp(gameLayer);
  if (gameLayerParts().reportHighestUnlockedLevel) gameLayerParts().reportHighestUnlockedLevel(level + 1);
}

void PauseLayer::gotolevelCallback() {
  if (MediaPlayer::isSoundEnabled()) MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
  // An empty factory and a factory that returns null are treated alike.
  eng::Scene* levels = overlay::levelSelectionScene() ? overlay::levelSelectionScene()() : nullptr;
  if (levels == nullptr) {
    // No level selection screen in this build: back to the level.
    eng::log("PauseLayer: no level selection screen; back to the game%d", 0);
    resume();
    return;
  }
  MediaPlayer::StopBackgroundMusic();
  MediaPlayer::playBackgroundMusic(MediaPlayer::kMenuMusic, true);
  setKeypadEnabled(false);
  eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(0.5f, levels));
}
