/*
 * Replays a level's stored cuts in a Box2D world of its own, built from the game layer's body
 * list. Each tick steps that world, moves the sprites to their bodies and checks whether the board
 * has come to rest; rest starts the cuts whose number equals the current step, and a cut that
 * splits something raises the step. Contacts and splits only queue joints and removals, which are
 * carried out once the physics step is over. After the last step a tap ends the replay, while a
 * step that splits nothing ends it by time-out. Both ways go through StopHintLayer, which deletes
 * the world and gives the touches back to the game layer.
 */
#include "gameplay/HintWorld.h"

#include <algorithm>
#include <cmath>

#include "services/GameEngine.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "framework/ZVLabelFont.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/RaycastCallback.h"
#include "gameplay/SliceGeometry.h"
#include "gameplay/StreakTo.h"
#include "geometry/PolygonSprite.h"
#include "level/FakeCuts.h"
#include "level/ZVSprite.h"

namespace {

// Box2D works in metres and the scene in points: a body at x = 5 m is drawn at 160.
constexpr float kPointsPerMeter = 32.0f;
constexpr float kRadiansToDegrees = 57.29578f;

// Null for bodies made without a sprite, such as the conveyor's motor pins, so callers check the
// result.
PolygonSprite* spriteOf(b2Body* body) { return reinterpret_cast<PolygonSprite*>(body->GetUserData().pointer); }

eng::Sprite* createSprite(const char* file) {
  return eng::Sprite::create(eng::FileUtils::getInstance()->fullPathForFilename(file));
}

}  // namespace

