#include "gameplay/HelloWorld.h"

#include <algorithm>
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
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "framework/ZVLabelFont.h"
#include "gameplay/CutParticles.h"
#include "gameplay/LevelProgress.h"
#include "gameplay/LevelTable.h"
#include "gameplay/RaycastCallback.h"
#include "gameplay/SliceGeometry.h"
#include "gameplay/TouchTrailLayer.h"
#include "geometry/PolygonPhysics.h"
#include "geometry/PolygonSprite.h"
#include "level/FakeCuts.h"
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
int HelloWorld::themeCode = 100;

GameLayerParts& gameLayerParts() {
  static GameLayerParts parts;
  return parts;
}

namespace {

constexpr const char* kLevelFolder = "Test_Levels";
constexpr float kSliceSoundDistance = 100.0f;
// Box2D's weld and pin joints are created one frame after the contact that asks for them.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 6;

PolygonSprite* spriteOf(b2Body* body) {
  return reinterpret_cast<PolygonSprite*>(body->GetUserData().pointer);
}

eng::Sprite* createSprite(const char* file) {
  return eng::Sprite::create(eng::FileUtils::getInstance()->fullPathForFilename(file));
}

eng::Texture2D* loadTexture(const char* file) {
  return eng::TextureCache::getInstance()->addImage(eng::FileUtils::getInstance()->fullPathForFilename(file));
}

void showNode(eng::Node* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

void placeAt(eng::Node* node, const eng::Vec2& position) {
  if (node != nullptr) node->setPosition(position);
}

// Retains `sprite` as one of the shared border pictures, dropping the previous one.
void replaceShared(eng::Sprite*& slot, eng::Sprite* sprite) {
  if (sprite != nullptr) sprite->retain();
  if (slot != nullptr) slot->release();
  slot = sprite;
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
    if (store->getBoolForKey(progress::levelKey("IsUnlockedLevels", n).c_str())) highest = n;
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

HelloWorld::HelloWorld() {
  initVariable();
  setTouchEnabled(true);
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

  GameEngine* engine = GameEngine::getinstance();
  engine->setCurrentScene(STATE_GAMESCENE);
  engine->SetGameLayer(this);
  engine->setGameLayerPauseAction([this] { keyBackClicked(); });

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
  CreateHUDRightLayer();
  CreatePauseLayer();
  CreateLevelCompleteLayer();
  CreateLevelFailedLayer();
  CreateGameLayer();
  CreatePauseandPowerMenuLayer();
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
  GameEngine* engine = GameEngine::getinstance();
  // A newer game layer may already have registered itself.
  if (engine->getGameLayer() == this) {
    engine->SetGameLayer(nullptr);
    engine->setGameLayerPauseAction(nullptr);
  }
  UnLoadAsset();
  UnLoadLevel();
  eng::TextureCache::getInstance()->removeUnusedTextures();
  if (pPowerUplayer != nullptr && pPowerUplayer->getParent() == this) {
    pPowerUplayer->Detach();
    pPowerUplayer = nullptr;
  }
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
  if (themeCode == 100) return MediaPlayer::kTheme1Music;
  if (themeCode == 300) return MediaPlayer::kTheme3Music;
  return MediaPlayer::kTheme2Music;
}

void HelloWorld::initVariable() {
  cutCounted = false;
  hasConveyorFlag = false;
  levelWon = false;
  levelFailed = false;
  outOfCuts = false;
  introBodyPending = false;
  tutorialStep1 = tutorialStep2 = tutorialStep3 = false;
  boardSettled = false;
  cutMade = false;
  extraCutLimit = false;
  extraCutsPending = false;
  powerCutArmed = false;
  hintRunning = false;
  bonusCutTaken = false;
  panelOpen = false;
  panelClosed = true;
  ISShowInstruction = false;
  firstLevelRect.reset();
  areaOnBoard = 0.0;
  totalArea = 0.0;
  introducedBody = nullptr;
  targetPercent = 0;
  progressValue = 0;
  cutBudget = 0;
  cutsUsed = 0;
  removeChildByTag(kTagTutorialOverlay, true);
  setTouchEnabled(true);
  touchScaleX = 1.0f;
  touchScaleY = 1.0f;
}

int HelloWorld::getTutorialStep() const {
  if (tutorialStep1) return 1;
  if (tutorialStep2) return 2;
  if (tutorialStep3) return 3;
  return 0;
}

void HelloWorld::initPhysics() {
  if (world != nullptr) {
    // A fresh world replaces the old one; nothing may point into it afterwards.
    ClearAllBodies();
    delete world;
  }
  world = new b2World(b2Vec2(0.0f, -10.0f));
  world->SetAllowSleeping(true);
  world->SetContinuousPhysics(true);
  world->SetContactListener(this);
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
  elementCount = static_cast<int>(sprites.size());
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
    if (bodies[i].getType() == 0) {
      addobstacles(bodies[i], true);
    } else if (bodies[i].getType() == 1) {
      addElements(bodies[i], true, static_cast<int>(i));
    }
  }
  buildingElement = -1;
  if (hasConveyorFlag) CreateChainForConveyor();

  targetPercent = LevelTable::targetPercent(loadedLevel);
  cutBudget = LevelTable::cutBudget(loadedLevel);
  remainingCuts = cutBudget;
  extraCutCount = ZVInApp::getinstance()->getNumberofSlicestobeProvided();

  levelTotalArea();

  for (int i = 0; i < kMaxCutIcons; ++i) {
    showNode(cutIconsFilled[i], false);
    if (i < remainingCuts) showNode(cutIconsFilled[i], true);
    if (cutIconsFilled[i] != nullptr && cutIconsEmpty[i] != nullptr) {
      cutIconsFilled[i]->setPosition(cutIconsEmpty[i]->getPosition());
    }
  }

  if (targetMarker != nullptr) {
    float x = progressBarRect.getMinX() + static_cast<float>(barWidth) * targetPercent * 0.01f;
    if (targetPercent >= 100) x = x - targetMarker->getContentSize().width + 3.0f;
    targetMarker->setPosition(x, progressBarRect.getMidY());
  }
  if (progressFill != nullptr) progressFill->setScaleX(1.0f);
}

void HelloWorld::addobstacles(const Body& body, bool create) {
  if (!create) return;
  const eng::Size size = pictureSize(body);
  const eng::Rect rect(body.getXops(), body.getYops(), size.width, size.height);
  if (body.getProperty() == 9) {
    arrowRect = rect;
    ShowArrowAnimation(arrowRect, body.getProperty());
    return;
  }
  Polygon* polygon = Polygon::createBasePolygon(world, body, {loadedLevel, buildingElement});
  if (polygon == nullptr) return;
  board->addChild(polygon, -4);
  if (body.getProperty() == 8) {
    introducedBody = polygon;
    introBodyPending = true;
    introBodyRect = rect;
    showExtraBodyForIntroduction(introBodyRect, body.getProperty());
  }
}

void HelloWorld::addElements(const Body& body, bool create, int index) {
  if (body.getProperty() == 6) {
    Polygon* wheel = Polygon::createPolygon(world, body, false, {loadedLevel, index});
    if (wheel == nullptr) return;
    const int tag =
        board->getChildByTag(kTagConveyorWheelA) != nullptr ? kTagConveyorWheelB : kTagConveyorWheelA;
    board->addChild(wheel, -4, tag);

    eng::Texture2D* texture = body.getTexture();
    const float w = texture ? static_cast<float>(texture->getPixelsWide()) : 0.0f;
    const float h = texture ? static_cast<float>(texture->getPixelsHigh()) : 0.0f;
    const b2Vec2 centre((body.getXops() + w * body.getWidth() * 0.5f) / kPointsPerMeter,
                        (body.getYops() + h * body.getHeight() * 0.5f) / kPointsPerMeter);
    b2BodyDef pinDef;
    pinDef.type = b2_staticBody;
    pinDef.position = centre;
    b2Body* pin = world->CreateBody(&pinDef);
    b2CircleShape circle;
    circle.m_radius = 0.3125f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.2f;
    fixture.friction = 0.0f;
    fixture.restitution = 0.0f;
    fixture.isSensor = true;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0xFFFF;
    pin->CreateFixture(&fixture);

    b2RevoluteJointDef motor;
    motor.Initialize(wheel->getBody(), pin, centre);
    motor.enableMotor = true;
    motor.motorSpeed = 6.2831855f;
    motor.maxMotorTorque = 10000.0f;
    world->CreateJoint(&motor);
    hasConveyorFlag = true;
    return;
  }
  if (!create) return;
  Polygon* polygon = Polygon::createPolygon(world, body, false, {loadedLevel, index});
  if (polygon == nullptr) return;
  board->addChild(polygon, -4);
  if (body.getProperty() == 4) addBoltPictures(body);
  if (loadedLevel == 1 && index == 0) {
    const eng::Size size = pictureSize(body);
    firstLevelRect = std::make_unique<eng::Rect>(body.getXops(), body.getYops(), size.width, size.height);
  }
}

// The bolts stay put when the box is cut (its pieces hang on them), so their pictures are
// board children of their own, over the boxes.
void HelloWorld::addBoltPictures(const Body& body) {
  // Measured as the physics measures the bolted box: texture pixels times the scales.
  const eng::Texture2D* texture = body.getTexture();
  if (texture == nullptr) return;
  const pf::BoltPoints points =
      pf::boltPointsFor(body.getXops(), body.getYops(), static_cast<float>(texture->getPixelsWide()) * body.getWidth(),
                        static_cast<float>(texture->getPixelsHigh()) * body.getHeight());
  const std::string path = eng::FileUtils::getInstance()->fullPathForFilename("Border/bolt.png");
  for (const b2Vec2& at : {points.a, points.b}) {
    eng::Sprite* bolt = eng::Sprite::create(path);
    if (bolt == nullptr) {
      eng::logError("HelloWorld: no bolt picture on level%d", loadedLevel);
      return;
    }
    bolt->setPosition(at.x, at.y);
    board->addChild(bolt, -3, kTagBoltPicture);
  }
}

void HelloWorld::CreateChainForConveyor() {
  auto* wheelA = dynamic_cast<PolygonSprite*>(board->getChildByTag(kTagConveyorWheelA));
  auto* wheelB = dynamic_cast<PolygonSprite*>(board->getChildByTag(kTagConveyorWheelB));
  if (wheelA == nullptr || wheelB == nullptr) {
    // A belt needs two wheels; a lone wheel just turns.
    eng::log("HelloWorld: level %d has one conveyor wheel; no belt%d", loadedLevel, 0);
    return;
  }
  if (ropeTexture == nullptr) {
    ropeTexture = loadTexture("rope.png");
    if (ropeTexture != nullptr) ropeTexture->retain();
  }
  const Body a = wheelA->getPhyBody();
  const Body b = wheelB->getPhyBody();
  eng::Texture2D* textureA = a.getTexture();
  const float aWide = textureA ? static_cast<float>(textureA->getPixelsWide()) : 0.0f;
  const float aHigh = textureA ? static_cast<float>(textureA->getPixelsHigh()) : 0.0f;

  constexpr float kLinkStep = 10.5f;
  constexpr float kHalfLength = 0.328125f;
  const float d = aHigh * a.getHeight();
  const float run = b.getXops() - a.getXops();
  const int n = static_cast<int>((run + d * 3.14159265f * 0.5f) / kLinkStep);
  if (n < 1) {
    eng::log("HelloWorld: conveyor wheels of level %d too close for a belt%d", loadedLevel, 0);
    return;
  }
  const float x0 =
      a.getXops() + aWide * a.getWidth() * 0.5f + run * 0.5f - static_cast<float>(n / 2) * kLinkStep;

  b2PolygonShape linkShape;
  linkShape.SetAsBox(kHalfLength, 0.125f);
  b2FixtureDef linkFixture;
  linkFixture.shape = &linkShape;
  linkFixture.friction = 10.0f;
  linkFixture.restitution = 0.0f;
  linkFixture.density = 0.1f;
  linkFixture.filter.categoryBits = 0x0001;
  linkFixture.filter.maskBits = 0xFFFF;
  linkFixture.filter.groupIndex = 0;

  auto buildChain = [&](float y, const Body& wheel, bool anchorAtCentre) {
    std::vector<b2Body*> links;
    links.reserve(static_cast<size_t>(n));
    Body record;
    record.setProperty(wheel.getProperty());
    for (int i = 0; i < n; ++i) {
      const float x = x0 + kLinkStep * static_cast<float>(i);
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(x / kPointsPerMeter + 0.3125f, y / kPointsPerMeter);
      b2Body* link = world->CreateBody(&def);
      link->CreateFixture(&linkFixture);
      if (!links.empty()) {
        b2RevoluteJointDef joint;
        const b2Vec2 anchor =
            anchorAtCentre ? link->GetPosition() : b2Vec2(x / kPointsPerMeter, y / kPointsPerMeter);
        joint.Initialize(links.back(), link, anchor);
        world->CreateJoint(&joint);
      }
      links.push_back(link);
      PolygonSprite* sprite =
          PolygonSprite::spriteWithTexture(ropeTexture, link, true, 10, 5, 6, 1.0f, 1.0f, false);
      if (sprite != nullptr) {
        sprite->setPhyBody(record);
        board->addChild(sprite, 0);
      }
    }
    return links;
  };
  const std::vector<b2Body*> upper = buildChain(a.getYops() + d, a, true);
  const std::vector<b2Body*> lower = buildChain(a.getYops(), b, false);

  auto rope = [&](b2Body* first, b2Body* second, float anchorX) {
    b2DistanceJointDef def;
    def.bodyA = first;
    def.bodyB = second;
    def.localAnchorA.Set(anchorX, 0.0f);
    def.localAnchorB.Set(anchorX, 0.0f);
    def.collideConnected = true;
    // A rope: slack up to its length, never longer.
    def.minLength = 0.0f;
    def.maxLength = 0.0625f;
    def.length = 0.0625f;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    world->CreateJoint(&def);
  };
  rope(upper.front(), lower.front(), -kHalfLength);
  rope(upper.back(), lower.back(), kHalfLength);
}

void HelloWorld::ClearAllBodies() {
  if (world == nullptr) return;
  std::vector<b2Body*> doomed;
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr) continue;
    if (sprite->getParent() != nullptr) sprite->removeFromParentAndCleanup(true);
    doomed.push_back(body);
  }
  for (b2Body* body : doomed) world->DestroyBody(body);
  if (board != nullptr) {
    while (board->getChildByTag(kTagBoltPicture) != nullptr) board->removeChildByTag(kTagBoltPicture, true);
  }
  // Every list below pointed at what is gone now.
  removalList.clear();
  deferredRemovalList.clear();
  weldA.clear();
  weldB.clear();
  pinA.clear();
  pinB.clear();
  introducedBody = nullptr;
}

