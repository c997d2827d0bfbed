#include "gameplay/HelloWorld.h"

#include <cmath>
#include <cstdio>

#include "app/GameEngine.h"
#include "app/MediaPlayer.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "formats/Codes.h"
#include "gameplay/ConveyorBuilder.h"
#include "gameplay/CutParticles.h"
#include "gameplay/LevelProgress.h"
#include "gameplay/LevelTable.h"
#include "gameplay/OutcomeDecision.h"
#include "gameplay/Slicer.h"
#include "gameplay/TouchTrailLayer.h"
#include "geometry/PolygonSprite.h"
#include "level/LevelReader.h"
#include "level/ZVSprite.h"
#include "screens/Utils.h"
#include "screens/ZVInApp.h"

bool IsSlicedOn = false;

int HelloWorld::currentLevel = 1;
int HelloWorld::remainSlice = 0;
bool HelloWorld::ISShowInstruction = false;
PowerUpPanel* HelloWorld::pPowerUplayer = nullptr;
bool HelloWorld::isMusicEnable = true;
float HelloWorld::timeStep = HelloWorld::kFrameStep;
int HelloWorld::themeCode = pf::code(pf::Theme::Birthday);

GameLayerParts& gameLayerParts() {
  static GameLayerParts parts;
  return parts;
}

