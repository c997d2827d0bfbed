/*
 * Shows the result of a won level and carries out what the player chooses next: share, level
 * selection, replay or the next level. CreateLayer builds the screen once from its own asset, and
 * Show fills it for each win, starting the star flights, whose first landing starts the coin
 * label's flight to the HUD. Replay and next both finish in OnAdDismiss, which reads pendingAction
 * to know which one is under way. completedLevel keeps the level just won, because Show moves
 * HelloWorld's level on. nextScene holds a retained scene between nextLevelSteps and OnAdDismiss.
 */
#include "screens/results/LevelCompleted.h"

#include <cstdio>
#include <optional>
#include <string>

#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "bridge/AdLayer.h"
#include "bridge/AnalyticX.h"
#include "bridge/SocialManager.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "framework/ZVLabelFont.h"
#include "framework/ZVMenu.h"
#include "framework/zvhAnim.h"
#include "framework/zvhAsset.h"
#include "framework/zvhMenuGroup.h"
#include "formats/DataLayout.h"
#include "gameplay/HelloWorld.h"
#include "screens/Utils.h"
#include "services/ZVInApp.h"
#include "screens/results/PopupMessage.h"
#include "screens/results/RateUsLayer.h"
#include "screens/results/ResultKit.h"
#include "screens/FitToView.h"
#include "services/ScreenKit.h"
#include "gameplay/LevelProgress.h"
#include "services/StoreKeys.h"
#include "services/Unlocks.h"