HintWorld* HintWorld::create() {
  auto* layer = new HintWorld();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// Markers, strip and label may each fail to load, and later code checks them for null. The world
// made here is replaced by StartHintLayer on each replay.
bool HintWorld::init() {
  if (!eng::Layer::init()) return false;
  eng::Director* director = eng::Director::getInstance();
  visibleRect = eng::Rect(director->getVisibleOrigin(), director->getVisibleSize());
  const eng::Size win = director->getWinSize();
  windowSize = eng::Vec2(win.width, win.height);
  windowCentre = windowSize * 0.5f;
  startMarker = createSprite("Border/POINT.png");
  endMarker = createSprite("Border/POINT.png");
  strip = createSprite("Border/Strip.png");
  for (eng::Sprite* marker : {startMarker, endMarker}) {
    if (marker == nullptr) continue;
    marker->setVisible(false);
    addChild(marker, 5);
  }
  if (startMarker != nullptr) startMarker->setPosition(100.0f, 100.0f);
  if (strip != nullptr) {
    strip->setVisible(false);
    addChild(strip, 4);
  }
  setKeypadEnabled(true);
  if (ZVFont* font = GameEngine::getinstance()->getFont(2)) {
    tapLabel = ZVLabelFont::create(font, "Tap to Continue", -1.0f, ZVLabelFont::kAlignCenter);
    if (tapLabel != nullptr) {
      tapLabel->setPosition(visibleRect.getMidX(), visibleRect.size.height * 0.1f);
      // It sits on the board's pale floor: tinted dark, as the introduction captions are.
      tapLabel->setColor(eng::Color3B{92, 48, 30});
      tapLabel->setVisible(false);
      addChild(tapLabel, 1);
    }
  }
  raycast = std::make_unique<RaycastCallback>();
  initVariable();
  initPhysics();
  setTouchEnabled(true);
  return true;
}

// Bodies go before the world because ClearAllBodies walks the world's list. After StopHintLayer
// the world is already null and both steps do nothing.
HintWorld::~HintWorld() {
  ClearAllBodies();
  delete world;
  if (ropeTexture != nullptr) ropeTexture->release();
}

// Resets the counters of one replay. The values cutTotal, finished and running are not touched
// here; StartHintLayer sets them itself.
void HintWorld::initVariable() {
  step = 0;
  waiting = false;
  cutCounted = false;
  bonusCutTaken = false;
  splitHappened = false;
  cutsRunning = false;
  restTime = 0.0f;
  areaOnBoard = totalArea = 0.0;
  progressValue = cutBudget = remainingCuts = 0;
  accumulator = 0.0f;
}

void HintWorld::initPhysics() {
  // The replay gets a fresh world each time; the older one goes first.
  if (world != nullptr) {
    ClearAllBodies();
    delete world;
  }
  world = new b2World(b2Vec2(0.0f, -10.0f));
  world->SetAllowSleeping(true);
  world->SetContinuousPhysics(true);
  // The world calls back into this layer, so it must not outlive the layer; the destructor deletes
  // it.
  world->SetContactListener(this);
}

// The body list is borrowed and read while the world is built, whereas the cuts are copied. The
// world has to be fresh before the elements are added, and running is set only once everything is
// in place.
void HintWorld::StartHintLayer(int count, Body* list, const std::vector<FakeCuts>& cuts) {
  GameEngine::getinstance()->setCurrentScene(STATE_HINTLAYER);
  elementCount = count;
  bodies = list;
  hintCuts = cuts;
  // The total is taken from the first cut's record; with no cuts it is 0, and the replay can then
  // end only through the rest time-out.
  cutTotal = cuts.empty() ? 0 : cuts.front().getCutCount();
  initPhysics();
  AddElementsObstacles();
  initVariable();
  finished = false;
  running = true;
  if (gameLayer != nullptr) gameLayer->setTouchEnabled(false);
  // Physics starts at once but the layer appears half a second later, the same delay after which
  // the game layer hides its loading sign.
  scheduleOnce(&HintWorld::SwitchToHintLayer, 0.5f);
  schedule(&HintWorld::tick);
}

void HintWorld::SwitchToHintLayer(float) { setVisible(true); }

void HintWorld::AddElementsObstacles() {
  hasConveyor = false;
  for (int i = 0; i < elementCount && bodies != nullptr; ++i) {
    if (bodies[i].getType() == 0) addobstacles(bodies[i]);
    else if (bodies[i].getType() == 1) addElements(bodies[i], i);
  }
  // The belt needs the positions of both wheels, so it waits until the whole list has been read.
  if (hasConveyor) CreateChainForConveyor();
  cutBudget = 0;
  remainingCuts = 0;
  levelTotalArea();
}

void HintWorld::addobstacles(const Body& body) {
  // Introduced bodies and arrows belong to the game's teaching, not to the solution.
  if (body.getProperty() == 8 || body.getProperty() == 9) return;
  Polygon* polygon = Polygon::createBasePolygon(world, body, {HelloWorld::getLevel(), -1});
  if (polygon != nullptr) addChild(polygon, -4);
}

void HintWorld::addElements(const Body& body, int index) {
  Polygon* polygon = Polygon::createPolygon(world, body, false, {HelloWorld::getLevel(), index});
  if (polygon == nullptr) return;
  if (body.getProperty() != 6) {
    addChild(polygon, -4);
    return;
  }
  // The first wheel found takes tag A and the next tag B; CreateChainForConveyor looks them up by
  // these tags.
  const int tag = getChildByTag(HelloWorld::kTagConveyorWheelA) != nullptr ? HelloWorld::kTagConveyorWheelB
                                                                            : HelloWorld::kTagConveyorWheelA;
  addChild(polygon, -4, tag);
  eng::Texture2D* texture = body.getTexture();
  const float w = texture ? static_cast<float>(texture->getPixelsWide()) : 0.0f;
  const float h = texture ? static_cast<float>(texture->getPixelsHigh()) : 0.0f;
  // The record holds the lower left corner in points, so half the scaled texture size is added.
  // With x = 100, a 64 pixel texture and scale 1, the centre is (100 + 32) / 32 = 4.125 m.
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
  // A sensor reports contacts but pushes nothing, so the pin does not disturb bodies passing over
  // it.
  fixture.isSensor = true;
  pin->CreateFixture(&fixture);
  b2RevoluteJointDef motor;
  motor.Initialize(polygon->getBody(), pin, centre);
  motor.enableMotor = true;
  // Two pi radians per second, which is one full turn each second.
  motor.motorSpeed = 6.2831855f;
  motor.maxMotorTorque = 10000.0f;
  world->CreateJoint(&motor);
  hasConveyor = true;
}

// The belt round the two wheels, link for link as the game builds it, on this layer.
void HintWorld::CreateChainForConveyor() {
  // Both wheels must be present; a level with only one gets no belt.
  auto* wheelA = dynamic_cast<PolygonSprite*>(getChildByTag(HelloWorld::kTagConveyorWheelA));
  auto* wheelB = dynamic_cast<PolygonSprite*>(getChildByTag(HelloWorld::kTagConveyorWheelB));
  if (wheelA == nullptr || wheelB == nullptr) return;
  if (ropeTexture == nullptr) {
    ropeTexture =
        eng::TextureCache::getInstance()->addImage(eng::FileUtils::getInstance()->fullPathForFilename("rope.png"));
    // Retained across replays so that the texture outlives a cache purge; the destructor releases
    // it.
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
  // Each row covers the distance between the wheels plus half a wheel's circumference. With run =
  // 200 and d = 64 that is (200 + 100.5) / 10.5, so 28 links.
  const int n = static_cast<int>((run + d * 3.14159265f * 0.5f) / kLinkStep);
  if (n < 1) return;
  // Centres the row between the wheels: 28 links start 14 steps, or 147 points, left of the
  // midpoint.
  const float x0 = a.getXops() + aWide * a.getWidth() * 0.5f + run * 0.5f - static_cast<float>(n / 2) * kLinkStep;
  b2PolygonShape linkShape;
  // The half length is 10.5 points, so a link is 21 points long and laid every 10.5. Neighbours
  // overlap by half, which works because bodies joined by a revolute joint do not collide by
  // default.
  linkShape.SetAsBox(kHalfLength, 0.125f);
  b2FixtureDef linkFixture;
  linkFixture.shape = &linkShape;
  linkFixture.friction = 10.0f;
  linkFixture.restitution = 0.0f;
  linkFixture.density = 0.1f;
  // Lays one row of links from left to right, each hinged to the one before. The upper row hinges
  // at the new link's centre, the lower row 10 points to the left of it.
  auto buildChain = [&](float y, const Body& wheel, bool anchorAtCentre) {
    std::vector<b2Body*> links;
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
        const b2Vec2 anchor = anchorAtCentre ? link->GetPosition() : b2Vec2(x / kPointsPerMeter, y / kPointsPerMeter);
        joint.Initialize(links.back(), link, anchor);
        world->CreateJoint(&joint);
      }
      links.push_back(link);
      PolygonSprite* sprite = PolygonSprite::spriteWithTexture(ropeTexture, link, true, 10, 5, 6, 1.0f, 1.0f, false);
      if (sprite != nullptr) {
        sprite->setPhyBody(record);
        addChild(sprite, 0);
      }
    }
    return links;
  };
  // The upper row lies one wheel height above the lower one, so the wheels turn between the two.
  const std::vector<b2Body*> upper = buildChain(a.getYops() + d, a, true);
  const std::vector<b2Body*> lower = buildChain(a.getYops(), b, false);
  auto rope = [&](b2Body* first, b2Body* second, float anchorX) {
    b2DistanceJointDef def;
    def.bodyA = first;
    def.bodyB = second;
    def.localAnchorA.Set(anchorX, 0.0f);
    def.localAnchorB.Set(anchorX, 0.0f);
    def.collideConnected = false;  // as in the game's belt: joined links never collide
    // With no stiffness and a range from 0 to 0.0625 m the joint acts as a short rope: the link
    // ends may drift up to 2 points apart.
    def.minLength = 0.0f;
    def.maxLength = 0.0625f;
    def.length = 0.0625f;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    world->CreateJoint(&def);
  };
  // Left ends are tied to left ends and right ends to right ends, which closes the two rows into a
  // loop.
  rope(upper.front(), lower.front(), -kHalfLength);
  rope(upper.back(), lower.back(), kHalfLength);
}

