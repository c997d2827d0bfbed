#pragma once

// The win and loss rules of a level, as a pure function of what is on the board. The
// game layer takes a snapshot of its bodies each frame and acts on the decision; tests
// feed snapshots by hand.

#include <vector>

namespace pf::outcome {

// One body that has a sprite, in the world's body order.
struct BodyState {
  bool isStatic = false;
  int colour = 0;    // pf::Colour code
  int property = 0;  // pf::Property code
  float y = 0.0f;    // metres
  bool awake = false;
  bool held = false;   // a joint holds it (see BoardRest.h)
  bool still = false;  // moving slower than the physics' sleep thresholds
};

struct BoardSnapshot {
  std::vector<BodyState> bodies;
  double totalArea = 0.0;    // target area on the board at the start
  double areaOnBoard = 0.0;  // target area on the board now
  int remainingCuts = 0;
  int progressValue = 0;
  bool levelWon = false;
  bool levelFailed = false;
  // Once true the board has rested in some frame; it stays true for the level.
  bool boardSettled = false;
  // The bottom of the screen in board points (below it a body has fallen off).
  float bottom = 0.0f;
  // Set by a caller that already knows no loose (non-static) body is below the board: the two
  // walks that look for a fallen piece are skipped. False means "not known".
  bool nothingBelow = false;
  // The board has stayed awake without moving for the rest rule's patience with no cut left:
  // it is taken as resting, so that a board that never falls asleep still reaches its outcome.
  bool restPatienceSpent = false;
};

// Where the level stands. Decided at most once a level; only the failed screen's sold cut
// takes a failed level back to Playing.
enum class LevelState { Playing, Won, FailedRiskyFell, FailedOutOfCuts };

struct LevelRules {
  int targetPercent = 0;
  // The belt never rests; its links and wheels are left out of the rest test.
  bool hasConveyor = false;
};

enum class Verdict {
  None,
  TargetFell,        // a target piece fell; not enough yet
  TargetFellAndWon,  // a target piece fell and the fallen share reaches the target
  WonWithoutTarget,  // the level has no target area at all
  FailedRiskyFell,
  FailedOutOfCuts,  // no cut left and the board rests with a target box on it
};

struct Decision {
  Verdict verdict = Verdict::None;
  // The fallen target piece (index into the snapshot's bodies), or -1.
  int fallenBody = -1;
  int fallenPercent = 0;
  bool boardSettled = false;
  // The board rested in this frame by the rest rule (BoardRest.h); only known when the
  // decision got as far as the out-of-cuts checks, else false.
  bool atRest = false;
  // Nothing that counts for the rest moves faster than the sleep thresholds (awake or not).
  bool still = false;
};

// In this order: a level without target area is won; one target piece that fell is
// taken (and wins when the fallen share reaches the target); a fallen risky box fails;
// out of cuts on a resting board (the rule of BoardRest.h, or its patience spent) with
// target area left fails.
Decision decideOutcome(const BoardSnapshot& board, const LevelRules& rules);

}  // namespace pf::outcome
