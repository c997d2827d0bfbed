#pragma once

// The soak run: every level present, played in the real game layer, headless, by a careless
// player: random swipes (some ending off the board), random taps (the pause overlay's buttons
// among them), back keys, and the app going to the background and coming back. A level that is
// won or lost starts again. Built under ASan and UBSan (scripts/soak) a crash, a leak or any
// sanitizer report ends the run with an error; the Box2D library is built without its asserts,
// so after every frame the run checks what they would: every body's transform is finite and
// every polygon has 3..45 vertices and a positive area.
//
//   plankfall-sim --data DIR --soak [--levels A-B] [--swipes N] [--seed S]
//
// Prints one line per level and the totals; exit 1 when a check failed.

#include <cstdint>
#include <string>
#include <vector>

class HelloWorld;

namespace pf::sim {

struct SoakOptions {
  std::vector<int> levels;  // empty: every level 1, 2, ... whose file exists
  int swipesPerLevel = 200;
  uint32_t seed = 0x5eed5eedu;
};

struct SoakTotals {
  int levels = 0;
  long swipes = 0, taps = 0, backKeys = 0, backgrounds = 0;
  long frames = 0, cuts = 0, wins = 0, losses = 0, restarts = 0;
  long maxBodies = 0;
  long brokenChecks = 0;  // bodies that failed the checks
};

// False, with the first broken check in `error`, when a body fails them.
bool checkWorld(const HelloWorld& game, std::string& error);

bool wantsSoak(int argc, char** argv);
int soakMain(int argc, char** argv);

}  // namespace pf::sim