void HintWorld::ClearAllBodies() {
  if (world == nullptr) return;
  // Bodies are collected first because destroying one while walking the world's list would break
  // the walk.
  std::vector<b2Body*> doomed;
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite != nullptr && sprite->getParent() != nullptr) sprite->removeFromParentAndCleanup(true);
    doomed.push_back(body);
  }
  for (b2Body* body : doomed) world->DestroyBody(body);
  // These lists hold plain pointers to the sprites and bodies just removed, so they must be
  // emptied together with the world.
  removalList.clear();
  deferredRemovalList.clear();
  weldA.clear();
  weldB.clear();
  pinA.clear();
  pinB.clear();
}

void HintWorld::levelTotalArea() {
  totalArea = 0.0;
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite != nullptr && sprite->getColor() == 1 && body->GetPosition().y > 0.0f)
      totalArea += std::floor(sprite->getArea());
  }
}

void HintWorld::tick(float dt) { update(dt); }

// However many steps have built up, one is simulated and the rest are dropped, so a slow frame
// slows the replay down. A frame of 2.5 steps gives n = 2, runs one step and carries half a step
// over.
void HintWorld::update(float dt) {
  if (!running) return;
  accumulator += dt;
  const int n = static_cast<int>(std::floor(accumulator / kStep));
  if (n > 0) {
    accumulator -= static_cast<float>(n) * kStep;
    SingleStep(kStep);
  }
  stretchStrip();
}