namespace {

constexpr const char* kLevelFolder = "Test_Levels";
constexpr float kSliceSoundDistance = 100.0f;

eng::Texture2D* loadTexture(const char* file) {
  return eng::TextureCache::getInstance()->addImage(eng::FileUtils::getInstance()->fullPathForFilename(file));
}

void showNode(eng::Node* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

void placeAt(eng::Node* node, const eng::Vec2& position) {
  if (node != nullptr) node->setPosition(position);
}

// Size in points of an element's picture on the board.
eng::Size pictureSize(const Body& body) {
  eng::Texture2D* texture = body.getTexture();
  if (texture == nullptr) return {};
  const eng::Size content = texture->getContentSize();
  return {content.width * body.getWidth(), content.height * body.getHeight()};
}

// The last level the player may play (the unlock keys, scanned from 0 to 90).
int highestUnlockedLevel() {
  auto* store = eng::UserDefault::getInstance();
  int highest = 0;
  for (int n = 0; n <= 90; ++n) {
    if (store->getBoolForKey(pf::progress::levelKey("IsUnlockedLevels", n).c_str())) highest = n;
  }
  return highest;
}

void reportHighestUnlockedLevel() {
  if (gameLayerParts().reportHighestUnlockedLevel)
    gameLayerParts().reportHighestUnlockedLevel(highestUnlockedLevel());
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
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

HelloWorld::HelloWorld() : slicer(std::make_unique<Slicer>()) {
  initVariable();
  setTouchEnabled(true);
  board.onBonusCut = [this] {
    if (hud) hud->setCutIcon(remainingCuts, true);
    ++remainingCuts;
  };
}

bool HelloWorld::init() {
  if (!eng::Layer::init()) return false;

  // The level file is read first: a level that cannot be read changes nothing, and the
  // player stays on the screen they came from.
  themeCode = Utils::GetThemeOfLevelNo(currentLevel);
  levelReader = LevelReader::create(kLevelFolder, currentLevel);
  if (!levelReader) {
    eng::logError("HelloWorld: level %d cannot be read; staying on the previous screen", currentLevel);
    return false;
  }

  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  registerWithEngine();

  eng::Director* director = eng::Director::getInstance();
  const eng::Size win = director->getWinSize();
  windowSize = eng::Vec2(win.width, win.height);
  windowCentre = windowSize * 0.5f;
  const eng::Vec2 origin = director->getVisibleOrigin();
  const eng::Size visible = director->getVisibleSize();
  visibleRect = eng::Rect(origin, visible);
  topLeft = eng::Vec2(origin.x, origin.y + visible.height);
  topRight = eng::Vec2(origin.x + visible.width, origin.y + visible.height);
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

  initPhysics();
  if (!loadLevelData()) return false;
  createFirstLevelInstructionLayer();
  CheckForAddingPowerUP();

  reportHighestUnlockedLevel();
  if (instructionLayer != nullptr) instructionLayer->CreateInstructionFor(currentLevel, resultScreenAsset);

  setTouchEnabled(true);
  scheduleUpdate();
  return true;
}

HelloWorld::~HelloWorld() {
  unregisterFromEngine();
  UnLoadAsset();
  UnLoadLevel();
  eng::TextureCache::getInstance()->removeUnusedTextures();
  if (pPowerUplayer != nullptr && pPowerUplayer->getParent() == this) {
    pPowerUplayer->Detach();
    pPowerUplayer = nullptr;
  }
}

void HelloWorld::setPowerCutArmed(bool armed) {
  powerCutArmed = armed;
  if (trailLayer != nullptr) trailLayer->setPowerCutArmed(armed);
}

void HelloWorld::setHintRunning(bool running) {
  hintRunning = running;
  if (trailLayer != nullptr) trailLayer->setHintRunning(running);
}

void HelloWorld::registerWithEngine() {
  GameEngine* engine = GameEngine::getinstance();
  engine->SetGameLayer(this);
  engine->setGameLayerPauseAction([this] { keyBackClicked(); });
}

void HelloWorld::unregisterFromEngine() {
  GameEngine* engine = GameEngine::getinstance();
  // A newer game layer may already have registered itself.
  if (engine->getGameLayer() != this) return;
  engine->SetGameLayer(nullptr);
  engine->setGameLayerPauseAction(nullptr);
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

int HelloWorld::GetBackgroungMusicofTheme() {
  if (themeCode == pf::Theme::Birthday) return MediaPlayer::kTheme1Music;
  if (themeCode == pf::Theme::Love) return MediaPlayer::kTheme3Music;
  return MediaPlayer::kTheme2Music;
}

void HelloWorld::initVariable() {
  cutCounted = false;
  hasConveyor = false;
  levelWon = false;
  levelFailed = false;
  outOfCuts = false;
  introBodyPending = false;
  tutorial.reset();
  boardSettled = false;
  cutMade = false;
  extraCutLimit = false;
  setPowerCutArmed(false);
  setHintRunning(false);
  board.resetBonusCut();
  panelClosed = true;
  ISShowInstruction = false;
  firstLevelRect.reset();
  areaOnBoard = 0.0;
  totalArea = 0.0;
  targetPercent = 0;
  progressValue = 0;
  cutBudget = 0;
  cutsUsed = 0;
  removeChildByTag(kTagTutorialOverlay, true);
  setTouchEnabled(true);
  touchScaleX = 1.0f;
  touchScaleY = 1.0f;
}

// --- level set-up --------------------------------------------------------------------------------

void HelloWorld::initPhysics() {
  board.createWorld(this);
  timeStep = kFrameStep;
}

bool HelloWorld::loadLevelData() {
  if (!levelReader) levelReader = LevelReader::create(kLevelFolder, currentLevel);
  if (!levelReader) {
    eng::logError("HelloWorld: level %d cannot be read", currentLevel);
    return false;
  }
  loadedLevel = currentLevel;
  const std::vector<ZVSprite*> sprites = levelReader->GetAllElementsoftheLevel();
  bodies.assign(sprites.size(), Body());
  for (size_t i = 0; i < sprites.size(); ++i) {
    const ZVSprite* sprite = sprites[i];
    Body& body = bodies[i];
    body.setType(sprite->getBodyType());
    body.setColor(sprite->getBodtColor());
    body.setWidth(sprite->getScaleX());
    body.setHeight(sprite->getScaleY());
    body.setXops(sprite->getPositionX() + windowCentre.x);
    body.setYops(sprite->getPositionY() + visibleRect.getMinY());
    body.setAngle(sprite->getRotation());
    body.setProperty(sprite->getBodyProperty());
    body.setTexture(sprite->getTexture());
    body.setTemporaryVertices(sprite->getTemporaryVertices());
  }
  hintCuts = levelReader->GetAllFakeCutsoftheLevel();
  AddElementsObstacles();
  return true;
}

void HelloWorld::AddElementsObstacles() {
  for (size_t i = 0; i < bodies.size(); ++i) {
    buildingElement = static_cast<int>(i);
    if (bodies[i].getType() == pf::ElementType::Obstacle) {
      addobstacles(bodies[i], true);
    } else if (bodies[i].getType() == pf::ElementType::Loose) {
      addElements(bodies[i], true, static_cast<int>(i));
    }
  }
  buildingElement = -1;
  if (hasConveyor) CreateChainForConveyor();

  targetPercent = pf::LevelTable::targetPercent(loadedLevel);
  cutBudget = pf::LevelTable::cutBudget(loadedLevel);
  remainingCuts = cutBudget;
  extraCutCount = ZVInApp::getinstance()->getNumberofSlicestobeProvided();

  levelTotalArea();
  if (hud) hud->startLevel(remainingCuts, targetPercent);
}

void HelloWorld::addobstacles(const Body& body, bool create) {
  if (!create) return;
  const eng::Size size = pictureSize(body);
  const eng::Rect rect(body.getXops(), body.getYops(), size.width, size.height);
  if (body.getProperty() == pf::Property::ArrowArea) {
    arrowRect = rect;
    ShowArrowAnimation(arrowRect, body.getProperty());
    return;
  }
  Polygon* polygon = Polygon::createBasePolygon(getWorld(), body, {loadedLevel, buildingElement});
  if (polygon == nullptr) return;
  boardLayer->addChild(polygon, -4);
  if (body.getProperty() == pf::Property::IntroducedObstacle) {
    board.setIntroducedBody(polygon);
    introBodyPending = true;
    introBodyRect = rect;
    showExtraBodyForIntroduction(introBodyRect, body.getProperty());
  }
}

void HelloWorld::addElements(const Body& body, bool create, int index) {
  if (body.getProperty() == pf::Property::ConveyorWheel) {
    Polygon* wheel = Polygon::createPolygon(getWorld(), body, false, {loadedLevel, index});
    if (wheel == nullptr) return;
    const int tag = boardLayer->getChildByTag(kTagConveyorWheelA) != nullptr ? kTagConveyorWheelB
                                                                             : kTagConveyorWheelA;
    boardLayer->addChild(wheel, -4, tag);
    pf::conveyor::attachWheelMotor(*getWorld(), wheel->getBody(), body);
    hasConveyor = true;
    return;
  }
  if (!create) return;
  Polygon* polygon = Polygon::createPolygon(getWorld(), body, false, {loadedLevel, index});
  if (polygon == nullptr) return;
  boardLayer->addChild(polygon, -4);
  if (loadedLevel == 1 && index == 0) {
    const eng::Size size = pictureSize(body);
    firstLevelRect = std::make_unique<eng::Rect>(body.getXops(), body.getYops(), size.width, size.height);
  }
}

void HelloWorld::CreateChainForConveyor() {
  auto* wheelA = dynamic_cast<PolygonSprite*>(boardLayer->getChildByTag(kTagConveyorWheelA));
  auto* wheelB = dynamic_cast<PolygonSprite*>(boardLayer->getChildByTag(kTagConveyorWheelB));
  if (wheelA == nullptr || wheelB == nullptr) {
    // A belt needs two wheels; a lone wheel just turns.
    eng::log("HelloWorld: level %d has one conveyor wheel; no belt", loadedLevel);
    return;
  }
  if (ropeTexture == nullptr) {
    ropeTexture = loadTexture("rope.png");
    if (ropeTexture != nullptr) ropeTexture->retain();
  }
  pf::conveyor::buildBelt(*getWorld(), *boardLayer, *wheelA, *wheelB, ropeTexture, loadedLevel);
}

void HelloWorld::ClearAllBodies() {
  board.clearAllBodies();
}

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
  if (instructionLayer != nullptr) instructionLayer->CreateInstructionFor(loadedLevel, resultScreenAsset);
  CheckForAddingPowerUP();

  ++restartCount;
  if (restartCount >= 2 && pPowerUplayer != nullptr) pPowerUplayer->ShowGlow();
  eng::log("Restart Count%d", restartCount);

  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  unschedule(&HelloWorld::replaceSCeneWithLevelComplete);
  unschedule(&HelloWorld::replaceSCeneWithLevelFailed);
  ClearAllBodies();
  initVariable();
  MediaPlayer::StopBackgroundMusic();
  MediaPlayer::playBackgroundMusic(GetBackgroungMusicofTheme(), true);

  initPhysics();
  AddElementsObstacles();

  if (hud) hud->resetProgressFill();
  if (introBodyPending) {
    showNode(instructionLayer, true);
    showNode(arrowLayer, true);
  }
  if (gameLayerParts().analyticsEvent) {
    char event[64];
    std::snprintf(event, sizeof event, "%d%s", loadedLevel, "Replay");
    gameLayerParts().analyticsEvent(event);
  }
}

bool HelloWorld::GoToNextLevel() {
  reportHighestUnlockedLevel();
  std::unique_ptr<LevelReader> next = LevelReader::create(kLevelFolder, currentLevel);
  if (!next) {
    eng::logError("HelloWorld: level %d cannot be read; level %d stays", currentLevel, loadedLevel);
    currentLevel = loadedLevel;
    return false;
  }
  unschedule(&HelloWorld::replaceSCeneWithLevelComplete);
  unschedule(&HelloWorld::replaceSCeneWithLevelFailed);
  unloadAllSceneData();
  initVariable();
  themeCode = Utils::GetThemeOfLevelNo(currentLevel);
  initPhysics();
  levelReader = std::move(next);
  loadLevelData();
  if (instructionLayer != nullptr) instructionLayer->CreateInstructionFor(currentLevel, resultScreenAsset);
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
    ropeTexture = nullptr;
  }
}

// --- slicing -------------------------------------------------------------------------------------

void HelloWorld::castCut(const eng::Vec2& a, const eng::Vec2& b) {
  if (b2World* world = getWorld()) slicer->castCut(*world, a, b);
}

void HelloWorld::ResetAllCutPoints() {
  if (b2World* world = getWorld()) Slicer::resetCutPoints(*world);
}

void HelloWorld::splitPolygonSprite(PolygonSprite* sprite) {
  if (slicer->split(board, *boardLayer, sprite, eng::Vec2(-windowSize.x, -windowSize.y))) countCut();
}

void HelloWorld::clearSlices() {
  board.clearSlices();
}

void HelloWorld::checkAndSliceObjects() {
  b2World* world = getWorld();
  if (world == nullptr) return;
  for (PolygonSprite* sprite : slicer->slicedSprites(*world, powerCutArmed)) {
    MediaPlayer::playSoundEffect(MediaPlayer::kBoxCut);
    splitPolygonSprite(sprite);
    particleGenration(swipeStart, powerCutArmed);
    applyTutorialAction(tutorial.onCut());
  }
  // Only a swipe that spent a cut uses the power cut up (the cut-made flag would still
  // be set by any earlier cut of the level).
  if (cutCounted && powerCutArmed) {
    if (pPowerUplayer != nullptr) pPowerUplayer->CheckForPowerUpEnabled(pf::code(pf::PowerUp::PowerCut), true, 0);
    setPowerCutArmed(false);
    showNode(powerStrip, false);
    showNode(powerStartMarker, false);
    showNode(powerEndMarker, false);
  }
}

// One swipe spends at most one cut, however many boxes it splits.
void HelloWorld::countCut() {
  if (cutCounted || remainingCuts <= 0) return;
  --remainingCuts;
  ++cutsUsed;
  cutMade = true;
  extraCutLimit = false;
  if (pPowerUplayer != nullptr) pPowerUplayer->SetPowerUpEnabled(pf::code(pf::PowerUp::ExtraCut), true);
  if (hud) hud->setCutIcon(remainingCuts, false);
  cutCounted = true;
}

void HelloWorld::particleGenration(const eng::Vec2& point, bool power) {
  eng::Layer* layer = eng::Layer::create();
  const eng::Color4F colour =
      power ? eng::Color4F{1.0f, 0.83f, 0.56f, 1.0f} : eng::Color4F{1.0f, 1.0f, 1.0f, 1.0f};
  eng::ParticleSystemQuad* particles = createCutParticles(0.5f, colour);
  if (layer == nullptr || particles == nullptr) return;
  particles->setPosition(point);
  layer->addChild(particles);
  addChild(layer, 5);
  particles->runAction(eng::MoveTo::create(0.25f, swipeEnd));
  // Once the last star has died (0.5 s of emission, 0.5 s of life) the burst is gone;
  // dropping it keeps a long session on one level from piling them up.
  layer->runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::CallFunc::create([layer] {
                                            layer->removeFromParentAndCleanup(true);
                                          })}));
}

