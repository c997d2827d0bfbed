#pragma once

// The level verifier: plays every level in the real game layer, headless, with its own hint
// cuts applied step by step as the hint replay does (each step once the board has come to
// rest), and checks that this wins within the cut budget without a risky box falling. It also
// plays a fixed set of random first swipes per level and counts how many of them win at once:
// a level that chance solves more than one time in four is too easy. A finger is about 40
// points wide, so the hint cuts are played again a few dozen times with every end moved by up
// to 8 points in any direction; a level that fewer than half of those plays win asks for
// pixel precision. For review it also counts how often a sequence of random swipes as long as
// the budget wins: a level that careless play solves stands out.
//
//   plankfall-sim --data DIR --verify [--levels A-B] [--jobs N] [--source DIR]
//                 [--table FILE [--exceptions FILE]]
//
// One line per level, then "N passed, M failed", then the difficulty meter's figures of the
// hint (Meter.h). With --table FILE [--exceptions FILE] --source DIR those figures are compared
// with the meter's table, a level whose source changed is measured whole, and the meter's gates
// decide too. The plays run side by side in forked processes (Workers.h), every core by
// default; the report is the same for any --jobs.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "apps/plankfall-sim/GameDriver.h"

namespace eng {
class Texture2D;
}

namespace pf::sim {

struct VerifyOptions {
  // Levels to verify; empty means every level of the level table whose file exists.
  std::vector<int> levels;
  int randomSwipes = 200;
  uint32_t seed = 0x9e3779b9u;
  // Frames a level may run for its hint cuts, and one random swipe for its outcome.
  int maxFrames = 7200;
  int maxFramesPerSwipe = 1200;
  // Plays of the hint cuts with each end moved by up to `jitterPoints` in any direction.
  int jitterTries = 30;
  float jitterPoints = 8.0f;
  // Sequences of random swipes, each as long as the cut budget (a figure, not a gate).
  int randomSequences = 40;
  // Processes playing side by side; 0 for every core. The verdicts do not depend on it.
  int workers = 0;
  // The difficulty meter's part (Meter.h): the level sources, and the table kept in the
  // repository with its known exceptions, whose gates then decide as well.
  std::string sourceDir;
  std::string meterTable;
  std::string exceptions;
};

// A random swipe counts as solving the level by chance when more than this share wins.
inline constexpr int kTooEasyDivisor = 4;
// The jittered hint plays must win at least one time in this many.
inline constexpr int kJitterWinDivisor = 2;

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
  int jitterWins = 0;
  int jitterTries = 0;
  int sequenceWins = 0;
  int sequences = 0;
  bool passed = false;
  std::string reason;  // why it failed, empty when passed
};

// Moves a hint cut before it is made (the jittered plays); none leaves the cuts as stored.
using CutJitter = std::function<Cut(const Cut&)>;

// Plays the level's hint cuts. The data root and the settings store must be set. With a
// jitter every cut is moved first, and a cut that then splits nothing is simply spent as a
// player's miss: the plays go on with the next step instead of stalling.
HintRun playHintCuts(int level, int maxFrames, const CutJitter& jitter = {});

// How many of `tries` plays of the hint cuts, each end moved to a random point within `points`
// of where it was (seeded per level), win without a risky box falling.
int countJitteredWins(int level, int tries, float points, uint32_t seed, int maxFrames);
// The same for tries [first, first + count) of that stream only (a share of the tries).
int countJitteredWinsIn(int level, int first, int count, float points, uint32_t seed, int maxFrames);

// How many of `count` sequences of random full-board swipes, as many per sequence as the cut
// budget and each once the board rests, win without a risky box falling.
int countRandomSequenceWins(int level, int count, uint32_t seed, int maxFramesPerSwipe);

// How many of `count` random full-board swipes (seeded per level) win with that one cut.
int countRandomWins(int level, int count, uint32_t seed, int maxFramesPerSwipe);

LevelVerdict verifyLevel(int level, const VerifyOptions& options);
// Every level's verdict, in the order given; the plays of all of them spread over the workers.
std::vector<LevelVerdict> verifyLevels(const std::vector<int>& levels, const VerifyOptions& options);
std::string formatVerdict(const LevelVerdict& verdict);

// "A-B" or "N"; false for anything else.
bool parseLevelRange(const std::string& text, std::vector<int>& levels);

// The levels of the game (1..90) whose level file exists under `dataDir`, gaps skipped.
std::vector<int> shippedLevels(const std::string& dataDir);

// Every game loads its pictures and drops them again when it ends; holding them all spares
// the plays thousands of reloads of the same files.
class KeptTextures {
 public:
  explicit KeptTextures(const std::string& dataDir);
  ~KeptTextures();
  KeptTextures(const KeptTextures&) = delete;
  KeptTextures& operator=(const KeptTextures&) = delete;

 private:
  std::vector<eng::Texture2D*> kept;
};

// Starts `level` once and tears it down: the files every level start reads are then known
// (FileUtils), so the processes forked from here do not look them up again.
void warmUp(int level);

// Runs the verifier and prints its report; the exit status (0 when every level passed).
int runVerifier(const std::string& dataDir, const VerifyOptions& options);

// The simulator's --verify command line: true when `--verify` is among the arguments.
bool wantsVerify(int argc, char** argv);
// Parses "--data DIR --verify [--levels A-B]" and runs the verifier; 2 for a bad command line.
int verifyMain(int argc, char** argv);

}  // namespace pf::sim