// One physics step and everything that depends on it. Joints and bodies are created and destroyed
// only here, after Step has returned, because Box2D locks the world during its callbacks.
void HintWorld::SingleStep(float) {
  if (world == nullptr) return;
  world->Step(kStep, 8, 6);
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr) continue;
    const b2Vec2 p = body->GetPosition();
    sprite->setPosition(eng::Vec2(p.x * kPointsPerMeter, p.y * kPointsPerMeter));
    // Box2D gives radians, counted in the opposite direction to the sprite's degrees, hence the
    // minus sign.
    sprite->setRotation(-(body->GetAngle() * kRadiansToDegrees));
  }
  calculatePercentage();
  checkLevelProgress();
  if (!running) return;  // the way out ended the replay inside the step
  // Removals come before the joints: destroySprite also drops queued pairs that name the dead
  // body, so no joint is built on a freed one.
  clearSlices();
  for (size_t i = 0; i < weldA.size() && i < weldB.size(); ++i) {
    b2WeldJointDef weld;
    weld.Initialize(weldA[i], weldB[i], weldA[i]->GetPosition());
    world->CreateJoint(&weld);
  }
  weldA.clear();
  weldB.clear();
  for (size_t i = 0; i < pinA.size() && i < pinB.size(); ++i) {
    b2RevoluteJointDef pin;
    pin.Initialize(pinA[i], pinB[i], pinA[i]->GetPosition());
    world->CreateJoint(&pin);
  }
  pinA.clear();
  pinB.clear();
  // Triggers taken during the step go last. The swap leaves the member list empty, since
  // destroySprite erases from it during the loop.
  if (!deferredRemovalList.empty()) {
    std::vector<PolygonSprite*> doomed;
    doomed.swap(deferredRemovalList);
    for (PolygonSprite* sprite : doomed) destroySprite(sprite);
  }
}

// Sends the HUD the share already cleared: 250 left of 1000 shows 75. Static bodies are skipped,
// so an original that was just split is not counted along with its pieces.
void HintWorld::calculatePercentage() {
  areaOnBoard = 0.0;
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite != nullptr && sprite->getColor() == 1 && body->GetType() != b2_staticBody &&
        body->GetPosition().y >= 0.0f)
      areaOnBoard += sprite->getArea();
  }
  const double gameTotal = gameLayer != nullptr ? gameLayer->getTotalArea() : totalArea;
  if (gameLayer != nullptr && gameTotal > 0.0)
    gameLayer->ShowTargetPercentageOnHUD(std::ceil(static_cast<float>(100.0 - areaOnBoard * 100.0 / gameTotal)));
}

void HintWorld::ShowLevelData() {
  const double gameTotal = gameLayer != nullptr ? gameLayer->getTotalArea() : totalArea;
  // Here the share is what remains, with the fraction cut off: 333 of 1000 gives 33. Without a
  // total it is 0, which avoids a division by zero.
  progressValue = gameTotal > 0.0 ? static_cast<int>(areaOnBoard * 100.0 / gameTotal) : 0;
  if (gameLayer != nullptr) gameLayer->ShowHintProgressOnHUD(progressValue);
}

