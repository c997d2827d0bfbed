/*
 * Replays a level's stored solution on a layer and physics world of its own, apart from the
 * game's. StartHintLayer() builds the bodies and schedules tick(), which advances the world in
 * fixed steps. Whenever the board comes to rest, checkLevelProgress() plays the cuts numbered with
 * the current step, and a cut that splits something raises that step through UpdateState(). Once
 * the step reaches the cut total, a tap ends the replay; a step that leads nowhere ends it after a
 * time-out. Both ways go through StopHintLayer(), which destroys the world and hands touches and
 * scene state back to the game layer.
 */
#include "gameplay/HintWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "formats/Codes.h"
#include "framework/ZVLabelFont.h"
#include "gameplay/BoardRest.h"
#include "gameplay/ConveyorBuilder.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/LevelProgress.h"
#include "gameplay/Slicer.h"
#include "gameplay/StreakTo.h"
#include "geometry/PolygonSprite.h"
#include "level/FakeCuts.h"
#include "services/GameEngine.h"
#include "services/ScreenKit.h"

namespace {

eng::Sprite* createSprite(const char* file) {
  return eng::Sprite::create(eng::FileUtils::getInstance()->fullPathForFilename(file));
}

}  // namespace

HintWorld::HintWorld() : slicer(std::make_unique<Slicer>()) {}

HintWorld* HintWorld::create() {
  auto* layer = new HintWorld();
  return eng::autoreleased(layer, layer->init());
}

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
  // The sprites may be null, so each use of a marker or the strip in this class checks first. The
  // markers sit at depth 5, above the strip at 4.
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
  if (ZVFont* font = kit::font(kit::Font::Level)) {
    tapLabel = ZVLabelFont::create(font, "Tap to Continue", -1.0f, ZVLabelFont::kAlignCenter);
    if (tapLabel != nullptr) {
      tapLabel->setPosition(visibleRect.getMidX(), visibleRect.size.height * 0.1f);
      // It sits on the board's pale floor: tinted dark, as the introduction captions are.
      tapLabel->setColor(eng::Color3B{92, 48, 30});
      tapLabel->setVisible(false);
      addChild(tapLabel, 1);
    }
  }
  initVariable();
  initPhysics();
  setTouchEnabled(true);
  return true;
}

HintWorld::~HintWorld() {
  // The world goes first, then the reference taken on the rope texture in CreateChainForConveyor()
  // is given back.
  board.destroyWorld();
  if (ropeTexture != nullptr) ropeTexture->release();
}

void HintWorld::initVariable() {
  step = 0;
  waiting = false;
  cutCounted = false;
  board.resetBonusCut();
  splitHappened = false;
  cutsRunning = false;
  restTime = 0.0f;
  busyTime = 0.0f;
  areaOnBoard = totalArea = 0.0;
  progressValue = cutBudget = remainingCuts = 0;
  accumulator = 0.0f;
}

void HintWorld::initPhysics() {
  // The replay gets a fresh world each time; the board drops the older one first.
  board.createWorld(this);
  // The replay's own count, without icons.
  board.onBonusCut = [this] { ++remainingCuts; };
}

// The body list is not copied: the pointer must stay valid while the bodies are built from it. The
// cuts are copied, so the caller may change its own list afterwards.
void HintWorld::StartHintLayer(int count, Body* list, const std::vector<FakeCuts>& cuts) {
  GameEngine::getinstance()->setCurrentScene(STATE_HINTLAYER);
  elementCount = count;
  bodies = list;
  hintCuts = cuts;
  // The total is read from the first cut and stands for the whole list. With no cuts it is 0, the
  // finish test in checkLevelProgress() never passes, and the rest time-out ends the replay.
  cutTotal = cuts.empty() ? 0 : cuts.front().getCutCount();
  initPhysics();
  AddElementsObstacles();
  initVariable();
  finished = false;
  running = true;
  if (gameLayer != nullptr) gameLayer->setTouchEnabled(false);
  // The layer appears half a second later, but ticking starts at once, so the board is already
  // moving when it is first seen.
  scheduleOnce(&HintWorld::SwitchToHintLayer, 0.5f);
  schedule(&HintWorld::tick);
}

void HintWorld::SwitchToHintLayer(float) {
  setVisible(true);
}

void HintWorld::AddElementsObstacles() {
  hasConveyor = false;
  for (int i = 0; i < elementCount && bodies != nullptr; ++i) {
    if (bodies[i].getType() == pf::ElementType::Obstacle) {
      addobstacles(bodies[i], i);
    } else if (bodies[i].getType() == pf::ElementType::Loose) {
      addElements(bodies[i], i);
    }
  }
  // The belt comes after the loop because it looks up both wheels by tag, and they may stand
  // anywhere in the list.
  if (hasConveyor) CreateChainForConveyor();
  cutBudget = 0;
  remainingCuts = 0;
  levelTotalArea();
}

