#pragma once

// The level verifier: plays every level in the real game layer, headless, with its own hint
// cuts applied step by step as the hint replay does (each step once the board has come to
// rest), and checks that this wins within the cut budget without a risky box falling. It also
// plays a fixed set of random first swipes per level and counts how many of them win at once:
// a level that chance solves more than one time in four is too easy.
//
//   plankfall-sim --data DIR --verify [--levels A-B]
//
// One line per level, then "N passed, M failed".

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct VerifyOptions {
  // Levels to verify; empty means every level of the level table whose file exists.
  std::vector<int> levels;
  int randomSwipes = 200;
  uint32_t seed = 0x9e3779b9u;
  // Frames a level may run for its hint cuts, and one random swipe for its outcome.
  int maxFrames = 7200;
  int maxFramesPerSwipe = 1200;
};

// A random swipe counts as solving the level by chance when more than this share wins.
inline constexpr int kTooEasyDivisor = 4;

struct HintRun {
  bool readable = false;
  bool won = false;
  bool riskyFell = false;
  // The replay would wait for ever: a hint step split nothing, or no cut carries the
  // step's number; `stall` says which.
  bool stalled = false;
  std::string stall;
  int cutsUsed = 0;
  int cutBudget = 0;
  int hintCuts = 0;
  int targetPercent = 0;
  int stars = 0;
  double fallenPercent = 0.0;
  int frames = 0;
};

struct LevelVerdict {
  int level = 0;
  HintRun hint;
  int randomWins = 0;
  int randomSwipes = 0;
  bool passed = false;
  std::string reason;  // why it failed, empty when passed
};

// Plays the level's hint cuts. The data root and the settings store must be set.
HintRun playHintCuts(int level, int maxFrames);

// How many of `count` random full-board swipes (seeded per level) win with that one cut.
int countRandomWins(int level, int count, uint32_t seed, int maxFramesPerSwipe);

LevelVerdict verifyLevel(int level, const VerifyOptions& options);
std::string formatVerdict(const LevelVerdict& verdict);

// "A-B" or "N"; false for anything else.
bool parseLevelRange(const std::string& text, std::vector<int>& levels);

// The levels of the level table whose level file exists under `dataDir`.
std::vector<int> shippedLevels(const std::string& dataDir);

// Runs the verifier and prints its report; the exit status (0 when every level passed).
int runVerifier(const std::string& dataDir, const VerifyOptions& options);

// The simulator's --verify command line: true when `--verify` is among the arguments.
bool wantsVerify(int argc, char** argv);
// Parses "--data DIR --verify [--levels A-B]" and runs the verifier; 2 for a bad command line.
int verifyMain(int argc, char** argv);

}  // namespace sim
