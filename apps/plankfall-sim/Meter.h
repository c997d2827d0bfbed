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
//   - a structural fingerprint of the settled opening board (kinds, size classes, tilts and what
//     rests on what; not where things stand).
// --cheap measures only the hint's figures (jitter, timings, outcome time, jams). Every figure
// is the same for any --jobs: each play runs in a copy of the same settled board.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pf::sim {

struct MeterOptions {
  std::vector<int> levels;
  std::string sourceDir;  // the level sources (levelNN.txt), for the wrong ideas and the hash
  int workers = 0;        // 0: every core
  uint32_t seed = 0x2545f491u;
  // The first jitter seed is the verifier's (VerifyOptions::seed): its jittered hint plays are
  // the same plays. The second is drawn from `seed`.
  uint32_t jitterSeedA = 0x9e3779b9u;
  // Jitter wins of the first seed already measured (by the verifier), by level: not played again.
  std::map<int, int> knownJitterWinsA;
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

// The gates every level must pass, read from the meter's table (a level, a gate, what is wrong).
// Gate names, as the exceptions file uses them:
//   hint          the hint wins within the budget
//   single-share  from level 4 on, at most 2 % of aimed single cuts win
//   two-cuts      from level 6 on, at least four of every five levels of a zone need two cuts
//   three-stars   aimed random sequences earn three stars on at most 10 % of tries
//   closer        a zone's last two levels need three cuts, or lose in some order of the hint
//   jitter        the jittered hint wins at least half of its tries, with each seed
//   timings       the hint wins at every timing tried
//   outcome       the outcome comes within 10 s of the hint's last cut
//   fingerprint   no two boards of a zone share a fingerprint
//   wrong         no wrong first idea wins
//   mechanics     a mechanic (neutral, solid, trigger, slippery, sticky, jumper, bolted, wheel)
//                 is introduced alone on its level
//   stale         the level's source is the one the table was made from
struct GateFailure {
  int level = 0;
  std::string gate;
  std::string message;
};
std::vector<GateFailure> checkGates(const std::vector<LevelRating>& table, const std::string& sourceDir);

// The known exceptions: "LEVEL GATE [GATE ...]" lines, '#' starts a comment. False with `error`
// naming the line for anything else (an unknown gate, a level out of range).
bool parseGateExceptions(const std::string& text, std::set<std::pair<int, std::string>>& exceptions,
                         std::string& error);
const std::vector<std::string>& gateNames();

bool wantsRate(int argc, char** argv);
int rateMain(int argc, char** argv);
bool wantsGates(int argc, char** argv);
// plankfall-sim --gates TABLE --exceptions FILE --source DIR [--print-exceptions]
int gatesMain(int argc, char** argv);

// The meter's part of the verifier (--verify --table FILE --source DIR): the cheap figures of
// `levels` measured again and compared with the table, the whole meter for a level whose source
// changed since, and the gates of those levels. Prints what it finds; false when something fails.
bool checkMeterForVerify(const std::vector<int>& levels, const std::string& tablePath,
                         const std::string& sourceDir, const std::string& exceptionsPath, int workers,
                         const std::map<int, int>& knownJitterWinsA = {});

}  // namespace pf::sim
