#pragma once

// The difficulty meter: how much thought a level asks for, measured in the real game layer by
// the rules of play (each cut once the board rests, or 6 s after the last).
//
//   plankfall-sim --data DIR --rate [--levels A-B] [--source DIR] [--jobs N] [--csv FILE]
//                 [--cheap]
//
// Aimed cuts are the candidates a thinking player has: every cut that crosses at least one
// box, at angles every 5 degrees and offsets every 8 points across each box, as a swipe from
// 20 points before the box to 20 points past it. Figures per level:
//   - the share of aimed single cuts that win, and how many distinct winning first cuts there
//     are (winning cuts next to each other on the grid are one idea);
//   - the fewest cuts that win: exhaustive at one cut (with finer cuts around near-misses),
//     then a bounded best-first search (the best boards first, a coarser grid);
//   - aimed random sequences as long as the budget: how many win, and how many with three stars;
//   - how many orders of the hint cuts lose;
//   - the hint with every end moved up to 8 points (two seeds), at several timings (the first cut
//     at once, each later one early, on time and late), the time from its last cut to the
//     outcome and its jams (a cut spent and nothing moves);
//   - the best stars any found line earns beside the hint's;
//   - the level's wrong first ideas (`wrong from=X,Y to=X,Y` lines of its source), which must
//     not win;
//   - a structural fingerprint of the opening board.
// --cheap measures only the hint's figures (jitter, timings, outcome time, jams). Every figure
// is the same for any --jobs: each play runs in a copy of the same settled board.

#include <cstdint>
#include <string>
#include <vector>

namespace pf::sim {

struct MeterOptions {
  std::vector<int> levels;
  std::string sourceDir;  // the level sources (levelNN.txt), for the wrong ideas and the hash
  int workers = 0;        // 0: every core
  uint32_t seed = 0x2545f491u;
  bool cheap = false;
  int sequences = 40;
  int jitterTries = 30;
  float jitterPoints = 8.0f;
  // The search beyond one cut: boards expanded, and cuts tried on each.
  int expansions = 6;
};

struct LevelRating {
  int level = 0;
  bool readable = false;
  bool full = false;  // every figure measured, not only the hint's
  std::string sourceHash;
  int budget = 0;
  int target = 0;
  int hintCuts = 0;
  bool hintWon = false;
  int hintStars = 0;
  // The hint's figures (also --cheap).
  int jitterTries = 0;
  int jitterWinsA = 0;
  int jitterWinsB = 0;
  int timings = 0;
  int timingsWon = 0;
  double outcomeSeconds = 0.0;  // from the hint's last cut to the outcome
  int jams = 0;
  // The rest.
  int singleCuts = 0;
  int singleWins = 0;
  int winningFirstCuts = 0;
  int fewestCuts = 0;  // 0: no win found within the search
  int bestStars = 0;
  int sequences = 0;
  int sequenceWins = 0;
  int sequenceThreeStars = 0;
  int orders = 0;
  int ordersLost = 0;
  int wrongIdeas = 0;
  int wrongWins = 0;
  std::string fingerprint;
};

// Every level's rating, in the order given; the data root and settings store must be set.
std::vector<LevelRating> rateLevels(const MeterOptions& options);

// The table: a header line and one line per level; the same columns as CSV.
std::string formatRatingTable(const std::vector<LevelRating>& ratings);
std::string formatRatingCsv(const std::vector<LevelRating>& ratings);
// Reads a CSV the above wrote; false with `error` for anything else.
bool parseRatingCsv(const std::string& text, std::vector<LevelRating>& ratings, std::string& error);

// The FNV-1a hash of a level's source file, as 16 hex digits; empty when it cannot be read.
std::string levelSourceHash(const std::string& sourceDir, int level);

struct WrongCut {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // board points, as in the source
};
// The `wrong from=X,Y to=X,Y` lines of a level source.
std::vector<WrongCut> wrongIdeasOf(const std::string& sourceText);

bool wantsRate(int argc, char** argv);
int rateMain(int argc, char** argv);

}  // namespace pf::sim