namespace {

constexpr const char* kMenuPath = "/Menus/Ingame/LevelComplete/ZVLevelComplete";

// Frames and animations of the result-screen asset.
constexpr int kFrameMask = 51;
constexpr int kFramePanel = 8;
constexpr int kFrameTwoStars = 54;
constexpr int kFrameOneStar = 55;
constexpr int kFrameThreeStars = 56;
constexpr int kFrameCoinsPanel = 57;
constexpr int kFrameMasteredPanel = 58;
constexpr int kFrameMasteredLabelBox = 3;
constexpr int kFrameStar = 4;
// The slots are used only for their boxes: the middle of each is where a star lands.
constexpr int kFrameStarSlot[3] = {59, 60, 61};
constexpr int kFrameCoinsSlot = 64;
constexpr int kAnimImprovement = 0;
// Indexed by starCounter - 1. The animations use starCounter itself, as animation 0 is the
// improvement one and 1 to 3 belong to the stars.
constexpr int kEffectStarHit[3] = {MediaPlayer::kStar1, MediaPlayer::kStar2, MediaPlayer::kStar3};

// Levels after whose win Show may open the rating layer.
constexpr int kRateUsLevels[] = {4, 7, 10, 15, 29};
constexpr float kStarDelay = 0.75f;
constexpr float kStarFlight = 0.5f;

// Accepts null, so callers need not care whether a frame was found in the asset.
void show(eng::Node* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

// Passes a null node through as null, so a missing frame leaves its member null and the rest of
// the screen is still built.
template <class T>
T* addAt(eng::Node* parent, T* node, const eng::Vec2& at, int z) {
  if (node == nullptr) return nullptr;
  node->setPosition(at);
  parent->addChild(node, z);
  return node;
}

}  // namespace

LevelCompleted* LevelCompleted::create() {
  auto* layer = new LevelCompleted();
  return eng::autoreleased(layer, layer->init());
}

bool LevelCompleted::init() {
  if (!ResultOverlay::init()) return false;
  pendingAction = kNone;
  AdLayer::sharedAdLayer()->SetAdListener(this);
  SocialManager::getInstance()->setFacebookListener(this);
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  centre = eng::Vec2(win.width * 0.5f, win.height * 0.5f);
  setKeypadEnabled(true);
  return true;
}

LevelCompleted::~LevelCompleted() {
  UnLoadAsset();
  if (nextScene != nullptr) nextScene->release();
  // Cleared only while this screen is still the listener; another one may have registered since
  // and must keep its place.
  if (AdLayer::sharedAdLayer()->GetAdListener() == this) AdLayer::sharedAdLayer()->SetAdListener(nullptr);
  if (SocialManager::getInstance()->getFacebookListener() == this) {
    SocialManager::getInstance()->setFacebookListener(nullptr);
  }
}

void LevelCompleted::UnLoadAsset() {
  // These nodes are frames belonging to resultAsset, so they leave the layer before the asset is
  // deleted below. Clearing the pointers keeps later code from reaching freed nodes and makes a
  // second call find nothing to remove.
  for (eng::Node* node :
       {mask, panel, twoStarBanner, oneStarBanner, threeStarBanner, coinsPanel, masteredPanel}) {
    if (node != nullptr) node->removeFromParent();
  }
  mask = panel = twoStarBanner = oneStarBanner = threeStarBanner = coinsPanel = masteredPanel = nullptr;
  // The buttons come out of the menu before their group is released, and without cleanup, as the
  // menu does not own them.
  if (menu != nullptr) menu->removeAllChildrenWithCleanup(false);
  kit::releaseMenu(menuGroup);
  kit::deleteAsset(resultAsset);
}

void LevelCompleted::CreateLayer(zvhAsset* asset) {
  // A copy of its own, whatever the game layer holds: the screen's frames and its menus'
  // buttons are nodes of one asset, which must not be shared with another screen (a node
  // has one parent) nor freed before the screen (the game layer frees its copy first).
  (void)asset;
  resultAsset = kit::loadAsset(kit::kResultAsset);
  // Loaded after the asset, so that its buttons are frames of this screen's asset (a menu
  // shows the frames of the asset last loaded under its path, which may be an older
  // scene's on its way out).
  menuGroup = kit::loadMenu(kMenuPath);
  setContentSize(eng::Director::getInstance()->getWinSize());

  mask = addAt(this, kit::takeFrame(resultAsset, kFrameMask), centre, -1);
  panel = addAt(this, kit::takeFrame(resultAsset, kFramePanel), centre, -1);

  menu = ZVMenu::create();
  // Set before the items are added and the menu is shown, together with the callback through which
  // every button reaches MenuCallback.
  menu->setTouchPriority(kit::kScreenMenuPriority);
  menu->setPosition(centre);
  menu->setCallback(this, &LevelCompleted::MenuCallback);
  addChild(menu, 1);
  if (menuGroup != nullptr) menuGroup->runMenu(menu, 1);

  twoStarBanner = addAt(this, kit::takeFrame(resultAsset, kFrameTwoStars), centre, 2);
  oneStarBanner = addAt(this, kit::takeFrame(resultAsset, kFrameOneStar), centre, 2);
  threeStarBanner = addAt(this, kit::takeFrame(resultAsset, kFrameThreeStars), centre, 2);
  coinsPanel = addAt(this, kit::takeFrame(resultAsset, kFrameCoinsPanel), centre, 2);
  masteredPanel = addAt(this, kit::takeFrame(resultAsset, kFrameMasteredPanel), centre, 2);
  // All start hidden; Show picks the ones that suit the win.
  for (eng::Node* node : {twoStarBanner, oneStarBanner, threeStarBanner, coinsPanel, masteredPanel})
    show(node, false);

  // The label's place: the middle of the bottom edge of frame 3 laid at the centre.
  eng::Rect labelBox = kit::frameBox(resultAsset, kFrameMasteredLabelBox);
  // The clone is never added to the layer. It is placed at the centre only to read its bounding
  // box; without it the label falls back on the box from frameBox.
  if (eng::Node* box = kit::cloneFrame(resultAsset, kFrameMasteredLabelBox)) {
    box->setPosition(centre);
    labelBox = box->getBoundingBox();
  }
  masteredLabel = kit::makeText(kit::TextRole::Title, "Level Mastered");
  if (masteredLabel != nullptr) {
    masteredLabel->setScale(0.75f);
    addAt(this, masteredLabel, eng::Vec2(labelBox.getMidX(), labelBox.getMinY()), 2);
    masteredLabel->setVisible(false);
  }

  for (int i = 0; i < 3; ++i) {
    // Stars wait one half window width left of the layer's origin, out of sight, until
    // StartStarAnimation sends them off. They are clones because three are needed from one frame.
    starNodes[i] = addAt(this, kit::cloneFrame(resultAsset, kFrameStar), eng::Vec2(-centre.x, 0.0f), 3);
    starTargets[i] = kit::frameBox(resultAsset, kFrameStarSlot[i]);
  }

  improvementNode = eng::Node::create();
  addAt(this, improvementNode, centre, 5);
  improvementNode->setVisible(false);

  coinsSlot = kit::frameBox(resultAsset, kFrameCoinsSlot);
  coinsLabel = kit::makeText(kit::TextRole::Count, kit::Font::Level, "");
  if (coinsLabel != nullptr) {
    addAt(this, coinsLabel, eng::Vec2(coinsSlot.getMidX(), coinsSlot.getMidY()), 3);
    coinsLabel->setVisible(false);
  }
  // Names the menu on the screen if it did not load, above everything else at 10.
  kit::showMissingMenus(this, {{menuGroup, kMenuPath}}, centre, 10);
  // Comes last because it measures the panel and scales the mask, which must both exist.
  onViewResized();
}

void LevelCompleted::onViewResized() {
  // A narrow window: the screen shrinks about the centre so the panel and its buttons show
  // whole; the mask is enlarged back to cover the window.
  const float scale = fit::layerToVisibleWidth(this, panel);
  // With the layer at 0.8 the mask gets 1.25, and the two multiply back to 1. The mask is a child
  // of the layer, so it would otherwise shrink along with it.
  if (mask != nullptr) mask->setScale(1.0f / scale);
}

bool LevelCompleted::leaveOnBack() {
  // With its menu the screen's buttons lead on; the back key stays with them.
  if (menuGroup != nullptr || leaving) return false;
  // leaving takes the result, so if level selection could not be opened the key can be tried
  // again.
  leaving = results::toLevelSelection();
  return leaving;
}

bool LevelCompleted::isRateUsLevel(int level) {
  for (int l : kRateUsLevels) {
    if (l == level) return true;
  }
  return false;
}

bool LevelCompleted::isMasteredShown() const {
  return masteredPanel != nullptr && masteredPanel->isVisible();
}

// Has side effects besides the answer: the last level marks zone 6 as finished, and each true
// result logs the completion event. Callers should therefore test the stored completion flag
// first, as nextLevelSteps does. One unmarked zone of the six is enough for false.
bool LevelCompleted::CheckForGameCompletion(int level) {
  if (level == pf::formats::kLevelCount) {
    results::writeBool(pf::keys::kZoneFinished, 6, true);
    AnalyticX::flurryLogEvent("Zone3 Completed");
  }
  for (int zone = 1; zone <= 6; ++zone) {
    if (!results::readBool(pf::keys::kZoneFinished, zone)) return false;
  }
  AnalyticX::flurryLogEvent("Game Completed");
  return true;
}

void LevelCompleted::Show(bool) {
  leaving = false;
  setVisible(true);
  // Read before setLevel below moves HelloWorld on to the unlocked level; replay and the zone
  // checks need the level that was won.
  completedLevel = HelloWorld::getLevel();
  const int n = completedLevel;

  MediaPlayer::StopBackgroundMusic();
  MediaPlayer::playSoundEffect(MediaPlayer::kLevelCompleted);
  // The win is already stored whole (stars, unlock, marks and payout, pf::progress::saveWin);
  // this screen shows it.
  const pf::progress::Win win = gameLayer != nullptr && gameLayer->getLastWin().level == n
                                    ? gameLayer->getLastWin()
                                    : pf::progress::storedWin(n);
  // The reminder hears of the level the win opens as the highest unlocked before it plus one, as
  // every level-over report counts.
  AdLayer::tellCurrentLevel(win.highestUnlockedBefore + 1);
  HelloWorld::setLevel(win.unlocked);
  if (win.newlyUnlocked) AnalyticX::flurryLogEvent(AnalyticX::levelPlayEvent(win.unlocked).c_str());

  stars = win.stars;
  starCounter = 1;
  starsPaid = win.starsPaid;
  // Lets the first star of this win start the coin label again.
  coinsLabelStarted = false;

  for (eng::Node* node :
       {twoStarBanner, oneStarBanner, threeStarBanner, coinsPanel, masteredPanel, improvementNode}) {
    show(node, false);
  }
  show(masteredLabel, false);
  show(coinsLabel, false);
  if (coinsLabel != nullptr) {
    // A flight of the last win still under way would land with the old balance.
    coinsLabel->stopAllActions();
    coinsLabel->setPosition(coinsSlot.getMidX(), coinsSlot.getMidY());
    coinsLabel->setString("");
  }

  // A level mastered earlier shows the mastered panel in place of the coins, and the coin label
  // stays hidden.
  if (win.masteredBefore) {
    show(masteredPanel, true);
    show(masteredLabel, true);
  } else {
    show(coinsPanel, true);
    show(coinsLabel, true);
    // A new best after an earlier one: the improvement animation.
    if (win.celebratedBefore < win.best && win.celebratedBefore != 0 && improvementNode != nullptr &&
        resultAsset != nullptr) {
      improvementNode->setPosition(centre);
      improvementNode->setVisible(true);
      if (zvhAnim* anim = resultAsset->getZVHAnim(kAnimImprovement)) anim->runAnim(improvementNode, false);
    }
  }

  if (stars == 2) {
    show(twoStarBanner, true);
  } else if (stars == 3) {
    show(threeStarBanner, true);
  } else if (stars == 1) {
    show(oneStarBanner, true);
  }
  balanceAfter = win.balance;
  GameEngine::getinstance()->setLableCoinsEarned(balanceAfter);

  StartStarAnimation(false);

  // Three conditions must hold: a listed level, a stored kRateMe of 1 and a rating layer to open.
  if (isRateUsLevel(n) && eng::UserDefault::getInstance()->getIntegerForKey(pf::keys::kRateMe) == 1 &&
      rateUsLayer != nullptr) {
    rateUsLayer->Open();
  }
}

void LevelCompleted::StartStarAnimation(bool) {
  // Flights of an earlier win are stopped and all three stars parked again, so with two stars the
  // third stays out of sight.
  for (eng::Node* star : starNodes) {
    if (star == nullptr) continue;
    star->stopAllActions();
    star->setPosition(-centre.x, 0.0f);
  }
  GameEngine::getinstance()->setCurrentScene(STATE_LEVELOVER);
  if (menu != nullptr) menu->setTouchEnabled(true);
  // Stars start at 0, 0.75 and 1.5 seconds and land at 0.5, 1.25 and 2.0. Each lands before the
  // next one leaves, which lets onStarArrived simply count landings to know which star it has.
  // With no stars nothing lands, and the coin label does not start either.
  for (int i = 0; i < stars && i < 3; ++i) {
    eng::Node* star = starNodes[i];
    if (star == nullptr) continue;
    eng::BezierConfig path;
    path.endPosition = eng::Vec2(starTargets[i].getMidX(), starTargets[i].getMidY());
    path.controlPoint1 = eng::Vec2(-centre.x, 0.0f);
    // The second control point lies at the height of the window's top, so the star rises from the
    // lower left and comes down into its slot.
    path.controlPoint2 = eng::Vec2(0.0f, 2.0f * centre.y);
    star->runAction(eng::Sequence::create({eng::DelayTime::create(kStarDelay * static_cast<float>(i)),
                                           eng::BezierTo::create(kStarFlight, path),
                                           eng::CallFunc::create([this, star] { onStarArrived(star); })}));
  }
}

void LevelCompleted::onStarArrived(eng::Node* star) {
  // Once the player has chosen to leave, a late star still counts but brings no effect or sound.
  // The range check protects the index into kEffectStarHit.
  if (!leaving && starCounter >= 1 && starCounter <= 3) {
    eng::Node* effect = eng::Node::create();
    addAt(this, effect, star->getPosition(), 5);
    if (resultAsset != nullptr) {
      if (zvhAnim* anim = resultAsset->getZVHAnim(starCounter)) anim->runAnim(effect, false);
    }
    MediaPlayer::playSoundEffect(kEffectStarHit[starCounter - 1]);
  }
  ++starCounter;
  // Only the first landing goes past this line; later stars must not restart the label's flight.
  if (coinsLabelStarted) return;
  coinsLabelStarted = true;
  if (coinsLabel == nullptr) return;
  // Nothing was paid, so the label shows 0 and stays in its slot instead of flying to the counter.
  if (starsPaid == 0) {
    coinsLabel->setString("0");
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "+%d", ZVInApp::ConvertStarsToCoins(starsPaid));
  coinsLabel->setString(text);
  // Starting with the first landing at 0.5 seconds, the label waits 0.5 and flies for 1.0, so it
  // arrives at 2.0, together with a third star. The counter's window position is converted because
  // this layer may be scaled.
  coinsLabel->runAction(eng::Sequence::create(
      {eng::DelayTime::create(0.5f), eng::MoveTo::create(1.0f, convertToNodeSpace(coinCounterPosition())),
       eng::CallFunc::create([this] { onCoinsArrived(); })}));
}

eng::Vec2 LevelCompleted::coinCounterPosition() const {
  // The HUD's coin counter sits in the panel at the visible top-left corner.
  eng::Director* director = eng::Director::getInstance();
  const eng::Vec2 origin = director->getVisibleOrigin();
  const eng::Size visible = director->getVisibleSize();
  // With the visible origin at (0, 0) and a visible height of 720 this gives (130, 680).
  return eng::Vec2(origin.x + 130.0f, origin.y + visible.height - 40.0f);
}

void LevelCompleted::onCoinsArrived() {
  if (coinsLabel != nullptr) {
    coinsLabel->setVisible(false);
    // Back to its slot while hidden, ready for the next win.
    coinsLabel->setPosition(coinsSlot.getMidX(), coinsSlot.getMidY());
  }
  GameEngine::getinstance()->setLableCoinsEarned(balanceAfter);
  if (gameLayer != nullptr && gameLayer->getHud() != nullptr) {
    gameLayer->getHud()->showCoins(balanceAfter, GameEngine::getinstance()->getLableCoinsEarned());
  }
}

// Undoes leaveOverlay and clears leaving when the way onward fails, so that the player can choose
// again.
void LevelCompleted::stayOnScreen() {
  GameEngine::getinstance()->setCurrentScene(STATE_LEVELOVER);
  setVisible(true);
  setTouchEnabled(true);
  leaving = false;
}

void LevelCompleted::leaveOverlay() {
  setVisible(false);
  setTouchEnabled(false);
}

void LevelCompleted::MenuCallback(eng::Ref* sender) {
  auto* source = static_cast<ZVMenu*>(sender);
  switch (source->selectedIndex) {
    case kShare:
      MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
      // The network is tested first, then the session. Without an active session only the login
      // starts here, and the message is posted later from fbSessionCallback.
      if (!SocialManager::getInstance()->checkNetworkStatusForHost(share::kNetworkCheckHost)) {
        PopupMessage::show(this, "No Connection Found", "Please Check Your Internet Connection.");
      } else if (SocialManager::getInstance()->isFacebookSessionActive()) {
        postShareMessage();
      } else {
        SocialManager::getInstance()->setFacebookListener(this);
        SocialManager::getInstance()->performLoginUsingFacebook();
      }
      break;
    case kLevels: {
      eng::Scene* levels =
          results::destinations().levelSelection ? results::destinations().levelSelection() : nullptr;
      // The scene is built before touches, music or state change, so if there is none the screen
      // simply stays usable.
      if (levels == nullptr) {
        eng::log("LevelCompleted: no level selection screen to open%d", 0);
        break;
      }
      setTouchEnabled(false);
      MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
      MediaPlayer::StopBackgroundMusic();
      MediaPlayer::playBackgroundMusic(MediaPlayer::kMenuMusic, true);
      GameEngine::getinstance()->setCurrentScene(STATE_LEVELSCENE);
      results::goTo(levels, 0.0f);
      break;
    }
    case kReplay:
      // The restart itself happens in OnAdDismiss when the ad layer answers, so the pending action
      // and the listener are set before the ad is asked for.
      pendingAction = kPendingReplay;
      AdLayer::sharedAdLayer()->SetAdListener(this);
      AdLayer::sharedAdLayer()->LoadAd();
      break;
    case kNext:
      // Next loads no ad: the overlay is hidden and nextLevelSteps calls OnAdDismiss itself.
      leaveOverlay();
      nextLevelSteps();
      break;
    default:
      break;
  }
}

// Stores the completion marks, chooses between main menu, zone selection and next level, and hands
// over to OnAdDismiss(false) in each case. A scene to open is built here and kept in nextScene.
void LevelCompleted::nextLevelSteps() {
  const int n = completedLevel;
  pendingAction = kPendingNext;
  leaving = true;
  stopAllActions();
  MediaPlayer::StopAllEffects();
  MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);

