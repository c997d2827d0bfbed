#include "gameplay/OutcomeDecision.h"

#include "formats/Codes.h"
#include "gameplay/LevelProgress.h"

namespace pf::outcome {

Decision decideOutcome(const BoardSnapshot& board, const LevelRules& rules) {
  Decision d;
  d.boardSettled = board.boardSettled;
  const bool over = board.levelWon || board.levelFailed;

  if (!(board.totalArea > 0.0)) {
    if (!over) d.verdict = Verdict::WonWithoutTarget;
    return d;
  }

  auto below = [&](const BodyState& b) { return b.y * kPointsPerMeter < board.bottom; };
  auto movingOnBoard = [&](const BodyState& b) { return b.awake && b.y * kPointsPerMeter > board.bottom; };
  const auto& bodies = board.bodies;

  // 1. A target piece has fallen below the board: one per frame.
  if (!board.levelWon && !board.nothingBelow) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      const BodyState& b = bodies[i];
      if (b.isStatic || b.colour != Colour::Target || !below(b) || board.levelFailed) continue;
      d.fallenBody = static_cast<int>(i);
      d.fallenPercent = progress::fallenPercent(board.totalArea, board.areaOnBoard);
      d.verdict = d.fallenPercent < rules.targetPercent ? Verdict::TargetFell : Verdict::TargetFellAndWon;
      return d;
    }
  }

  // 2. A risky box has fallen.
  if (!board.nothingBelow) {
    for (const BodyState& b : bodies) {
      if (b.isStatic || b.colour != Colour::Risky || !below(b) || over) continue;
      d.verdict = Verdict::FailedRiskyFell;
      return d;
    }
  }

  const bool outOfCuts = board.remainingCuts == 0 && board.progressValue >= 0 && !over;

  // 3. Out of cuts on a conveyor level, its wheels and bolted boxes left out.
  if (rules.hasConveyor) {
    for (const BodyState& b : bodies) {
      if (b.isStatic || b.property == Property::ConveyorWheel || b.property == Property::Bolted) continue;
      if (movingOnBoard(b)) return d;
      d.boardSettled = true;
    }
    if (d.boardSettled && outOfCuts) {
      d.verdict = Verdict::FailedOutOfCuts;
      return d;
    }
  }

  // 4. Out of cuts: nothing moves and a target box still rests on the board. Whether
  // anything moves is the same for every body looked at, so it is found once.
  if (board.levelWon) return d;
  int anyMoving = -1;
  for (const BodyState& b : bodies) {
    if (b.isStatic) continue;
    if (b.property != Property::Bolted) {
      if (anyMoving < 0) {
        anyMoving = 0;
        for (const BodyState& other : bodies) {
          if (!other.isStatic && movingOnBoard(other)) {
            anyMoving = 1;
            break;
          }
        }
      }
      if (anyMoving == 1) return d;
    }
    d.boardSettled = true;
    if (outOfCuts && b.colour == Colour::Target && b.y * kPointsPerMeter >= board.bottom) {
      d.verdict = Verdict::FailedOutOfCuts;
      return d;
    }
  }
  return d;
}

}  // namespace pf::outcome