void HelloWorld::UnLoadLevel() {
  for (FakeCuts* cut : hintCuts) delete cut;
  hintCuts.clear();
  levelReader.reset();
  if (world != nullptr) {
    ClearAllBodies();
    delete world;
    world = nullptr;
  }
  bodies.clear();
  elementCount = 0;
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

  delete world;
  world = nullptr;
  initPhysics();
  AddElementsObstacles();

  if (progressFill != nullptr) progressFill->setScaleX(1.0f);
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

void HelloWorld::LoadLevelDataAsPerTheme(eng::Node* layer) {
  const char* border = "Border/BirthdayBorder.png";
  if (themeCode == 200) border = "Border/FriendshipBorder.png";
  if (themeCode == 300) border = "Border/LoveBorder.png";
  replaceShared(gLineSpriteGreen, createSprite(border));
  if (layer != nullptr) addThemeBackground(layer);
  replaceShared(gLineSpriteNeytral, createSprite("Border/NeutralBorder.png"));
  replaceShared(gLineSpriteRisky, createSprite("Border/RiskyBorder.png"));
  replaceShared(gLineSpriteSolid, createSprite("Border/strip5.png"));
}

void HelloWorld::CreateGameLayer() {
  board = eng::Layer::create();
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
    board->addChild(marker, 5);
  }
  for (eng::Sprite* strip : {cutStrip, powerStrip}) {
    if (strip == nullptr) continue;
    strip->setVisible(false);
    board->addChild(strip, 4);
  }

  trailLayer = TouchTrailLayer::create();
  if (trailLayer != nullptr) {
    trailLayer->setGameLayer(this);
    board->addChild(trailLayer, 8, kTagTrailLayer);
  }

  raycastCallback = std::make_unique<RaycastCallback>();
  timeStep = kFrameStep;

  addChild(backgroundLayer, -2, kTagBackground);
  addChild(board, 0, kTagBoard);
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

// --- overlays and other parts ----------------------------------------------------------------

namespace {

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
  pPowerUplayer->CheckForPowerUpEnabled(4, loadedLevel > 2, loadedLevel);
  pPowerUplayer->CheckForPowerUpEnabled(2, loadedLevel > 3, loadedLevel);
  pPowerUplayer->CheckForPowerUpEnabled(3, loadedLevel > 6, loadedLevel);
}

void HelloWorld::showOverlay(eng::Layer* overlay) {
  if (overlay == nullptr) return;
  overlay->setTouchMode(eng::TouchMode::OneByOne);
  overlay->setTouchPriority(kOverlayTouchPriority);
  overlay->setTouchEnabled(true);
}

void HelloWorld::hideOverlay(eng::Layer* overlay) {
  if (overlay == nullptr) return;
  overlay->setTouchEnabled(false);
}

// --- slicing -------------------------------------------------------------------------------------

void HelloWorld::castCut(const eng::Vec2& a, const eng::Vec2& b) {
  if (world == nullptr || !raycastCallback) return;
  const b2Vec2 p1(a.x / kPointsPerMeter, a.y / kPointsPerMeter);
  const b2Vec2 p2(b.x / kPointsPerMeter, b.y / kPointsPerMeter);
  if (p1 == p2) return;
  world->RayCast(raycastCallback.get(), p1, p2);
  world->RayCast(raycastCallback.get(), p2, p1);
}

void HelloWorld::checkAndSliceObjects() {
  if (world == nullptr) return;
  std::vector<PolygonSprite*> sliced;
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr || !sprite->getsliceEntered() || !sprite->getsliceExited()) continue;
    if (sprite->getColor() == 5 || sprite->getBodyType() == 6) continue;
    const int colour = sprite->getColor();
    if (colour == 1 || colour == 2 || colour == 3 || powerCutArmed) sliced.push_back(sprite);
  }
  for (PolygonSprite* sprite : sliced) {
    MediaPlayer::playSoundEffect(MediaPlayer::kBoxCut);
    splitPolygonSprite(sprite);
    particleGenration(swipeStart, powerCutArmed);
    if (getTutorialStep() == 1) {
      tutorialStep1 = false;
      tutorialStep2 = true;
      scheduleOnce(&HelloWorld::LevelFirstTutorialLayer, 1.0f);
    }
  }
  // Only a swipe that spent a cut uses the power cut up (the cut-made flag would still
  // be set by any earlier cut of the level).
  if (cutCounted && powerCutArmed) {
    if (pPowerUplayer != nullptr) pPowerUplayer->CheckForPowerUpEnabled(3, true, 0);
    powerCutArmed = false;
    showNode(powerStrip, false);
    showNode(powerStartMarker, false);
    showNode(powerEndMarker, false);
  }
}