// --- input ---------------------------------------------------------------------------------------

void HelloWorld::showCutMarkers() {
  const bool power = powerCutArmed;
  showNode(power ? powerStartMarker : cutStartMarker, true);
  showNode(power ? powerEndMarker : cutEndMarker, true);
  showNode(power ? powerStrip : cutStrip, true);
}

void HelloWorld::hideCutMarkers() {
  const bool power = powerCutArmed;
  showNode(power ? powerStartMarker : cutStartMarker, false);
  showNode(power ? powerEndMarker : cutEndMarker, false);
  showNode(power ? powerStrip : cutStrip, false);
}

void HelloWorld::placeCutMarkers() {
  placeAt(cutStartMarker, swipeStart);
  placeAt(powerStartMarker, swipeStart);
  placeAt(cutEndMarker, swipeEnd);
  placeAt(powerEndMarker, swipeEnd);
}

void HelloWorld::dismissIntroducedBody() {
  if (!introBodyPending) return;
  introBodyPending = false;
  board.queueRemoval(board.getIntroducedBody());
  if (arrowLayer != nullptr) {
    arrowLayer->removeAllChildren();
    arrowLayer->setVisible(false);
  }
}

void HelloWorld::onTouchesBegan(const eng::TouchList& touches) {
  for (eng::Touch* touch : touches) {
    const eng::Vec2 p = convertTouchToNodeSpace(touch);
    if (p.x > 0.0f && p.y > 0.0f) {
      swipeStart = eng::Vec2(p.x / touchScaleX, p.y / touchScaleY);
      swipeEnd = swipeStart;
    }
    if (cutStartMarker != nullptr && cutEndMarker != nullptr && cutStrip != nullptr) {
      showCutMarkers();
      placeCutMarkers();
    }
    dismissIntroducedBody();
    if (pPowerUplayer != nullptr) {
      pPowerUplayer->setvisibilityfalse();
      if (!panelClosed && pPowerUplayer->isVisible()) {
        panelClosed = true;
        pPowerUplayer->Hide();
      }
    }
    if (instructionLayer != nullptr && instructionLayer->isVisible()) {
      instructionLayer->Clear();
      instructionLayer->setVisible(false);
    }
    if (ISShowInstruction) applyTutorialAction(tutorial.onTouchBegan());
  }
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
}