// Tells whether the board is at rest. Static bodies, bodies without a sprite and types 4 and 6
// have no say, so a turning conveyor wheel does not hold the replay up.
bool HintWorld::IsWorldSleep() {
  const float half = windowCentre.y;
  int ignored = 0, run = 0, counted = 0;
  bool anyAwake = false, anySleeping = false;
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (body->GetType() == b2_staticBody || (sprite != nullptr && (sprite->getBodyType() == 6 || sprite->getBodyType() == 4)) ||
        sprite == nullptr) {
      ++ignored;
      continue;
    }
    ++counted;
    if (body->IsAwake()) {
      anyAwake = true;
      // An awake body restarts the count, so run can equal counted only when all the counted
      // bodies sleep above the lower limit.
      run = 0;
    } else {
      anySleeping = true;
      run = body->GetPosition().y * kPointsPerMeter > -half ? run + 1 : 0;
    }
  }
  if (counted == 0) return true;
  // After the last cut the height no longer matters; it is enough that nothing counted is awake.
  if (step == cutTotal && step > 1) return !anyAwake && anySleeping;
  return run == counted;
}

// Drives the replay. With cutTotal = 2, the first rest runs the cuts numbered 0 and their split
// makes step 1; the next rest runs number 1, and the rest at step 2 schedules the end.
void HintWorld::checkLevelProgress() {
  const bool sleeping = IsWorldSleep();
  // Time spent moving is counted only between cuts. A board that never settles is treated as
  // resting after kBusyTimeOut, so it can't hold the replay for good.
  busyTime = sleeping || cutsRunning ? 0.0f : busyTime + kStep;
  const bool rest = sleeping || busyTime >= kBusyTimeOut;
  if (rest && !waiting) {
    if (!sleeping) eng::log("HintWorld: the board is still moving after step %d; the replay goes on", step);
    busyTime = 0.0f;
    std::vector<FakeCuts> now;
    for (const FakeCuts& cut : hintCuts) {
      if (cut.getCutNumber() == step) now.push_back(cut);
    }
    if (!now.empty()) ExcuteState(now);
    if (step == cutTotal && cutTotal != 0 && !finished) {
      // This branch returns without setting waiting and so comes round again on the next step; the
      // check keeps the one-second timer from being started anew.
      if (!isScheduled(&HintWorld::SwitchToGameLayer)) scheduleOnce(&HintWorld::SwitchToGameLayer, 1.0f);
      return;
    }
    // Marks this rest as used, so its cuts run once; the flag falls when the board moves again.
    waiting = true;
    restTime = 0.0f;
  } else if (!rest) {
    waiting = false;
    restTime = 0.0f;
  } else if (!cutsRunning && !finished && !isScheduled(&HintWorld::SwitchToGameLayer)) {
    // At rest with the step's cuts done and nothing split: no step will come.
    restTime += kStep;
    if (restTime >= kRestTimeOut) {
      eng::log("HintWorld: step %d of the hint split nothing; the replay ends", step);
      StopHintLayer();
      // StopHintLayer has deleted the world, so the walk below must not be reached.
      return;
    }
  }
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    // A piece is dropped once it is half a window below the bottom edge: with a window 320 high,
    // below -160 points.
    if (sprite != nullptr && body->GetType() != b2_staticBody && body->GetPosition().y * kPointsPerMeter < -windowCentre.y) {
      ShowLevelData();
      if (std::find(removalList.begin(), removalList.end(), sprite) == removalList.end()) removalList.push_back(sprite);
    }
  }
}

// Plays the given cuts one after another as a single sequence: draw the line, wait, run the
// streak, cut, wait. The actions live on a tagged runner node, so StopHintLayer can end them all
// by removing it.
void HintWorld::ExcuteState(const std::vector<FakeCuts>& cuts) {
  eng::Node* runner = eng::Node::create();
  if (runner == nullptr) return;
  addChild(runner, 15, kTagCutRunner);
  std::vector<eng::FiniteTimeAction*> parts;
  const float oy = windowCentre.y + visibleRect.origin.y;
  for (const FakeCuts& cut : cuts) {
    // Stored points are relative to the window's centre. In a 480 by 320 window with no offset,
    // (-100, 20) becomes (140, 180).
    const eng::Vec2 s(cut.getStartPoint().x + windowCentre.x, cut.getStartPoint().y + oy);
    const eng::Vec2 e(cut.getEndPoint().x + windowCentre.x, cut.getEndPoint().y + oy);
    parts.push_back(eng::CallFunc::create([this, s, e] { DrawFakeLineCallback(s, e); }));
    parts.push_back(eng::DelayTime::create(0.5f));
    parts.push_back(StreakTo::create(0.25f, "streak.png", e, s));
    parts.push_back(eng::CallFunc::create([this, s, e] { FakeCutCallback(s, e); }));
    parts.push_back(eng::DelayTime::create(0.5f));
  }
  parts.push_back(eng::CallFunc::create([this, runner] {
    cutsRunning = false;
    restTime = 0.0f;
    runner->removeFromParentAndCleanup(true);
  }));
  // While this is set, neither the busy time nor the rest time grows, so a long sequence can't
  // trigger a time-out.
  cutsRunning = true;
  runner->runAction(eng::Sequence::createWithArray(parts));
}