void HintWorld::addobstacles(const Body& body, int index) {
  // Introduced bodies and arrows belong to the game's teaching, not to the solution.
  if (body.getProperty() == pf::Property::IntroducedObstacle || body.getProperty() == pf::Property::ArrowArea)
    return;
  Polygon* polygon = Polygon::createBasePolygon(board.world(), body, {HelloWorld::getLevel(), index});
  if (polygon != nullptr) addChild(polygon, -4);
}

void HintWorld::addElements(const Body& body, int index) {
  Polygon* polygon = Polygon::createPolygon(board.world(), body, false, {HelloWorld::getLevel(), index});
  if (polygon == nullptr) return;
  if (body.getProperty() != pf::Property::ConveyorWheel) {
    addChild(polygon, -4);
    return;
  }
  // The lookup has to precede addChild(): the first wheel finds no A and takes that tag, and the
  // next finds A and takes B.
  const int tag = getChildByTag(HelloWorld::kTagConveyorWheelA) != nullptr ? HelloWorld::kTagConveyorWheelB
                                                                           : HelloWorld::kTagConveyorWheelA;
  addChild(polygon, -4, tag);
  pf::conveyor::attachWheelMotor(*board.world(), polygon->getBody(), body);
  hasConveyor = true;
}

// The game's belt round the two wheels, on this layer.
void HintWorld::CreateChainForConveyor() {
  auto* wheelA = dynamic_cast<PolygonSprite*>(getChildByTag(HelloWorld::kTagConveyorWheelA));
  auto* wheelB = dynamic_cast<PolygonSprite*>(getChildByTag(HelloWorld::kTagConveyorWheelB));
  // With a single wheel there is nothing to span, so no belt is built.
  if (wheelA == nullptr || wheelB == nullptr) return;
  if (ropeTexture == nullptr) {
    ropeTexture = eng::TextureCache::getInstance()->addImage(
        eng::FileUtils::getInstance()->fullPathForFilename("rope.png"));
    // Loaded once and retained, so that later replays on this layer reuse it.
    if (ropeTexture != nullptr) ropeTexture->retain();
  }
  pf::conveyor::buildBelt(*board.world(), *this, *wheelA, *wheelB, ropeTexture, HelloWorld::getLevel());
}

void HintWorld::levelTotalArea() {
  totalArea = 0.0;
  for (b2Body* body = board.world()->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite != nullptr && GameBoard::countsAtStart(*body, *sprite))
      totalArea += std::floor(sprite->getArea());
  }
}

void HintWorld::tick(float dt) {
  update(dt);
}

// Time is gathered until at least one whole step is due. A frame of 2.5 steps takes two off the
// accumulator, keeps the half, and calls SingleStep() once, so after a long frame the replay runs
// slower instead of catching up.
void HintWorld::update(float dt) {
  if (!running) return;
  accumulator += dt;
  const int n = static_cast<int>(std::floor(accumulator / kStep));
  if (n > 0) {
    accumulator -= static_cast<float>(n) * kStep;
    SingleStep(kStep);
  }
  // Runs on each frame, even one without a physics step, so the strip keeps up with the end
  // marker's glide.
  stretchStrip();
}

void HintWorld::SingleStep(float) {
  if (board.world() == nullptr) return;
  areaOnBoard = 0.0;
  // The area is summed anew in each step, which is why it is zeroed just above and measured just
  // below.
  board.step(kStep, [this](b2Body* body, PolygonSprite* sprite) {
    if (GameBoard::countsOnBoard(*body, *sprite)) areaOnBoard += sprite->getArea();
  });
  measureBoard();
  checkLevelProgress();
  if (!running) return;  // the way out ended the replay inside the step
  board.clearSlices();
  board.createQueuedJoints();
  board.flushDeferredRemovals();
}

// The HUD shows the replay's share, of the game's own total.
void HintWorld::measureBoard() {
  if (gameLayer == nullptr) return;
  const double gameTotal = gameLayer->getTotalArea();
  // Without a positive total there is no share to work out, so the HUD keeps its last figure.
  if (gameTotal > 0.0)
    gameLayer->ShowTargetPercentageOnHUD(
        static_cast<float>(pf::progress::hudPercent(gameTotal, areaOnBoard)));
}

