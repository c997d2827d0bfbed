/*
 * Builds one playable level, runs it frame by frame, and rebuilds it in place for a restart or the
 * next level. scene() makes the layer through create(), whose init() reads the level file, adds
 * the HUD and overlays, then sets up the world and its bodies. From then on update() steps the
 * board, measures it, checks the outcome and applies what the contacts queued. The level number,
 * theme, time step and power-up panel live in the shared inPlay() record, so they outlast a single
 * layer. Each rebuild clears the old bodies first, then resets the per-level state, then sets up
 * physics before any element is added.
 */
#include "gameplay/HelloWorld.h"

#include <cstdio>

#include "framework/zvhAsset.h"
#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/textures/TextureCache.h"
#include "formats/Codes.h"
#include "gameplay/LevelProgress.h"
#include "gameplay/Slicer.h"
#include "gameplay/TouchTrailLayer.h"
#include "level/LevelReader.h"
#include "screens/Utils.h"
#include "services/ZVInApp.h"
#include "services/StoreKeys.h"
#include "formats/DataLayout.h"
#include "services/Unlocks.h"

// One record for the whole process, built at the first call. The level must be set in it before
// the layer is created, because init() reads it from here.
pf::LevelInPlay& HelloWorld::inPlay() {
  static pf::LevelInPlay level;
  return level;
}

// Being built at first use, the registry can be filled during start-up whatever order the source
// files initialise in.
GameLayerParts& gameLayerParts() {
  static GameLayerParts parts;
  return parts;
}