void HintWorld::UpdateState() {
  ++step;
  // The rest that led to this cut must not start the next step too. New pieces are awake, which
  // clears the flag, and their coming to rest then starts it.
  waiting = true;
  splitHappened = false;
}

void HintWorld::DrawFakeLineCallback(const eng::Vec2& s, const eng::Vec2& e) {
  for (eng::Sprite* n : {startMarker, endMarker, strip}) {
    if (n != nullptr) n->setVisible(true);
  }
  if (startMarker != nullptr) startMarker->setPosition(s);
  if (endMarker != nullptr) {
    endMarker->setPosition(s);
    endMarker->stopAllActions();
    // The slide lasts as long as the first delay in ExcuteState, so the line is complete and
    // hidden when the streak starts. The strip follows the marker through stretchStrip on each
    // update.
    endMarker->runAction(eng::Sequence::create({eng::MoveTo::create(0.5f, e), eng::CallFunc::create([this] {
      DisableLineCallback();
    })}));
  }
}

void HintWorld::DisableLineCallback() {
  for (eng::Sprite* n : {startMarker, endMarker, strip}) {
    if (n != nullptr) n->setVisible(false);
  }
}

void HintWorld::stretchStrip() {
  if (startMarker == nullptr || endMarker == nullptr || strip == nullptr) return;
  const eng::Vec2 a = startMarker->getPosition();
  const eng::Vec2 b = endMarker->getPosition();
  if (a.x <= 0.0f || a.y <= 0.0f || b.x <= 0.0f || b.y <= 0.0f) return;
  // The strip hangs by its right end at the start marker and is turned towards the other. From
  // (100, 100) to (200, 100) the angle is -180 degrees and the scale is 100 divided by its width.
  strip->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
  strip->setPosition(a);
  strip->setRotation(-std::atan2(a.y - b.y, a.x - b.x) * kRadiansToDegrees);
  const float width = strip->getContentSize().width;
  if (width > 0.0f) strip->setScaleX(a.distance(b) / width);
}

void HintWorld::FakeCutCallback(const eng::Vec2& s, const eng::Vec2& e) { ApplyFakeCut(s, e); }

void HintWorld::ApplyFakeCut(const eng::Vec2& s, const eng::Vec2& e) {
  const b2Vec2 p1(s.x / kPointsPerMeter, s.y / kPointsPerMeter);
  const b2Vec2 p2(e.x / kPointsPerMeter, e.y / kPointsPerMeter);
  // Box2D can't cast a ray of zero length, so a cut with equal ends is dropped.
  if (world == nullptr || p1 == p2) return;
  cutCounted = false;
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    if (PolygonSprite* sprite = spriteOf(body)) {
      // Marks left by an earlier cut would otherwise let a body split that this one does not
      // cross.
      sprite->setsliceEntered(false);
      sprite->setsliceExited(false);
    }
  }
  // A Box2D ray reports the side where it enters a shape, not where it leaves. The second ray runs
  // backwards to find the far side.
  world->RayCast(raycast.get(), p1, p2);
  world->RayCast(raycast.get(), p2, p1);
  checkAndSliceObjects();
}

void HintWorld::checkAndSliceObjects() {
  // Splitting adds bodies to the world, so the candidates are gathered before the first split.
  std::vector<PolygonSprite*> candidates;
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr || sprite->getBodyType() == 6) continue;
    const int colour = sprite->getColor();
    if (colour == 1 || colour == 2 || colour == 3) candidates.push_back(sprite);
  }
  for (PolygonSprite* sprite : candidates) splitPolygonSprite(sprite);
  // The step rises once per cut, however many bodies it split.
  if (splitHappened) UpdateState();
}