std::vector<b2Vec2> HelloWorld::arrangeVertices(std::vector<b2Vec2>& points) {
  return slicing::arrangeVertices(points);
}

bool HelloWorld::areVerticesAcceptable(const std::vector<b2Vec2>& points) {
  return slicing::areVerticesAcceptable(points);
}

b2Body* HelloWorld::createBodyWithPosition(b2Vec2 position, float angle, const b2Vec2* vertices, int count,
                                           float density, float friction, float restitution) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = position;
  def.angle = angle;
  b2Body* body = world->CreateBody(&def);
  b2PolygonShape shape;
  shape.Set(vertices, count);
  shape.m_radius = 0.01f;
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = density;
  fixture.friction = friction;
  fixture.restitution = restitution;
  fixture.isSensor = false;
  fixture.filter.categoryBits = 0x0001;
  fixture.filter.maskBits = 0xFFFF;
  fixture.filter.groupIndex = 0;
  body->CreateFixture(&fixture);
  return body;
}

void HelloWorld::splitPolygonSprite(PolygonSprite* sprite) {
  b2Body* body = sprite->getBody();
  b2Fixture* parentFixture = body != nullptr ? body->GetFixtureList() : nullptr;
  if (parentFixture == nullptr || parentFixture->GetShape()->GetType() != b2Shape::e_polygon) {
    sprite->setsliceEntered(false);
    sprite->setsliceExited(false);
    return;
  }
  const auto* shape = static_cast<const b2PolygonShape*>(parentFixture->GetShape());
  slicing::ChordSplit split = slicing::splitAlongChord(shape->m_vertices, shape->m_count,
                                                       sprite->getentryPoint(), sprite->getexitPoint());
  const std::vector<b2Vec2> first = arrangeVertices(split.first);
  const std::vector<b2Vec2> second = arrangeVertices(split.second);
  if (!areVerticesAcceptable(first) || !areVerticesAcceptable(second)) {
    // The body stays whole and can be cut again by the next swipe.
    sprite->setsliceEntered(false);
    sprite->setsliceExited(false);
    return;
  }

  if (sprite->getBodyType() == 3) parentFixture->SetRestitution(1.0f);
  if (sprite->getBodyType() == 2) sprite->setBodyType(0);
  const float density = parentFixture->GetDensity();
  const float friction = parentFixture->GetFriction();
  const float restitution = parentFixture->GetRestitution();
  const b2Vec2 position = body->GetPosition();
  const float angle = body->GetAngle();
  eng::Texture2D* texture = sprite->getTexture();
  const int colour = sprite->getColor();
  const int bodyType = sprite->getBodyType();
  const float scaleX = sprite->getPolygonScaleX();
  const float scaleY = sprite->getPolygonScaleY();

  b2Vec2 firstPosition = position;
  bool firstUpright = sprite->isUprightTexture();
  if (bodyType == 4 && sprite->getoriginal()) {
    // A bolted box springs apart as it is cut off its bolts.
    firstPosition.x += split.lastSide > 0.0f ? 0.15625f : -0.15625f;
    firstUpright = false;
  }
  b2Body* firstBody = createBodyWithPosition(firstPosition, angle, first.data(),
                                             static_cast<int>(first.size()), density, friction, restitution);
  PolygonSprite* firstPiece = PolygonSprite::spriteWithTexture(texture, firstBody, false, colour, colour,
                                                               bodyType, scaleX, scaleY, firstUpright);
  if (firstPiece != nullptr) {
    board->addChild(firstPiece, -4);
  } else {
    world->DestroyBody(firstBody);
  }
  b2Body* secondBody = createBodyWithPosition(position, angle, second.data(), static_cast<int>(second.size()),
                                              density, friction, restitution);
  PolygonSprite* secondPiece = PolygonSprite::spriteWithTexture(
      texture, secondBody, false, colour, colour, bodyType, scaleX, scaleY, sprite->isUprightTexture());
  if (secondPiece != nullptr) {
    board->addChild(secondPiece, -4);
  } else {
    world->DestroyBody(secondBody);
  }
  sprite->setoriginal(true);

  if (!cutCounted && remainingCuts > 0) {
    --remainingCuts;
    ++cutsUsed;
    cutMade = true;
    extraCutLimit = false;
    if (pPowerUplayer != nullptr) pPowerUplayer->SetPowerUpEnabled(2, true);
    showCutIcon(remainingCuts, false);
    cutCounted = true;
  }

  queueRemoval(sprite);
  sprite->setsliceEntered(false);
  sprite->setsliceExited(false);
  sprite->setentryPoint(b2Vec2(0.0f, 0.0f));
  sprite->setexitPoint(b2Vec2(0.0f, 0.0f));
  body->SetType(b2_staticBody);
  sprite->setPositionABC(eng::Vec2(-windowSize.x, -windowSize.y));
}