void HintWorld::ShowLevelData() {
  const double gameTotal = gameLayer != nullptr ? gameLayer->getTotalArea() : totalArea;
  progressValue = gameTotal > 0.0 ? pf::progress::percentOnBoard(gameTotal, areaOnBoard) : 0;
  if (gameLayer != nullptr) gameLayer->ShowHintProgressOnHUD(progressValue);
}

// Decides when the next step starts. The waiting flag means that the current step has been
// handled: it is set when a step is started or a cut splits something, and cleared when the board
// moves. So a step needs the board to stir and settle again after the one before.
void HintWorld::checkLevelProgress() {
  const float bottom = -windowCentre.y;
  // The world's origin is the window's centre, so the lower edge is half the height below zero:
  // -240 for a window 480 high.
  const bool sleeping = pf::rest::boardAtRest(*board.world(), bottom);
  busyTime = sleeping || cutsRunning ? 0.0f : busyTime + kStep;
  // A board that never quite sleeps counts as resting once the patience time has passed. The clock
  // is held at zero while cuts are being drawn.
  const bool rest = sleeping || busyTime >= pf::rest::kPatienceSeconds;
  // A step whose cuts are still being drawn is not started again: a board that stirs and settles
  // during the lead-in made the same cut twice and counted a step too many.
  if (rest && !waiting && !cutsRunning) {
    if (!sleeping) eng::log("HintWorld: the board is still moving after step %d; the replay goes on", step);
    busyTime = 0.0f;
    std::vector<FakeCuts> now;
    // Numbers start at 0. With two cuts numbered 0 and 1, the first split moves the step to 1 and
    // the second to 2, which equals the total and finishes the replay.
    for (const FakeCuts& cut : hintCuts) {
      if (cut.getCutNumber() == step) now.push_back(cut);
    }
    if (!now.empty()) ExcuteState(now);
    if (step == cutTotal && cutTotal != 0 && !finished) {
      // This branch returns without setting waiting, so it is entered again on each resting step;
      // the check keeps the one-second delay from being scheduled anew.
      if (!isScheduled(&HintWorld::SwitchToGameLayer)) scheduleOnce(&HintWorld::SwitchToGameLayer, 1.0f);
      return;
    }
    waiting = true;
    restTime = 0.0f;
  } else if (!rest) {
    // Movement opens the way for the next step and restarts the time-out.
    waiting = false;
    restTime = 0.0f;
  } else if (!cutsRunning && !finished && !isScheduled(&HintWorld::SwitchToGameLayer)) {
    // At rest with the step's cuts done and nothing split: no step will come.
    restTime += kStep;
    if (restTime >= kRestTimeOut) {
      eng::log("HintWorld: step %d of the hint split nothing; the replay ends", step);
      StopHintLayer();
      // StopHintLayer() has destroyed the world, so the loop over its bodies below must not run.
      return;
    }
  }
  // There is no win or loss here: what falls off is only taken away.
  for (b2Body* body = board.world()->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite != nullptr && body->GetType() != b2_staticBody &&
        body->GetPosition().y * pf::kPointsPerMeter < bottom) {
      ShowLevelData();
      // Removal is queued, not done here, because the loop still needs this body to reach the next
      // one.
      board.queueRemoval(sprite);
    }
  }
}

