/*
 * Runs the start-up screen: init builds three stacked pictures, starts two timers and makes the
 * start-up checks, and the timers do the rest. The one-second timer drives runStep through a step
 * counter, while the two-second timer shows the pictures whose pending flags the steps have
 * raised. The store writes sit in writeFirstLaunchStep, which runStartUpAtOnce shares by running
 * the steps in a plain loop. firstLaunchDone, read by startUpChecks, decides whether the steps
 * write defaults, and step 5 turns it on. At the end handOver drops the pictures and replaces the
 * scene with the main menu.
 */
#include "screens/front/LogoScene.h"

#include "bridge/AdLayer.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "gameplay/LevelProgress.h"
#include "screens/front/FrontKit.h"
#include "screens/front/MenuScene.h"
#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "services/ZVInApp.h"
#include "services/ScreenKit.h"
#include "services/StoreKeys.h"
#include "services/Unlocks.h"

int LogoScene::maxPlayedLevel = 0;

namespace {

constexpr int kFirstLaunchCoins = 1000;
constexpr int kZones = 6;

// The first-launch writes of one step (none for the steps that only count or show). Each
// default lands only on a key that holds no value: a store with progress but a damaged or lost
// "ISFirstLaunch" (or a first launch killed part way) gets the flag and its missing defaults
// back, never its coins, unlocks, zone keys or power-up flags reset.
void writeFirstLaunchKeys(int step, bool& firstLaunchDone) {
  eng::UserDefault* store = eng::UserDefault::getInstance();
  const auto setBool = [store](const std::string& key, bool value) {
    if (!store->hasKey(key.c_str())) store->setBoolForKey(key.c_str(), value);
  };
  const auto setInt = [store](const char* key, int value) {
    if (!store->hasKey(key)) store->setIntegerForKey(key, value);
  };
  switch (step) {
    case 0: {
      setInt(pf::keys::kBalance, kFirstLaunchCoins);
      ZVInApp* inApp = ZVInApp::getinstance();
      // The total is read back from the store, not taken from the constant, because a kept balance
      // wins over the default: an empty store gives 1000, one that holds 250 stays at 250. It
      // replaces what loadEconomyAndFonts read before the key was there.
      inApp->setTotalCoinsEarned(store->getInteger64ForKey(pf::keys::kBalance));
      GameEngine::getinstance()->setLableCoinsEarned(inApp->getTotalCoinsEarned());
      setBool(pf::keys::numbered(pf::keys::kUnlockedLevel, 1).c_str(), true);
      setInt(pf::keys::kRateMe, 1);
      break;
    }
    case 2:
      setBool(pf::keys::kGameCompleted, false);
      setBool(pf::keys::kShowGameCompletePopup, false);
      for (int kind : {1, 2, 3, 4, 6}) setBool(pf::keys::numbered(pf::keys::kShowIntroduction, kind), true);
      // Zone 1 starts open: its key gets true, those of zones 2 to 6 get false.
      for (int zone = 1; zone <= kZones; ++zone)
        setBool(std::to_string(zone) + pf::keys::kZoneOpenSuffix, zone == 1);
      break;
    case 3:
      // The two switches go through MediaPlayer instead of setBool, so their keys are tested by
      // hand; a choice already stored is kept.
      if (!store->hasKey(pf::keys::kMusic)) MediaPlayer::setMusicEnabled(true);
      if (!store->hasKey(pf::keys::kSound)) MediaPlayer::setSoundEnabled(true);
      ZVInApp::getinstance()->LoadUserDefaults();
      break;
    case 4:
      for (int zone = 1; zone <= kZones; ++zone)
        setBool(pf::keys::numbered(pf::keys::kZoneFinished, zone), false);
      break;
    case 5:
      firstLaunchDone = true;
      if (!store->hasKey(pf::keys::kDataVersion)) store->setStringForKey(pf::keys::kDataVersion, "0.0.0");
      setBool(pf::keys::kDataUpdated, false);
      // Written over a damaged value: this is the repair.
      store->setBoolForKey(pf::keys::kFirstLaunchDone, true);
      setBool(pf::keys::kFreeExtraCutUsed, false);
      setBool(pf::keys::kFreePowerCutUsed, false);
      setBool(pf::keys::kFreeSkipUsed, false);
      break;
    default:
      break;
  }
}

void writeFirstLaunchStep(int step, bool& firstLaunchDone) {
  // Once the first launch is done only step 3 has work, because the settings must be loaded on
  // every start; on a first launch step 3 loads them after its own writes.
  if (firstLaunchDone) {
    if (step == 3) ZVInApp::getinstance()->LoadUserDefaults();
    return;
  }
  {
    // Each step's keys land together; "ISFirstLaunch" comes last, so a launch killed
    // part way runs the whole block again.
    eng::UserDefault::Batch batch;
    writeFirstLaunchKeys(step, firstLaunchDone);
  }
  // Flushed after the batch has closed, so the writes it gathered, the mark included, are part of
  // what is flushed.
  if (step == 5) eng::UserDefault::getInstance()->flush();
}

}  // namespace