void HelloWorld::queueRemoval(PolygonSprite* sprite) {
  if (sprite == nullptr) return;
  if (std::find(removalList.begin(), removalList.end(), sprite) != removalList.end()) return;
  removalList.push_back(sprite);
}

void HelloWorld::forgetQueuedBody(b2Body* body) {
  auto drop = [body](std::vector<b2Body*>& a, std::vector<b2Body*>& b) {
    for (size_t i = 0; i < a.size();) {
      const bool involved = a[i] == body || (i < b.size() && b[i] == body);
      if (!involved) {
        ++i;
        continue;
      }
      a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
      if (i < b.size()) b.erase(b.begin() + static_cast<std::ptrdiff_t>(i));
    }
  };
  drop(weldA, weldB);
  drop(pinA, pinB);
}

void HelloWorld::destroySpriteBody(PolygonSprite* sprite) {
  // A sprite can wait on both removal lists at once (an introduced trigger dismissed in
  // the frame it is taken) and be the introduced body: it goes once, and nothing keeps
  // pointing at it.
  std::erase(removalList, sprite);
  std::erase(deferredRemovalList, sprite);
  if (sprite == introducedBody) introducedBody = nullptr;
  b2Body* body = sprite->getBody();
  if (body != nullptr && world != nullptr) {
    forgetQueuedBody(body);
    world->DestroyBody(body);
    sprite->setBody(nullptr);
  }
  if (sprite->getParent() != nullptr) sprite->removeFromParentAndCleanup(true);
}