  eng::UserDefault* store = eng::UserDefault::getInstance();
  bool gameCompleted = false;
  {
    // The open zones and the completion marks of the last win land together.
    eng::UserDefault::Batch batch;
    if (n == pf::formats::kLevelCount) {
      for (int zone = 1; zone <= 6; ++zone) results::writeBool(pf::keys::kZoneFinished, zone, true);
    }
    // The stored flag is tested first, so a game already completed skips the check with its event
    // and does not get the popup a second time.
    gameCompleted = !store->getBoolForKey(pf::keys::kGameCompleted) && CheckForGameCompletion(n);
    if (gameCompleted) {
      store->setBoolForKey(pf::keys::kGameCompleted, true);
      store->setBoolForKey(pf::keys::kShowGameCompletePopup, true);
    }
  }
  if (gameCompleted) {
    store->flush();
    // Makes OnAdDismiss open the main menu whatever the level number is.
    menuPending = true;
    if (nextScene != nullptr) nextScene->release();
    nextScene = results::destinations().mainMenu ? results::destinations().mainMenu() : nullptr;
    // Retained because it waits in a member until OnAdDismiss hands it to goTo. If no scene could
    // be built, OnAdDismiss finds null and brings the overlay back.
    if (nextScene != nullptr) nextScene->retain();
    OnAdDismiss(false);
    return;
  }
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  // Level 30 or 60 marks its zone and leads to zone selection. Level 15 or 45 gets past this
  // branch, is marked below and goes straight on to the next level.
  if (n % 30 == 0) {
    results::writeBool(pf::keys::kZoneFinished, Utils::GetZoneNoOFLevel(n), true);
    if (nextScene != nullptr) nextScene->release();
    nextScene = results::destinations().zoneSelection ? results::destinations().zoneSelection() : nullptr;
    if (nextScene != nullptr) nextScene->retain();
    OnAdDismiss(false);
    return;
  }
  if (n % 15 == 0) results::writeBool(pf::keys::kZoneFinished, Utils::GetZoneNoOFLevel(n), true);
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  OnAdDismiss(false);
}

