// The game layer's progress and outcome: the areas, the HUD's share of them, and the
// hand-over to the result overlays. The rules themselves are in OutcomeDecision.

#include <cmath>

#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"
#include "formats/Codes.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/LevelProgress.h"
#include "geometry/PolygonSprite.h"

// Sets the whole that later percentages are measured against. Each counted piece is rounded down
// before it is added, so areas of 1200.7 and 800.9 give 2000, not 2001.6.
void HelloWorld::levelTotalArea() {
  totalArea = 0.0;
  b2World* world = getWorld();
  if (world == nullptr) return;
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite != nullptr && GameBoard::countsAtStart(*body, *sprite))
      totalArea += std::floor(sprite->getArea());
  }
  // Written as a negated comparison so that NaN is caught along with zero. The flag keeps the
  // message from being repeated.
  if (!(totalArea > 0.0) && !missingTotalAreaLogged) {
    eng::log("HelloWorld: level %d has no target area on the board; it counts as won", loadedLevel);
    missingTotalAreaLogged = true;
  }
}

// Measures the board in one go: start, one measureBody for each body with a sprite, then finish.
// Needs a world.
void HelloWorld::calculatePercentage() {
  startMeasuringBoard();
  for (b2Body* body = getWorld()->GetBodyList(); body != nullptr; body = body->GetNext()) {
    if (PolygonSprite* sprite = spriteOf(body)) measureBody(body, sprite);
  }
  finishMeasuringBoard();
}

void HelloWorld::startMeasuringBoard() {
  areaOnBoard = 0.0;
  // Room for every body up front; measureBody writes by index, finishMeasuringBoard trims.
  const size_t bodies = getWorld() != nullptr ? static_cast<size_t>(getWorld()->GetBodyCount()) : 0;
  // Only grows here; the trim at the end keeps the capacity, so measuring a board of similar size
  // again normally allocates nothing.
  if (outcomeSnapshot.bodies.size() < bodies) outcomeSnapshot.bodies.resize(bodies);
  if (outcomeSprites.size() < bodies) outcomeSprites.resize(bodies);
  measuredBodies = 0;
  measuredBelow = false;
}

// The same walk records the bodies for this frame's outcome check (nothing moves in between).
void HelloWorld::measureBody(b2Body* body, PolygonSprite* sprite) {
  // Call only between startMeasuringBoard and finishMeasuringBoard, and at most once per body: the
  // entries are written by index into the room made at the start, with no bounds check.
  const bool isStatic = body->GetType() == b2_staticBody;
  const float y = body->GetPosition().y;
  const int colour = sprite->getColor();
  if (GameBoard::countsOnBoard(*body, *sprite)) areaOnBoard += sprite->getArea();
  // The outcome check's test for "below the board", to let it skip its walks when nothing fell.
  if (!isStatic && y * pf::kPointsPerMeter < -windowCentre.y) measuredBelow = true;
  outcomeSnapshot.bodies[measuredBodies] = {isStatic,
                                            colour,
                                            sprite->getBodyType(),
                                            y,
                                            body->IsAwake(),
                                            body->GetJointList() != nullptr,
                                            pf::rest::isStill(*body)};
  // Kept in step with the snapshot's bodies: the outcome check answers with an index, and the
  // sprite at the same index is the one taken off the board.
  outcomeSprites[measuredBodies] = sprite;
  ++measuredBodies;
}

void HelloWorld::finishMeasuringBoard() {
  outcomeSnapshot.bodies.resize(measuredBodies);
  outcomeSprites.resize(measuredBodies);
  // Tells snapshotBoard that the records are fresh, so it need not walk the world again.
  outcomeBodiesRecorded = true;
  ShowTargetPercentageOnHUD(static_cast<float>(pf::progress::hudPercent(totalArea, areaOnBoard)));
}

void HelloWorld::ShowTargetPercentageOnHUD(float percent) {
  // The fraction is cut off, not rounded: 74.9 shows as 74, and anything negative shows as 0.
  if (hud) hud->showPercent(percent < 0.0f ? 0 : static_cast<int>(percent));
}

void HelloWorld::FillProgressBar(float onBoard) {
  // Stored even without a HUD, because snapshotBoard passes it on to the outcome rules.
  progressValue = pf::progress::percentOnBoard(totalArea, onBoard);
  if (hud) hud->fillProgress(progressValue);
}

void HelloWorld::ShowLevelData() {
  FillProgressBar(static_cast<float>(areaOnBoard));
}