void HelloWorld::clearSlices() {
  if (removalList.empty()) return;
  // Destroying may release the sprites; work on a copy of the list.
  std::vector<PolygonSprite*> doomed;
  doomed.swap(removalList);
  for (PolygonSprite* sprite : doomed) destroySpriteBody(sprite);
}

void HelloWorld::ResetAllCutPoints() {
  if (world == nullptr) return;
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr) continue;
    sprite->setsliceEntered(false);
    sprite->setsliceExited(false);
    sprite->setentryPoint(b2Vec2(0.0f, 0.0f));
    sprite->setexitPoint(b2Vec2(0.0f, 0.0f));
  }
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
  queueRemoval(introducedBody);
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
    if (ISShowInstruction) {
      if (getTutorialStep() == 1) {
        if (cutEndMarker != nullptr) cutEndMarker->stopAllActions();
        removeChildByTag(kTagTutorialOverlay, true);
      } else if (getTutorialStep() == 2) {
        setTouchEnabled(true);
        tutorialStep2 = false;
        tutorialStep3 = true;
        removeChildByTag(kTagTutorialOverlay, true);
        timeStep = kFrameStep;
      }
    }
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
  if (getTutorialStep() == 1 && cutStartMarker != nullptr && cutEndMarker != nullptr) {
    swipeStart = cutStartMarker->getPosition();
    swipeEnd = cutEndMarker->getPosition();
  }
  if (cutStartMarker == nullptr || cutEndMarker == nullptr || cutStrip == nullptr) return;
  eng::Sprite* strip = powerCutArmed ? powerStrip : cutStrip;
  if (strip == nullptr) return;
  strip->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
  strip->setPosition(swipeStart);
  strip->setRotation(-std::atan2(swipeStart.y - swipeEnd.y, swipeStart.x - swipeEnd.x) * kRadiansToDegrees);
  const float width = strip->getContentSize().width;
  if (width > 0.0f) strip->setScaleX(swipeStart.distance(swipeEnd) / width);
}