eng::Scene* LogoScene::scene() {
  eng::Scene* scene = eng::Scene::create();
  LogoScene* layer = LogoScene::create();
  // A layer that cannot be built still yields the scene, only empty.
  if (scene == nullptr || layer == nullptr) return scene;
  scene->addChild(layer);
  return scene;
}

LogoScene* LogoScene::create() {
  loadEconomyAndFonts();
  auto* layer = new LogoScene();
  return eng::autoreleased(layer, layer->init());
}

void LogoScene::loadEconomyAndFonts() {
  ZVInApp::getinstance()->setTotalCoinsEarned(
      eng::UserDefault::getInstance()->getInteger64ForKey(pf::keys::kBalance));
  GameEngine::getinstance()->LoadFont();
}

bool LogoScene::init() {
  if (!eng::LayerColor::initWithColor(eng::Color4B{255, 255, 255, 255}, 0.0f, 0.0f)) return false;
  setContentSize(eng::Director::getInstance()->getWinSize());
  front::applySideFill(0);
  const front::Anchors a = front::anchors();

  splashAsset = kit::loadAsset(kit::kSplashAsset);
  logoLayer = eng::Layer::create();
  addChild(logoLayer, 0);
  eng::FileUtils* files = eng::FileUtils::getInstance();
  if (eng::Sprite* logo = eng::Sprite::create(files->fullPathForFilename("logo.png"))) {
    logo->setPosition(a.centre);
    logoLayer->addChild(logo, 0);
  } else {
    eng::logError("LogoScene: logo.png is missing; the first seconds show white");
  }
  // Later pictures lie over earlier ones (z 0, 1, 2), so UpdateFrame only has to show them and
  // hides nothing.
  if (eng::Sprite* partner = eng::Sprite::create(files->fullPathForFilename("Tarnly.png"))) {
    partner->setPosition(a.centre);
    partner->setVisible(false);
    logoLayer->addChild(partner, 1, kPartnerLogoTag);
  }
  if (eng::Node* splash = kit::takeFrame(splashAsset, 0)) {
    splash->setPosition(a.centre);
    splash->setVisible(false);
    logoLayer->addChild(splash, 2, kSplashTag);
  }
  logoLayer->setVisible(false);

  eng::log("screens: logo");
  // Called directly to show the layer and start the timers. They fire a second later at the
  // earliest, so firstLaunchDone is set below before step 0 reads it.
  OnAdDismiss(true);
  firstLaunchDone = startUpChecks(true);
  return true;
}

LogoScene::~LogoScene() {
  kit::deleteAsset(splashAsset);
  kit::dropUnusedTextures();
}