// Replaces a crossed polygon by two dynamic pieces and queues the original for removal. If the
// chord is incomplete or either piece has unacceptable vertices, the original stays whole and only
// its marks are cleared.
void HintWorld::splitPolygonSprite(PolygonSprite* sprite) {
  b2Body* body = sprite->getBody();
  b2Fixture* parentFixture = body != nullptr ? body->GetFixtureList() : nullptr;
  if (parentFixture == nullptr || parentFixture->GetShape()->GetType() != b2Shape::e_polygon ||
      !sprite->getsliceEntered() || !sprite->getsliceExited()) {
    sprite->setsliceEntered(false);
    sprite->setsliceExited(false);
    return;
  }
  const auto* shape = static_cast<const b2PolygonShape*>(parentFixture->GetShape());
  pf::slicing::ChordSplit split =
      pf::slicing::splitAlongChord(shape->m_vertices, shape->m_count, sprite->getentryPoint(), sprite->getexitPoint());
  const std::vector<b2Vec2> first = pf::slicing::arrangeVertices(split.first);
  const std::vector<b2Vec2> second = pf::slicing::arrangeVertices(split.second);
  if (!pf::slicing::areVerticesAcceptable(first) || !pf::slicing::areVerticesAcceptable(second)) {
    sprite->setsliceEntered(false);
    sprite->setsliceExited(false);
    return;
  }
  if (sprite->getBodyType() == 3) parentFixture->SetRestitution(1.0f);
  // BeginContact welds type 2 on touch. The change comes before bodyType is read, so the pieces
  // are ordinary bodies and don't weld again.
  if (sprite->getBodyType() == 2) sprite->setBodyType(0);
  const float density = parentFixture->GetDensity();
  const float friction = parentFixture->GetFriction();
  const float restitution = parentFixture->GetRestitution();
  const b2Vec2 position = body->GetPosition();
  const float angle = body->GetAngle();
  const int colour = sprite->getColor();
  const int bodyType = sprite->getBodyType();
  // The points are in the original's local frame, so a piece takes its position and angle to
  // appear where it was cut. Density, friction and restitution are carried over.
  auto piece = [&](b2Vec2 at, const std::vector<b2Vec2>& points, bool upright) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.angle = angle;
    b2Body* made = world->CreateBody(&def);
    b2PolygonShape polygon;
    polygon.Set(points.data(), static_cast<int>(points.size()));
    polygon.m_radius = 0.01f;
    b2FixtureDef fixture;
    fixture.shape = &polygon;
    fixture.density = density;
    fixture.friction = friction;
    fixture.restitution = restitution;
    made->CreateFixture(&fixture);
    PolygonSprite* s = PolygonSprite::spriteWithTexture(sprite->getTexture(), made, false, colour, colour, bodyType,
                                                        sprite->getPolygonScaleX(), sprite->getPolygonScaleY(), upright);
    if (s != nullptr) addChild(s, -4);
    else world->DestroyBody(made);
  };
  b2Vec2 firstPosition = position;
  bool firstUpright = sprite->isUprightTexture();
  if (bodyType == 4 && sprite->getoriginal()) {
    // Moves the first piece 0.15625 m, or 5 points, sideways; the sign of lastSide gives the
    // direction.
    firstPosition.x += split.lastSide > 0.0f ? 0.15625f : -0.15625f;
    firstUpright = false;
  }
  piece(firstPosition, first, firstUpright);
  piece(position, second, sprite->isUprightTexture());
  sprite->setoriginal(true);
  // One cut through several bodies is charged once, and the count does not go below zero.
  if (!cutCounted) {
    if (remainingCuts > 0) --remainingCuts;
    cutCounted = true;
  }
  splitHappened = true;
  if (std::find(removalList.begin(), removalList.end(), sprite) == removalList.end()) removalList.push_back(sprite);
  sprite->setsliceEntered(false);
  sprite->setsliceExited(false);
  // Until clearSlices removes it, the original is static, which keeps it out of the area sum and
  // the rest check.
  body->SetType(b2_staticBody);
  sprite->setPositionABC(eng::Vec2(-windowSize.x, -windowSize.y));
}