void HelloWorld::dismissPanelAndInstructions() {
  if (pPowerUplayer != nullptr) {
    pPowerUplayer->setvisibilityfalse();
    if (pPowerUplayer->isVisible()) {
      panelClosed = true;
      pPowerUplayer->Hide();
    }
  }
  if (instructionLayer != nullptr && instructionLayer->isVisible()) {
    instructionLayer->Clear();
    instructionLayer->setVisible(false);
  }
}

void HelloWorld::SetEventcallback() {
  swipeStart = eng::Vec2(0.0f, 0.0f);
  swipeEnd = eng::Vec2(0.0f, 0.0f);
  hideCutMarkers();
  placeCutMarkers();
  dismissIntroducedBody();
  if (powerCutArmed) {
    showNode(powerStartMarker, false);
    showNode(powerEndMarker, false);
    showNode(powerStrip, false);
  }
  dismissPanelAndInstructions();
  if (ISShowInstruction) {
    if (getTutorialStep() == 3) {
      tutorialStep1 = tutorialStep2 = tutorialStep3 = false;
      ISShowInstruction = false;
      removeChildByTag(kTagTutorialOverlay, true);
    } else if (getTutorialStep() == 2) {
      setTouchEnabled(true);
      tutorialStep2 = false;
      tutorialStep3 = true;
      removeChildByTag(kTagTutorialOverlay, true);
      timeStep = kFrameStep;
    } else if (getTutorialStep() == 1) {
      if (cutEndMarker != nullptr) cutEndMarker->stopAllActions();
      removeChildByTag(kTagTutorialOverlay, true);
    }
  }
}

void HelloWorld::keyBackClicked() {
  GameEngine* engine = GameEngine::getinstance();
  eng::log("keyBackClicked()%d", engine->getCurrentScene());
  if (pauseAndPowerMenu != nullptr &&
      (!pauseAndPowerMenu->isEnabled() || !pauseAndPowerMenu->isTouchEnabled())) {
    return;
  }
  if (hintRunning) return;
  SetEventcallback();

  switch (engine->getCurrentScene()) {
    case STATE_GAMESCENE:
      MediaPlayer::PauseBackGroundMusic(0);
      showNode(cutStartMarker, false);
      showNode(cutEndMarker, false);
      showNode(powerCutArmed ? powerStrip : cutStrip, false);
      if (levelWon || levelFailed) return;
      isMusicEnable = MediaPlayer::isMusicEnabled();
      timeStep = 0.0f;
      MediaPlayer::PauseBackGroundMusic(0);
      engine->setCurrentScene(STATE_PAUSESCENE);
      if (pauseLayer != nullptr) {
        showOverlay(pauseLayer);
        pauseLayer->setVisible(true);
      }
      break;
    case STATE_PAUSESCENE:
      eng::log("STATE_PAUSESCENE%d", 112);
      if (isMusicEnable) {
        MediaPlayer::setMusicEnabled(true);
        MediaPlayer::playBackgroundMusic(GetBackgroungMusicofTheme(), true);
      } else {
        MediaPlayer::StopBackgroundMusic();
        MediaPlayer::setMusicEnabled(false);
      }
      engine->setCurrentScene(STATE_GAMESCENE);
      timeStep = kFrameStep;
      if (pauseLayer != nullptr) {
        hideOverlay(pauseLayer);
        pauseLayer->setVisible(false);
      }
      MediaPlayer::ResumeBackGroundMusic(0);
      break;
    case STATE_HINTLAYER:
      eng::log("STATE_HINTLAYER%d", 112);
      break;
    case STATE_HINTPOPUPLAYER:
      engine->setCurrentScene(STATE_GAMESCENE);
      timeStep = kFrameStep;
      if (pPowerUplayer != nullptr) hideOverlay(pPowerUplayer);
      eng::log("STATE_HINTPOPUPLAYER%d", 112);
      if (pPowerUplayer != nullptr) pPowerUplayer->hintLayerSetVisible(false);
      break;
    default:
      break;
  }
}

// --- progress and outcome ------------------------------------------------------------------------

bool HelloWorld::isBelowBoard(const b2Body* body) const {
  return body->GetPosition().y * kPointsPerMeter < -windowCentre.y;
}