void HelloWorld::onTouchesMoved(const eng::TouchList& touches) {
  for (eng::Touch* touch : touches) {
    if (remainingCuts > 0 && swipeStart.x > 0.0f && swipeStart.y > 0.0f && swipeEnd.x > 0.0f &&
        swipeEnd.y > 0.0f) {
      const eng::Vec2 p = convertTouchToNodeSpace(touch);
      swipeEnd = eng::Vec2(p.x / touchScaleX, p.y / touchScaleY);
    }
    if (!IsSlicedOn && swipeStart.distance(swipeEnd) > kSliceSoundDistance) {
      IsSlicedOn = true;
      MediaPlayer::playSoundEffect(MediaPlayer::kSlice);
    }
    placeAt(cutEndMarker, swipeEnd);
    placeAt(powerEndMarker, swipeEnd);
  }
}

void HelloWorld::onTouchesEnded(const eng::TouchList& touches) {
  for (eng::Touch* touch : touches) {
    const eng::Vec2 p = convertTouchToNodeSpace(touch);
    swipeEnd = eng::Vec2(p.x / touchScaleX, p.y / touchScaleY);
    cutCounted = false;
    IsSlicedOn = false;
    ResetAllCutPoints();
    // A tap (or a swipe that ends straight above its start) casts nothing.
    if (swipeStart.x != swipeEnd.x) castCut(swipeStart, swipeEnd);
    if (remainingCuts != 0) checkAndSliceObjects();
    hideCutMarkers();
  }
  remainSlice = remainingCuts;
  eng::log("remainednumberofCut%d", remainingCuts);
}