// Lines the cuts up in one sequence: half a second to draw the line, a quarter for the streak, the
// cut, then half a second's pause. That is 1.25 seconds for each cut, so 2.5 for two. The actions
// run on a tagged node of their own, so that StopHintLayer() can drop them halfway.
void HintWorld::ExcuteState(const std::vector<FakeCuts>& cuts) {
  eng::Node* runner = eng::Node::create();
  if (runner == nullptr) return;
  addChild(runner, 15, kTagCutRunner);
  std::vector<eng::FiniteTimeAction*> parts;
  const float oy = windowCentre.y + visibleRect.origin.y;
  for (const FakeCuts& cut : cuts) {
    // Cuts are stored relative to the window's centre. With a centre of x 160, a stored x of -50
    // becomes 110 on this layer.
    const eng::Vec2 s(cut.getStartPoint().x + windowCentre.x, cut.getStartPoint().y + oy);
    const eng::Vec2 e(cut.getEndPoint().x + windowCentre.x, cut.getEndPoint().y + oy);
    // The points are captured by value, since the callbacks run long after the loop has ended.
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
  // Stays set until the sequence's last callback, and keeps checkLevelProgress() from starting a
  // step or timing out meanwhile.
  cutsRunning = true;
  runner->runAction(eng::Sequence::createWithArray(parts));
}

// Called once for each cut that split something, however many bodies it went through.
void HintWorld::UpdateState() {
  ++step;
  waiting = true;
  splitHappened = false;
}

void HintWorld::DrawFakeLineCallback(const eng::Vec2& s, const eng::Vec2& e) {
  for (eng::Sprite* n : {startMarker, endMarker, strip}) {
    if (n != nullptr) n->setVisible(true);
  }
  if (startMarker != nullptr) startMarker->setPosition(s);
  if (endMarker != nullptr) {
    // The end marker starts on the start point and glides to the end in half a second, the same
    // time ExcuteState() waits before the streak. Older actions are stopped first, or an earlier
    // glide's closing callback could hide the new line.
    endMarker->setPosition(s);
    endMarker->stopAllActions();
    endMarker->runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.5f, e), eng::CallFunc::create([this] { DisableLineCallback(); })}));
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
  // A marker at or below zero on either axis is treated as not placed, and the strip is left
  // alone.
  if (a.x <= 0.0f || a.y <= 0.0f || b.x <= 0.0f || b.y <= 0.0f) return;
  // Anchored at its right edge, the strip reaches from the start marker back towards the end
  // marker. With the end 100 points to the left, the angle is 0, and a strip 50 wide is scaled by
  // 2.
  strip->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
  strip->setPosition(a);
  strip->setRotation(-std::atan2(a.y - b.y, a.x - b.x) * pf::kRadiansToDegrees);
  const float width = strip->getContentSize().width;
  if (width > 0.0f) strip->setScaleX(a.distance(b) / width);
}

void HintWorld::FakeCutCallback(const eng::Vec2& s, const eng::Vec2& e) {
  ApplyFakeCut(s, e);
}

void HintWorld::ApplyFakeCut(const eng::Vec2& s, const eng::Vec2& e) {
  b2World* world = board.world();
  if (world == nullptr) return;
  // Cleared for each cut so that its first split can be charged, and the old cut points are wiped
  // so that they do not mix with the new ones.
  cutCounted = false;
  Slicer::resetCutPoints(*world);
  // The game's own window on the cut (its swipe is clipped to the same rectangle).
  slicer->castCut(*world, s, e, windowSize * -1.0f, windowSize * 2.0f);
  checkAndSliceObjects();
}

// As the game slices, without its sound, particles or power cut; a piece the game would
// refuse is refused here too.
void HintWorld::checkAndSliceObjects() {
  b2World* world = board.world();
  if (world == nullptr) return;
  for (PolygonSprite* sprite : slicer->slicedSprites(*world, false)) {
    // A refused split costs no cut and does not move the replay on.
    if (!slicer->split(board, *this, sprite, eng::Vec2(-windowSize.x, -windowSize.y))) continue;
    // The first split of a cut spends one of the replay's own cuts, when it has any.
    if (!cutCounted) {
      // The count starts at 0 and grows by bonus cuts, so it is not allowed below zero. One cut
      // through three bodies spends one.
      if (remainingCuts > 0) --remainingCuts;
      cutCounted = true;
    }
    splitHappened = true;
  }
  if (splitHappened) UpdateState();
}

// Box2D calls this in the middle of a world step, when bodies and joints may not be created or
// destroyed; SingleStep() does the queued work afterwards.
void HintWorld::BeginContact(b2Contact* contact) {
  board.beginContact(contact);
}

// Does not leave the replay yet: it marks it finished, so that onTouchesEnded() accepts a tap, and
// shows the blinking label.
void HintWorld::SwitchToGameLayer(float) {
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

// Reached by a tap or from inside SingleStep() on a time-out. Clearing running is what tells
// SingleStep() not to touch the board again.
void HintWorld::StopHintLayer() {
  finished = false;
  running = false;
  unschedule(&HintWorld::tick);
  unschedule(&HintWorld::SwitchToGameLayer);
  unschedule(&HintWorld::SwitchToHintLayer);
  while (getChildByTag(kTagCutRunner) != nullptr) removeChildByTag(kTagCutRunner, true);
  // Comes after the cut runners are removed, so that no pending cut is left to fire on a world
  // that is gone.
  board.destroyWorld();
  hintCuts.clear();
  cutsRunning = false;
  DisableLineCallback();
  if (tapLabel != nullptr) {
    tapLabel->stopAllActions();
    tapLabel->setVisible(false);
  }
  setVisible(false);
  if (gameLayer != nullptr) {
    // The game layer's own clean-up runs first, while the hint still counts as running; only then
    // are the flag cleared and touches given back.
    if (hintEnded) hintEnded(gameLayer);
    gameLayer->setHintRunning(false);
    gameLayer->setTouchEnabled(true);
  }
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
}