void HelloWorld::update(float) {
  remainSlice = remainingCuts;
  GameEngine* engine = GameEngine::getinstance();
  if (engine->getCurrentScene() == STATE_HINTLAYER || world == nullptr) return;

  world->Step(timeStep, kVelocityIterations, kPositionIterations);
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr) continue;
    const b2Vec2 p = body->GetPosition();
    sprite->setPosition(eng::Vec2(p.x * kPointsPerMeter, p.y * kPointsPerMeter));
    sprite->setRotation(-(body->GetAngle() * kRadiansToDegrees));
  }

  calculatePercentage();
  checkLevelProgress();
  clearSlices();

  if (engine->getCurrentScene() != STATE_LEVELOVER) refreshCoinsLabel();

  for (size_t i = 0; i < weldA.size() && i < weldB.size(); ++i) {
    if (weldA[i] == nullptr || weldB[i] == nullptr) continue;
    b2WeldJointDef weld;
    weld.Initialize(weldA[i], weldB[i], weldA[i]->GetPosition());
    world->CreateJoint(&weld);
  }
  weldA.clear();
  weldB.clear();
  for (size_t i = 0; i < pinA.size() && i < pinB.size(); ++i) {
    if (pinA[i] == nullptr || pinB[i] == nullptr) continue;
    b2RevoluteJointDef pin;
    pin.Initialize(pinA[i], pinB[i], pinA[i]->GetPosition());
    world->CreateJoint(&pin);
  }
  pinA.clear();
  pinB.clear();

  if (!deferredRemovalList.empty()) {
    std::vector<PolygonSprite*> doomed;
    doomed.swap(deferredRemovalList);
    for (PolygonSprite* sprite : doomed) destroySpriteBody(sprite);
  }
}

void HelloWorld::refreshCoinsLabel() {
  const int coins = ZVInApp::getinstance()->getTotalCoinsEarned();
  GameEngine::getinstance()->setLableCoinsEarned(coins);
  // The label is rebuilt only when the number changes.
  if (coinsLabel != nullptr && coins != shownCoins) {
    coinsLabel->setString(GameEngine::getinstance()->getLableCoinsEarned());
    shownCoins = coins;
  }
}

void HelloWorld::BeginContact(b2Contact* contact) {
  b2Body* a = contact->GetFixtureA()->GetBody();
  b2Body* b = contact->GetFixtureB()->GetBody();
  PolygonSprite* sa = spriteOf(a);
  PolygonSprite* sb = spriteOf(b);

  // A trigger gives one bonus cut per level, then disappears.
  auto takeBonus = [this](PolygonSprite* other, PolygonSprite* trigger, b2Body* triggerBody) {
    if (bonusCutTaken || other->getColor() == 2 || trigger->getColor() != 5 ||
        triggerBody->GetType() != b2_staticBody) {
      return;
    }
    bonusCutTaken = true;
    showCutIcon(remainingCuts, true);
    ++remainingCuts;
    deferredRemovalList.push_back(trigger);
  };
  if (sa != nullptr && sb != nullptr) {
    takeBonus(sa, sb, b);
    takeBonus(sb, sa, a);
  }

  auto isBolt = [](b2Body* body) {
    return body->GetType() == b2_staticBody && body->GetFixtureList() != nullptr &&
           body->GetFixtureList()->IsSensor();
  };
  if (sa != nullptr && sa->getBodyType() == 4 && isBolt(b)) {
    pinA.push_back(b);
    pinB.push_back(a);
  }
  if (sb != nullptr && sb->getBodyType() == 4 && isBolt(a)) {
    pinA.push_back(a);
    pinB.push_back(b);
  }

  if (sa != nullptr && sa->getBodyType() == 2) {
    weldA.push_back(a);
    weldB.push_back(b);
  }
  if (sb != nullptr && sb->getBodyType() == 2) {
    weldA.push_back(b);
    weldB.push_back(a);
  }
}

void HelloWorld::levelTotalArea() {
  totalArea = 0.0;
  if (world == nullptr) return;
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite != nullptr && sprite->getColor() == 1 && body->GetPosition().y > 0.0f) {
      totalArea += std::floor(sprite->getArea());
    }
  }
  if (!(totalArea > 0.0) && !missingTotalAreaLogged) {
    eng::log("HelloWorld: level %d has no target area on the board; it counts as won%d", loadedLevel, 0);
    missingTotalAreaLogged = true;
  }
}

void HelloWorld::calculatePercentage() {
  areaOnBoard = 0.0;
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite != nullptr && sprite->getColor() == 1 && body->GetType() != b2_staticBody &&
        body->GetPosition().y >= 0.0f) {
      areaOnBoard += sprite->getArea();
    }
  }
  ShowTargetPercentageOnHUD(static_cast<float>(progress::hudPercent(totalArea, areaOnBoard)));
}

void HelloWorld::ShowTargetPercentageOnHUD(float percent) {
  if (percentageLabel == nullptr) return;
  const int value = percent < 0.0f ? 0 : static_cast<int>(percent);
  if (value == shownPercent) return;
  char text[32];
  std::snprintf(text, sizeof text, "%d%s", value, "%");
  percentageLabel->setString(text);
  shownPercent = value;
}

void HelloWorld::FillProgressBar(float onBoard) {
  progressValue = progress::percentOnBoard(totalArea, onBoard);
  if (progressFill == nullptr || fillWidth <= 0) return;
  const int scale = progress::fillScaleX(progressValue, barWidth, fillWidth);
  progressFill->stopAllActions();
  progressFill->runAction(eng::ScaleTo::create(1.0f, static_cast<float>(scale), 1.0f));
}

