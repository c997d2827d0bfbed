#pragma once

// When the board is at rest: the one rule that the outcome decision, the hint replay and
// the simulator's driver wait on. A conveyor part never rests and a bolted box hanging on
// its bolt can swing for ever, so neither counts; a bolted piece that has come off its bolts
// falls like any other and counts again. A body below the board has fallen and counts no more.

#include <vector>

#include "geometry/PhysicsConfig.h"

namespace pf::rest {

// How long a board that keeps moving is waited for: the replay's next step comes and the
// simulator's next cut is made after this long (a piece rocking on soap or rollers), and a
// spent budget on a board that stays awake without moving (pieces welded to jam) is decided.
inline constexpr float kPatienceSeconds = 6.0f;
inline constexpr int kPatienceFrames = 6 * 60;

// What the rule needs to know of one body.
struct RestState {
  bool isStatic = false;
  int property = 0;   // pf::Property code
  bool held = false;  // a joint holds it (bolt pin, weld, motor)
  float y = 0.0f;     // metres
  bool awake = false;
  bool still = false;  // slower than the physics' sleep thresholds, awake or not
};

// Whether the body takes part in the rule at all.
bool counts(const RestState& body);
// Whether it keeps the board from resting: it counts, is awake and is still on the board
// (`bottom` in board points, the bottom of the screen).
bool keepsBoardMoving(const RestState& body, float bottom);

RestState restStateOf(const b2Body& body, int property);
// Slower than Box2D's sleep thresholds, in both its speed and its turn.
bool isStill(const b2Body& body);

// Every body with a sprite in `world`.
bool boardAtRest(const b2World& world, float bottom);

// Time the board has stayed awake without moving; `settled` answers for one frame of `dt`
// seconds (0 while the world is frozen) whether to treat the board as resting. A frame in
// which something really moves starts the count again.
class Patience {
 public:
  bool settled(bool atRest, bool still, float dt);
  void reset() { busy = 0.0f; }
  bool spent() const { return busy >= kPatienceSeconds; }

 private:
  float busy = 0.0f;
};

}  // namespace pf::rest