namespace {

void showNode(eng::Node* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

void reportHighestUnlockedLevel() {
  // A std::function that was never assigned throws when called, hence the test.
  if (gameLayerParts().reportHighestUnlockedLevel)
    gameLayerParts().reportHighestUnlockedLevel(pf::progress::highestUnlockedLevel());
}

}  // namespace

// --- creation ------------------------------------------------------------------------------------

eng::Scene* HelloWorld::scene() {
  HelloWorld* layer = HelloWorld::create();
  if (layer == nullptr) return nullptr;
  eng::Scene* scene = eng::Scene::create();
  if (scene == nullptr) return nullptr;
  scene->addChild(layer);
  return scene;
}

HelloWorld* HelloWorld::create() {
  auto* layer = new HelloWorld();
  return eng::autoreleased(layer, layer->init());
}

HelloWorld::HelloWorld() : slicer(std::make_unique<Slicer>()) {
  initVariable();
  setTouchEnabled(true);
  board.onBonusCut = [this] {
    // The icon is set before the cut is added because the old count is the index of the first
    // empty icon: with 2 cuts left, icons 0 and 1 are filled, so icon 2 lights up.
    if (hud) hud->setCutIcon(cuts.remaining(), true);
    cuts.add(1);
  };
}

bool HelloWorld::init() {
  if (!eng::Layer::init()) return false;

  // The level file is read first: a level that cannot be read changes nothing, and the
  // player stays on the screen they came from.
  inPlay().theme = Utils::GetThemeOfLevelNo(inPlay().level);
  levelReader = readPlayableLevel(inPlay().level);
  if (!levelReader) return false;  // logged; the player stays on the screen they came from

  GameEngine* engine = GameEngine::getinstance();
  engine->setCurrentScene(STATE_GAMESCENE);

  eng::Director* director = eng::Director::getInstance();
  const eng::Size win = director->getWinSize();
  windowSize = eng::Vec2(win.width, win.height);
  windowCentre = windowSize * 0.5f;
  const eng::Vec2 origin = director->getVisibleOrigin();
  const eng::Size visible = director->getVisibleSize();
  visibleRect = eng::Rect(origin, visible);
  restartCount = 0;

  LoadAsset();
  CreateHUDLayer();
  CreatePauseLayer();
  CreateLevelCompleteLayer();
  CreateLevelFailedLayer();
  CreateGameLayer();
  CreateAdScreenLayer();
  CreateRateUsLayer();
  CreateArrowLayer();
  createPowerUpLayer();
  createInstructionLayer();
  CreateHintLayer();

  // The physics world has to be set up before the level's elements are built; RestartGame and
  // GoToNextLevel keep the same order.
  initPhysics();
  if (!loadLevelData()) return false;
  createFirstLevelInstructionLayer();
  CheckForAddingPowerUP();

  reportHighestUnlockedLevel();
  if (instructionLayer != nullptr)
    instructionLayer->CreateInstructionFor(inPlay().level, resultScreenAsset.get());

  setTouchEnabled(true);
  scheduleUpdate();
  return true;
}

HelloWorld::~HelloWorld() {
  // Releases the rope texture and clears the bodies, so it runs before the world is destroyed and
  // before the cache drops textures nobody uses.
  UnLoadAsset();
  UnLoadLevel();
  eng::TextureCache::getInstance()->removeUnusedTextures();
  // The panel pointer is shared between layers, so it is cleared only while it names a child of
  // this one; a panel that belongs to another layer is left alone.
  if (inPlay().panel != nullptr && inPlay().panel->getParent() == this) {
    inPlay().panel->Detach();
    inPlay().panel = nullptr;
  }
}

void HelloWorld::setPowerCutArmed(bool armed) {
  powerCutArmed = armed;
  // Null while the constructor runs, since initVariable() comes through here before any child
  // exists.
  if (trailLayer != nullptr) trailLayer->setPowerCutArmed(armed);
}

void HelloWorld::setHintRunning(bool running) {
  hintRunning = running;
  if (trailLayer != nullptr) trailLayer->setHintRunning(running);
}

void HelloWorld::onEnter() {
  eng::Layer::onEnter();
  eng::log("void HelloWorld::onEnter()%d", 8);
}

void HelloWorld::onEnterTransitionDidFinish() {
  eng::Layer::onEnterTransitionDidFinish();
  setKeypadEnabled(true);
  MediaPlayer::StopBackgroundMusic();
  MediaPlayer::playBackgroundMusic(GetBackgroungMusicofTheme(), true);
}

void HelloWorld::onViewResized() {
  // The board keeps the place it was laid at (the bodies, the hint's cuts and a restart all
  // measure from the same edge); only the HUD follows the window's corners.
  eng::Director* director = eng::Director::getInstance();
  if (hud) hud->followView(eng::Rect(director->getVisibleOrigin(), director->getVisibleSize()));
}

int HelloWorld::GetBackgroungMusicofTheme() {
  if (inPlay().theme == pf::Theme::Birthday) return MediaPlayer::kTheme1Music;
  if (inPlay().theme == pf::Theme::Love) return MediaPlayer::kTheme3Music;
  return MediaPlayer::kTheme2Music;
}

// Run by the constructor, by a restart and by a move to the next level. The restart count and
// loadedLevel are not reset here.
void HelloWorld::initVariable() {
  hasConveyor = false;
  levelState = pf::outcome::LevelState::Playing;
  introBodyPending = false;
  tutorial.reset();
  boardSettled = false;
  restPatience.reset();
  cuts.start(0);
  setPowerCutArmed(false);
  setHintRunning(false);
  board.resetBonusCut();
  panel.reset();
  inPlay().tutorialRunning = false;
  firstLevelRect.reset();
  areaOnBoard = 0.0;
  totalArea = 0.0;
  targetPercent = 0;
  progressValue = 0;
  removeChildByTag(kTagTutorialOverlay, true);
  setTouchEnabled(true);
  touchScaleX = 1.0f;
  touchScaleY = 1.0f;
}

// --- level flow ----------------------------------------------------------------------------------

void HelloWorld::ClearAllBodies() {
  board.clearAllBodies();
  if (boardLayer != nullptr) {
    // All bolt pictures share one tag and each call removes a single child, so three bolts take
    // three passes.
    while (boardLayer->getChildByTag(kTagBoltPicture) != nullptr)
      boardLayer->removeChildByTag(kTagBoltPicture, true);
  }
}

// Callers clear the bodies first, while the world still exists. A restart skips this call and so
// keeps the reader, the hint cuts and the element records.
void HelloWorld::UnLoadLevel() {
  hintCuts.clear();
  levelReader.reset();
  board.destroyWorld();
  bodies.clear();
}

void HelloWorld::unloadAllSceneData() {
  ClearAllBodies();
  UnLoadLevel();
}

void HelloWorld::RestartGame() {
  if (instructionLayer != nullptr)
    instructionLayer->CreateInstructionFor(loadedLevel, resultScreenAsset.get());
  CheckForAddingPowerUP();

  ++restartCount;
  // The first restart makes the count 1 and shows nothing; the second makes it 2 and starts the
  // glow.
  if (restartCount >= 2 && inPlay().panel != nullptr) inPlay().panel->ShowGlow();
  eng::log("Restart Count%d", restartCount);

  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  // A result screen still scheduled by the previous attempt would otherwise open over the new one.
  unschedule(&HelloWorld::replaceSCeneWithLevelComplete);
  unschedule(&HelloWorld::replaceSCeneWithLevelFailed);
  ClearAllBodies();
  initVariable();
  MediaPlayer::StopBackgroundMusic();
  MediaPlayer::playBackgroundMusic(GetBackgroungMusicofTheme(), true);

  initPhysics();
  AddElementsObstacles();

  if (hud) hud->resetProgressFill();
  // initVariable() cleared this flag above, so it is true here only if rebuilding the elements set
  // it again.
  if (introBodyPending) {
    showNode(instructionLayer, true);
    showNode(arrowLayer, true);
  }
  if (gameLayerParts().analyticsEvent) {
    char event[64];
    // Level 12 gives "12Replay".
    std::snprintf(event, sizeof event, "%d%s", loadedLevel, "Replay");
    gameLayerParts().analyticsEvent(event);
  }
}

bool HelloWorld::GoToNextLevel() {
  reportHighestUnlockedLevel();
  // Read into a local first, so that a refused file leaves the current board and its reader
  // untouched.
  std::unique_ptr<LevelReader> next = readPlayableLevel(inPlay().level);
  if (!next) {
    inPlay().level = loadedLevel;
    return false;
  }
  unschedule(&HelloWorld::replaceSCeneWithLevelComplete);
  unschedule(&HelloWorld::replaceSCeneWithLevelFailed);
  unloadAllSceneData();
  initVariable();
  inPlay().theme = Utils::GetThemeOfLevelNo(inPlay().level);
  initPhysics();
  // Handed over only after the unload, which resets levelReader and would discard the new one.
  levelReader = std::move(next);
  loadLevelData();
  // Only now is the new level the loaded one: its power-up arrives with it.
  CheckForAddingPowerUP();
  if (instructionLayer != nullptr)
    instructionLayer->CreateInstructionFor(inPlay().level, resultScreenAsset.get());
  MediaPlayer::StopBackgroundMusic();
  MediaPlayer::playBackgroundMusic(GetBackgroungMusicofTheme(), true);
  reportHighestUnlockedLevel();
  return true;
}

void HelloWorld::UnLoadAsset() {
  ClearAllBodies();
  firstLevelRect.reset();
  unloadHudAssets();
  if (ropeTexture != nullptr) {
    ropeTexture->release();
    // Set to null so that a second call cannot release the texture twice.
    ropeTexture = nullptr;
  }
}

// --- frame ---------------------------------------------------------------------------------------

void HelloWorld::update(float) {
  // Published before the early return, so the count stays current while the hint replay runs and
  // this board stands still.
  inPlay().remainingCuts = cuts.remaining();
  GameEngine* engine = GameEngine::getinstance();
  if (engine->getCurrentScene() == STATE_HINTLAYER || getWorld() == nullptr) return;

  outcomeBodiesRecorded = false;
  // One walk over the bodies after the step: each sprite follows its body and is measured
  // (calculatePercentage, recorded for the outcome check).
  startMeasuringBoard();
  // The step length comes from the shared record, not from the frame's own time: pauseWorld() sets
  // it to 0, and the walk and the checks below still run.
  board.step(inPlay().timeStep, [this](b2Body* body, PolygonSprite* sprite) { measureBody(body, sprite); });
  finishMeasuringBoard();
  checkLevelProgress();
  clearSlices();
  // A won level's payout is stored at once but reaches the counter with the level-complete
  // screen's coins.
  if (engine->getCurrentScene() != STATE_LEVELOVER && !isLevelWon()) refreshCoinsLabel();
  // Box2D locks its world during a step, so joints and removals requested by contacts wait in
  // queues until the step is over.
  board.createQueuedJoints();
  board.flushDeferredRemovals();
}

void HelloWorld::BeginContact(b2Contact* contact) {
  // Box2D calls this from inside board.step(), while the world is locked.
  board.beginContact(contact);
}

void HelloWorld::refreshCoinsLabel() {
  const long long coins = ZVInApp::getinstance()->getTotalCoinsEarned();
  // Stored first, because the text passed to the HUD below is read back from the engine.
  GameEngine::getinstance()->setLableCoinsEarned(coins);
  if (hud) hud->showCoins(coins, GameEngine::getinstance()->getLableCoinsEarned());
}