void HelloWorld::ShowLevelData() {
  FillProgressBar(static_cast<float>(areaOnBoard));
}

void HelloWorld::showCutIcon(int index, bool visible) {
  if (index < 0 || index >= kMaxCutIcons) return;
  showNode(cutIconsFilled[index], visible);
}

void HelloWorld::decideWin() {
  levelWon = true;
  storeLevelDataToRMS(loadedLevel, remainingCuts);
  clearSlices();
  if (ISShowInstruction && getTutorialStep() == 3) showTutorialLastStage();
  scheduleOnce(&HelloWorld::replaceSCeneWithLevelComplete, 1.0f);
}

void HelloWorld::decideFailure(bool outOfCutsFailure) {
  levelFailed = true;
  if (outOfCutsFailure) outOfCuts = true;
  clearSlices();
  scheduleOnce(&HelloWorld::replaceSCeneWithLevelFailed, 1.0f);
}

void HelloWorld::checkLevelProgress() {
  if (world == nullptr) return;

  // A level without target area on the board has nothing left to bring down.
  if (!(totalArea > 0.0)) {
    if (!levelWon && !levelFailed) decideWin();
    return;
  }

  // 1. A target piece has fallen below the board: one per frame.
  if (!levelWon) {
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
      PolygonSprite* sprite = spriteOf(body);
      if (sprite == nullptr || body->GetType() == b2_staticBody) continue;
      if (sprite->getColor() != 1 || !isBelowBoard(body) || levelFailed) continue;
      const int percent = progress::fallenPercent(totalArea, areaOnBoard);
      queueRemoval(sprite);
      if (progressBar != nullptr) {
        progressBar->setVisible(true);
        progressBar->runAction(eng::Blink::create(1.0f, 4));
      }
      ShowLevelData();
      clearSlices();
      if (percent < targetPercent) return;
      decideWin();
      return;
    }
  }

  // 2. A risky box has fallen.
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr || body->GetType() == b2_staticBody || sprite->getColor() != 2) continue;
    if (!isBelowBoard(body) || levelWon || levelFailed) continue;
    decideFailure(false);
    return;
  }

  const float bottom = -windowCentre.y;
  auto movingOnBoard = [bottom](const b2Body* body) {
    return body->IsAwake() && body->GetPosition().y * kPointsPerMeter > bottom;
  };

  // 3. Out of cuts on a conveyor level: the belt never rests, so it is left out.
  if (hasConveyorFlag) {
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
      PolygonSprite* sprite = spriteOf(body);
      if (sprite == nullptr || body->GetType() == b2_staticBody) continue;
      if (sprite->getBodyType() == 6 || sprite->getBodyType() == 4) continue;
      if (movingOnBoard(body)) return;
      boardSettled = true;
    }
    if (boardSettled && remainingCuts == 0 && progressValue >= 0 && !levelWon && !levelFailed) {
      decideFailure(true);
      return;
    }
  }

  // 4. Out of cuts: nothing moves and a target box still rests on the board. Whether
  // anything moves is the same for every body looked at, so it is found once.
  int anyMoving = -1;
  for (b2Body* body = world->GetBodyList(); body != nullptr && !levelWon; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr || body->GetType() == b2_staticBody) continue;
    if (sprite->getBodyType() != 4) {
      if (anyMoving < 0) {
        anyMoving = 0;
        for (b2Body* other = world->GetBodyList(); other != nullptr; other = other->GetNext()) {
          if (spriteOf(other) != nullptr && other->GetType() != b2_staticBody && movingOnBoard(other)) {
            anyMoving = 1;
            break;
          }
        }
      }
      if (anyMoving == 1) return;
    }
    boardSettled = true;
    if (remainingCuts == 0 && progressValue >= 0 && !levelWon && !levelFailed && boardSettled &&
        sprite->getColor() == 1 && body->GetPosition().y * kPointsPerMeter >= bottom) {
      decideFailure(true);
      return;
    }
  }
}

void HelloWorld::replaceSCeneWithLevelComplete(float) {
  SetEventcallback();
  if (ISShowInstruction && getTutorialStep() == 3) {
    tutorialStep1 = tutorialStep2 = tutorialStep3 = false;
    ISShowInstruction = false;
    removeChildByTag(kTagTutorialOverlay, true);
  }
  showNode(cutStartMarker, false);
  showNode(cutEndMarker, false);
  showNode(cutStrip, false);
  restartCount = 0;
  showOverlay(levelCompleteLayer);
  MediaPlayer::PauseBackGroundMusic(0);
  GameEngine::getinstance()->setCurrentScene(STATE_LEVELOVER);
  if (levelCompleteLayer != nullptr) {
    levelCompleteLayer->Show(false);
  } else {
    eng::log("HelloWorld: level %d won; no level-complete screen to show%d", loadedLevel, 0);
  }
}

void HelloWorld::replaceSCeneWithLevelFailed(float) {
  SetEventcallback();
  showOverlay(levelFailedLayer);
  MediaPlayer::StopBackgroundMusic();
  GameEngine::getinstance()->setCurrentScene(STATE_LEVELOVER);
  if (levelFailedLayer != nullptr) {
    levelFailedLayer->Show(outOfCuts);
  } else {
    eng::log("HelloWorld: level %d failed; no level-failed screen to show%d", loadedLevel, 0);
  }
}

void HelloWorld::storeLevelDataToRMS(int level, int remaining) {
  progress::storeLevelResult(level, remaining);
}