// Removes a sprite with its body and each queued entry that refers to them. The sprite leaves its
// parent last, since that may free it.
void HintWorld::destroySprite(PolygonSprite* sprite) {
  std::erase(removalList, sprite);
  std::erase(deferredRemovalList, sprite);
  if (b2Body* body = sprite->getBody(); body != nullptr && world != nullptr) {
    // The two lists are read as pairs by index, so both lose the same entry. With (X,Y), (X,Z),
    // (W,Y) and X destroyed, only (W,Y) remains; the index stays put after an erase.
    auto drop = [body](std::vector<b2Body*>& a, std::vector<b2Body*>& b) {
      for (size_t i = 0; i < a.size();) {
        if (a[i] == body || (i < b.size() && b[i] == body)) {
          a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
          if (i < b.size()) b.erase(b.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          ++i;
        }
      }
    };
    drop(weldA, weldB);
    drop(pinA, pinB);
    world->DestroyBody(body);
    sprite->setBody(nullptr);
  }
  if (sprite->getParent() != nullptr) sprite->removeFromParentAndCleanup(true);
}

void HintWorld::clearSlices() {
  std::vector<PolygonSprite*> doomed;
  // Swapped out first because destroySprite erases from removalList, which would upset a loop over
  // it.
  doomed.swap(removalList);
  for (PolygonSprite* sprite : doomed) destroySprite(sprite);
}

// Called from inside the physics step, when the world is locked, so it only fills lists for
// SingleStep to work off.
void HintWorld::BeginContact(b2Contact* contact) {
  b2Body* a = contact->GetFixtureA()->GetBody();
  b2Body* b = contact->GetFixtureB()->GetBody();
  PolygonSprite* sa = spriteOf(a);
  PolygonSprite* sb = spriteOf(b);
  // Takes the bonus once per replay: a static trigger of colour 5 touched by a sprite of a colour
  // other than 2. Box2D may report the pair either way round, so both orders are tried.
  auto takeBonus = [this](PolygonSprite* other, PolygonSprite* trigger, b2Body* triggerBody) {
    if (bonusCutTaken || other->getColor() == 2 || trigger->getColor() != 5 || triggerBody->GetType() != b2_staticBody)
      return;
    bonusCutTaken = true;
    ++remainingCuts;
    deferredRemovalList.push_back(trigger);
  };
  if (sa != nullptr && sb != nullptr) {
    takeBonus(sa, sb, b);
    takeBonus(sb, sa, a);
  }
  auto isBolt = [](b2Body* body) {
    return body->GetType() == b2_staticBody && body->GetFixtureList() != nullptr && body->GetFixtureList()->IsSensor();
  };
  if (sa != nullptr && sa->getBodyType() == 4 && isBolt(b)) {
    // The bolt goes first because SingleStep places the hinge at the first body's position. Welds
    // likewise use the type 2 body's position.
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

void HintWorld::SwitchToGameLayer(float) {
  // Only allows the tap and shows the label; the hand-back waits for onTouchesEnded, so the solved
  // board stays in view until then.
  finished = true;
  if (tapLabel != nullptr) {
    tapLabel->setVisible(true);
    tapLabel->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::Blink::create(1.0f, 2), eng::DelayTime::create(2.0f)})));
  }
}

void HintWorld::onTouchesEnded(const eng::TouchList&) {
  if (!finished) return;
  StopHintLayer();
}

// Ends the replay from a tap or from the rest time-out inside SingleStep. Clearing running first
// makes the rest of that step and later updates return before they touch the deleted world.
void HintWorld::StopHintLayer() {
  finished = false;
  running = false;
  unschedule(&HintWorld::tick);
  unschedule(&HintWorld::SwitchToGameLayer);
  unschedule(&HintWorld::SwitchToHintLayer);
  while (getChildByTag(kTagCutRunner) != nullptr) removeChildByTag(kTagCutRunner, true);
  ClearAllBodies();
  delete world;
  // Must be null once deleted: initPhysics, ClearAllBodies and the destructor all test it.
  world = nullptr;
  hintCuts.clear();
  cutsRunning = false;
  DisableLineCallback();
  if (tapLabel != nullptr) {
    tapLabel->stopAllActions();
    tapLabel->setVisible(false);
  }
  setVisible(false);
  if (gameLayer != nullptr) {
    // The optional callback runs first, while the hint still counts as running; then the flag
    // drops and the board takes touches again.
    if (hintEnded) hintEnded(gameLayer);
    gameLayer->setHintRunning(false);
    gameLayer->setTouchEnabled(true);
  }
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
}