bool LogoScene::startUpChecks(bool tellJava) {
  eng::UserDefault* store = eng::UserDefault::getInstance();
  // A missing marker reads as 0, so the starting counts are granted once per store.
  if (store->getIntegerForKey(pf::keys::kPowerUpsSeeded) == 0) {
    {
      // The marker lands with the starting counts, so a killed first start grants them again.
      eng::UserDefault::Batch batch;
      store->setIntegerForKey(pf::keys::kPowerUpsSeeded, 1);
      store->setIntegerForKey(pf::keys::kHintCount, 1);
      store->setIntegerForKey(pf::keys::kExtraCutCount, 1);
      store->setIntegerForKey(pf::keys::kPowerCutCount, 1);
    }
    store->flush();
  }
  const bool done = store->getIntegerForKey(pf::keys::kFirstLaunchDone) == 1;
  if (!done && store->hasKey(pf::keys::kFirstLaunchDone)) {
    // Nothing writes it but true: another value is damage. The first-launch steps repair it and
    // fill in only what is missing.
    eng::logError(
        "LogoScene: the first-launch mark \"ISFirstLaunch\" is damaged (\"%s\"); it is repaired and "
        "the progress kept",
        store->getStringForKey(pf::keys::kFirstLaunchDone).c_str());
  }
  if (tellJava) AdLayer::setCurrentLevel(0);
  {
    // Written on each start and before the scan below, so level 0 is there to be found even in an
    // empty store.
    eng::UserDefault::Batch batch;
    store->setBoolForKey(pf::keys::numbered(pf::keys::kUnlockedLevel, 0).c_str(), true);
    store->setIntegerForKey(pf::keys::kLastUnlocked, 0);
  }
  getMaxUnlockedLevel();
  return done;
}

// Restarts the step machine from step 0. The timers are removed before they are added, so a
// repeated call leaves one of each.
void LogoScene::OnAdDismiss(bool) {
  GameEngine::getinstance()->setCurrentScene(STATE_LOGOSCENE);
  if (logoLayer != nullptr) logoLayer->setVisible(true);
  step = 0;
  unschedule(&LogoScene::InitializeUserDefaults);
  unschedule(&LogoScene::UpdateFrame);
  schedule(&LogoScene::InitializeUserDefaults, 1.0f);
  schedule(&LogoScene::UpdateFrame, 2.0f);
}

int LogoScene::getMaxUnlockedLevel() {
  const int highest = pf::progress::highestUnlockedLevel();
  // A highest level of 0 can mean that just level 0 is open or that no key is set at all; the
  // second test tells the two apart.
  if (highest > 0 || pf::progress::isUnlocked(0)) maxPlayedLevel = highest;
  return maxPlayedLevel;
}

void LogoScene::runStartUpAtOnce() {
  loadEconomyAndFonts();
  GameEngine::getinstance()->setCurrentScene(STATE_LOGOSCENE);
  // The level about to open tells the Java side the highest unlocked level itself.
  bool done = startUpChecks(false);
  // Steps 1 and 6 write nothing in either run, so the loop makes the same writes as the timed
  // screen does.
  for (int s = 0; s < kHandOverStep; ++s) writeFirstLaunchStep(s, done);
}

void LogoScene::InitializeUserDefaults(float) {
  if (handedOver) return;
  if (runStep(step)) return;
  handOver();
}

// With step 0 run at about 1 s, step 2 comes at 3 s and marks the partner logo, which the
// two-second timer shows at 4 s; step 4 at 5 s marks the splash, shown at 6 s; the tick at 8 s
// finds step 7 and gets false, which makes the caller hand over.
bool LogoScene::runStep(int number) {
  if (number >= kHandOverStep) return false;
  switch (number) {
    case 1:
      step = 2;
      return true;
    case 2:
      partnerLogoPending = true;
      break;
    case 4:
      splashPending = true;
      break;
    case 6:
      step = 7;
      return true;
    default:
      break;
  }
  writeFirstLaunchStep(number, firstLaunchDone);
  ++step;
  return true;
}

void LogoScene::handOver() {
  handedOver = true;
  unscheduleAllSelectors();
  stopAllActions();
  removeAllChildrenWithCleanup(true);
  // The layer went with the children; the null keeps UpdateFrame and OnAdDismiss from touching it.
  logoLayer = nullptr;
  GameEngine::initSound();
  GameEngine::getinstance()->setCurrentScene(STATE_MENUSCENE);
  eng::Scene* menu = MenuScene::scene();
  if (menu == nullptr) {
    eng::logError("LogoScene: the main menu cannot be built; the logo screen stays");
    return;
  }
  eng::Director::getInstance()->replaceScene(menu);
}

void LogoScene::UpdateFrame(float) {
  if (logoLayer == nullptr) return;
  if (partnerLogoPending) {
    partnerLogoPending = false;
    if (eng::Node* partner = logoLayer->getChildByTag(kPartnerLogoTag)) partner->setVisible(true);
  }
  if (splashPending) {
    splashPending = false;
    if (eng::Node* splash = logoLayer->getChildByTag(kSplashTag)) splash->setVisible(true);
  }
}
