#include "gameplay/OutcomeDecision.h"

#include <algorithm>

#include "formats/Codes.h"
#include "gameplay/BoardRest.h"
#include "gameplay/LevelProgress.h"

namespace pf::outcome {

namespace {

rest::RestState restStateOf(const BodyState& b) {
  return {b.isStatic, b.property, b.held, b.y, b.awake, b.still};
}

}  // namespace

Decision decideOutcome(const BoardSnapshot& board, const LevelRules& rules) {
  Decision d;
  d.boardSettled = board.boardSettled;
  const bool over = board.levelWon || board.levelFailed;

  if (!(board.totalArea > 0.0)) {
    if (!over) d.verdict = Verdict::WonWithoutTarget;
    return d;
  }

  auto below = [&](const BodyState& b) { return b.y * kPointsPerMeter < board.bottom; };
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

  d.atRest = board.restPatienceSpent || std::none_of(bodies.begin(), bodies.end(), [&](const BodyState& b) {
               return rest::keepsBoardMoving(restStateOf(b), board.bottom);
             });
  d.still = std::none_of(bodies.begin(), bodies.end(), [&](const BodyState& b) {
    return rest::keepsBoardMoving(restStateOf(b), board.bottom) && !b.still;
  });

  // 3. Out of cuts on a conveyor level: the belt and its wheels are left out of the rest.
  if (rules.hasConveyor) {
    if (!d.atRest) return d;
    if (std::any_of(bodies.begin(), bodies.end(),
                    [](const BodyState& b) { return rest::counts(restStateOf(b)); }))
      d.boardSettled = true;
    if (d.boardSettled && outOfCuts) {
      d.verdict = Verdict::FailedOutOfCuts;
      return d;
    }
  }

  // 4. Out of cuts: the board rests and a target box is still on it.
  if (board.levelWon || !d.atRest) return d;
  for (const BodyState& b : bodies) {
    if (b.isStatic) continue;
    d.boardSettled = true;
    if (outOfCuts && b.colour == Colour::Target && b.y * kPointsPerMeter >= board.bottom) {
      d.verdict = Verdict::FailedOutOfCuts;
      return d;
    }
  }
  return d;
}

}  // namespace pf::outcome