// For the next level, false means go ahead and true is a late second answer. pendingAction stays
// kPendingNext afterwards so that such an answer is still recognised.
void LevelCompleted::OnAdDismiss(bool finished) {
  switch (pendingAction) {
    case kPendingNext: {
      const int n = completedLevel;
      if (menuPending || n % 30 == 0) {
        if (finished) return;  // the bridge's late second answer: the scene is already on its way
        const bool toMenu = menuPending;
        if (nextScene == nullptr) {
          eng::logError("LevelCompleted: no %s screen to open; the overlay stays",
                        toMenu ? "main menu" : "zone selection");
          stayOnScreen();
          return;
        }
        GameEngine::getinstance()->setCurrentScene(toMenu ? STATE_MENUSCENE : STATE_ZONESCENE);
        MediaPlayer::playBackgroundMusic(MediaPlayer::kMenuMusic, true);
        eng::Scene* scene = nextScene;
        // Cleared before the scene is handed over, so the destructor cannot release it again. The
        // release after goTo gives back the reference taken in nextLevelSteps.
        nextScene = nullptr;
        results::goTo(scene, 0.0f);
        scene->release();
        return;
      }
      ZVInApp* inApp = ZVInApp::getinstance();
      if (finished) {
        // The bridge's late second answer: the next level is already in play (and may be
        // paused by now), so only the unchanged balance is written again.
        results::storeBalance(inApp->getTotalCoinsEarned());
        return;
      }
      // Reached only after the test for the late answer, which therefore cannot reduce the coins
      // again. If it returns false the overlay comes back and the level does not start.
      if (!inApp->ReduceCoinsFromTotal()) {
        stayOnScreen();
        return;
      }
      if (gameLayer == nullptr) return;
      gameLayer->setVisible(true);
      // Remembered before the attempt, so that a refusal can put the level back and name it to the
      // player.
      const int m = HelloWorld::getLevel();
      if (!gameLayer->GoToNextLevel()) {
        // The next level cannot be played (refused and logged): the player is told so, over
        // level selection, where the other levels can be chosen.
        HelloWorld::setLevel(m);
        eng::Scene* levels =
            results::destinations().levelSelection ? results::destinations().levelSelection() : nullptr;
        if (levels == nullptr) {
          HelloWorld::tellLevelRefused(this, m);
          stayOnScreen();
          return;
        }
        // The message goes on the new scene, since this screen is about to be replaced; only
        // without level selection is it shown here.
        HelloWorld::tellLevelRefused(levels, m);
        MediaPlayer::StopBackgroundMusic();
        MediaPlayer::playBackgroundMusic(MediaPlayer::kMenuMusic, true);
        GameEngine::getinstance()->setCurrentScene(STATE_LEVELSCENE);
        results::goTo(levels, 0.0f);
        return;
      }
      GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
      return;
    }
    case kPendingReplay:
      GameEngine::getinstance()->setCurrentScene(STATE_LEVELOVER);
      // Set before the overlay goes, so that stars still flying land without effect or sound.
      leaving = true;
      stopAllActions();
      MediaPlayer::StopAllEffects();
      MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
      leaveOverlay();
      // Show had moved the level on to the unlocked one: after a win on 7 that set it to 8, this
      // sets 7 again before the restart.
      HelloWorld::setLevel(completedLevel);
      // Cleared before the restart, so a second answer to the same ad falls into the default
      // branch and does not restart the level again.
      pendingAction = kNone;
      if (gameLayer != nullptr) gameLayer->RestartGame();
      return;
    default:
      pendingAction = kNone;
      return;
  }
}

void LevelCompleted::postShareMessage() {
  SocialManager::getInstance()->autoPostMessageOnWall(share::kTitle, share::kCaption, share::kDescription,
                                                      share::kPictureLink, share::kStoreLink);
}

void LevelCompleted::fbSessionCallback(int state) {
  // Continues a share that had to log in first; any other state posts nothing.
  if (state == 1) postShareMessage();
}

void LevelCompleted::fbMessageCallback(int code) {
  // Only code 6 is confirmed to the player; other codes are passed over silently.
  if (code == 6) PopupMessage::show(this, "Information", "Message posted on user wall successfully.");
}