// Fills the input of the outcome rules. The body list comes from the last measuring walk if that
// has not been used yet, and otherwise from a walk made here.
void HelloWorld::snapshotBoard() {
  pf::outcome::BoardSnapshot& snap = outcomeSnapshot;
  snap.totalArea = totalArea;
  snap.areaOnBoard = areaOnBoard;
  snap.remainingCuts = cuts.remaining();
  snap.progressValue = progressValue;
  snap.levelWon = isLevelWon();
  snap.levelFailed = isLevelFailed();
  snap.boardSettled = boardSettled;
  snap.bottom = -windowCentre.y;
  // False only means that nothing is known yet; the measuring walk alone can prove that no body is
  // below.
  snap.nothingBelow = false;
  snap.restPatienceSpent = restPatience.spent();
  if (outcomeBodiesRecorded) {
    snap.nothingBelow = !measuredBelow;
    // One measurement serves one check. Left set, the flag would let a later check judge bodies
    // that have since moved or gone.
    outcomeBodiesRecorded = false;
    return;
  }
  snap.bodies.clear();
  outcomeSprites.clear();
  for (b2Body* body = getWorld()->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr) continue;
    // The same fields in the same order as in measureBody; a change to one must be made in the
    // other, or the verdict would depend on which walk supplied the bodies.
    snap.bodies.push_back({body->GetType() == b2_staticBody, sprite->getColor(), sprite->getBodyType(),
                           body->GetPosition().y, body->IsAwake(), body->GetJointList() != nullptr,
                           pf::rest::isStill(*body)});
    outcomeSprites.push_back(sprite);
  }
}

void HelloWorld::checkLevelProgress() {
  if (getWorld() == nullptr) return;
  snapshotBoard();
  const pf::outcome::Decision d = pf::outcome::decideOutcome(outcomeSnapshot, {targetPercent, hasConveyor});
  // Goes back into the next snapshot, so the rules can build on what the previous check found.
  boardSettled = d.boardSettled;
  // With the budget spent, a board that stays awake without moving (welded pieces on jam) is
  // given the rest rule's patience, and no more, to settle; pieces still on their way are not.
  if (cuts.remaining() == 0 && levelState == pf::outcome::LevelState::Playing) {
    // Runs after the decision, so patience used up in this check first counts in the next
    // snapshot.
    restPatience.settled(d.atRest, d.still, inPlay().timeStep);
  } else {
    restPatience.reset();
  }
  using pf::outcome::Verdict;
  switch (d.verdict) {
    case Verdict::None:
      return;
    case Verdict::WonWithoutTarget:
      decideWin();
      return;
    case Verdict::TargetFell:
    case Verdict::TargetFellAndWon:
      // The removal is queued, not done on the spot. The index is valid only for the lists of this
      // check, so the sprite must be looked up before the board is measured again.
      board.queueRemoval(outcomeSprites[static_cast<size_t>(d.fallenBody)]);
      if (hud) hud->blinkProgress();
      // Updates progressValue as well as the bar, so the next check works with the progress after
      // this fall.
      ShowLevelData();
      clearSlices();
      if (d.verdict == Verdict::TargetFellAndWon) decideWin();
      return;
    case Verdict::FailedRiskyFell:
      decideFailure(false);
      return;
    case Verdict::FailedOutOfCuts:
      decideFailure(true);
      return;
  }
}

void HelloWorld::decideWin() {
  // The state changes at once, but the result screen comes a second later. The win is saved before
  // that wait, so leaving during it does not lose the result.
  levelState = pf::outcome::LevelState::Won;
  storeLevelDataToRMS(loadedLevel, cuts.remaining());
  clearSlices();
  if (inPlay().tutorialRunning && tutorial.step() == pf::TutorialStep::ExplainTarget) showTutorialLastStage();
  scheduleOnce(&HelloWorld::replaceSCeneWithLevelComplete, 1.0f);
}

void HelloWorld::decideFailure(bool outOfCutsFailure) {
  // The two failures keep separate states, since the failed screen is told whether the cuts ran
  // out.
  levelState =
      outOfCutsFailure ? pf::outcome::LevelState::FailedOutOfCuts : pf::outcome::LevelState::FailedRiskyFell;
  clearSlices();
  scheduleOnce(&HelloWorld::replaceSCeneWithLevelFailed, 1.0f);
}

void HelloWorld::storeLevelDataToRMS(int level, int remaining) {
  lastWin = pf::progress::saveWin(level, remaining);
}

void HelloWorld::replaceSCeneWithLevelComplete(float) {
  SetEventcallback();
  if (inPlay().tutorialRunning) applyTutorialAction(tutorial.onLevelCompleteShown());
  markers.show(false, false);
  // Cleared on a win only; the failure path leaves the restart count alone.
  restartCount = 0;
  showOverlay(levelCompleteLayer);
  // A win pauses the music, whereas a failure stops it.
  MediaPlayer::PauseBackGroundMusic(0);
  GameEngine::getinstance()->setCurrentScene(STATE_LEVELOVER);
  // A missing screen is only logged: by now the music is paused and the scene state already says
  // that the level is over.
  if (levelCompleteLayer != nullptr) {
    levelCompleteLayer->Show(false);
  } else {
    eng::log("HelloWorld: level %d won; no level-complete screen to show", loadedLevel);
  }
}

void HelloWorld::replaceSCeneWithLevelFailed(float) {
  SetEventcallback();
  showOverlay(levelFailedLayer);
  MediaPlayer::StopBackgroundMusic();
  GameEngine::getinstance()->setCurrentScene(STATE_LEVELOVER);
  if (levelFailedLayer != nullptr) {
    levelFailedLayer->Show(isOutOfCuts());
  } else {
    eng::log("HelloWorld: level %d failed; no level-failed screen to show", loadedLevel);
  }
}