void HelloWorld::onTouchesCancelled(const eng::TouchList& touches) {
  onTouchesEnded(touches);
}

void HelloWorld::draw() {
  if (tutorial.step() == pf::TutorialStep::DemonstrateSwipe && cutStartMarker != nullptr &&
      cutEndMarker != nullptr) {
    swipeStart = cutStartMarker->getPosition();
    swipeEnd = cutEndMarker->getPosition();
  }
  if (cutStartMarker == nullptr || cutEndMarker == nullptr || cutStrip == nullptr) return;
  eng::Sprite* strip = powerCutArmed ? powerStrip : cutStrip;
  if (strip == nullptr) return;
  strip->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
  strip->setPosition(swipeStart);
  strip->setRotation(-std::atan2(swipeStart.y - swipeEnd.y, swipeStart.x - swipeEnd.x) * pf::kRadiansToDegrees);
  const float width = strip->getContentSize().width;
  if (width > 0.0f) strip->setScaleX(swipeStart.distance(swipeEnd) / width);
}

// --- frame ---------------------------------------------------------------------------------------

void HelloWorld::update(float) {
  remainSlice = remainingCuts;
  GameEngine* engine = GameEngine::getinstance();
  if (engine->getCurrentScene() == STATE_HINTLAYER || getWorld() == nullptr) return;

  board.step(timeStep);
  calculatePercentage();
  checkLevelProgress();
  clearSlices();
  if (engine->getCurrentScene() != STATE_LEVELOVER) refreshCoinsLabel();
  board.createQueuedJoints();
  board.flushDeferredRemovals();
}

void HelloWorld::BeginContact(b2Contact* contact) {
  board.beginContact(contact);
}

void HelloWorld::refreshCoinsLabel() {
  const int coins = ZVInApp::getinstance()->getTotalCoinsEarned();
  GameEngine::getinstance()->setLableCoinsEarned(coins);
  if (hud) hud->showCoins(coins, GameEngine::getinstance()->getLableCoinsEarned());
}
