#include "apps/plankfall-sim/Verifier.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "services/GameEngine.h"
#include "apps/plankfall-sim/GameDriver.h"
#include "apps/plankfall-sim/Meter.h"
#include "apps/plankfall-sim/Workers.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "gameplay/BoardRest.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/LevelTable.h"
#include "gameplay/LevelProgress.h"
#include "gameplay/LevelTable.h"
#include "geometry/PolygonSprite.h"
#include "level/FakeCuts.h"
#include "services/ZVInApp.h"
#include "formats/DataLayout.h"

namespace pf::sim {

namespace {

// The hint replay draws a cut's line for 0.5 s and runs its streak for 0.25 s before it cuts,
// and waits 0.5 s after it; cuts of one step follow each other 1.25 s apart.
constexpr int kFramesBeforeFirstCut = 45;
constexpr int kFramesBetweenCuts = 75;
// After the outcome the board is watched until it rests, at most this long, for a risky box
// that falls late.
constexpr int kFramesAfterOutcome = 600;

bool riskyBelowBoard(const HelloWorld& game) {
  if (game.getWorld() == nullptr) return false;
  const float bottom = -game.getWindowCentre().y;
  for (b2Body* body = game.getWorld()->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr || body->GetType() == b2_staticBody || sprite->getColor() != pf::Colour::Risky)
      continue;
    if (body->GetPosition().y * pf::kPointsPerMeter < bottom) return true;
  }
  return false;
}

double fallenPercentOf(const HelloWorld& game) {
  const double total = game.getTotalArea();
  return total > 0.0 ? (total - game.getAreaOnBoard()) * 100.0 / total : 100.0;
}

// One game, stepped frame by frame with the watch for falling risky boxes. The first-level
// tutorial freezes the board after the first cut until the player taps; the player here taps.
class WatchedGame {
 public:
  // Nothing here draws or reads what a visit works out.
  WatchedGame() { eng::Director::getInstance()->setVisitWithoutContext(false); }
  bool start(int level) { return driver.start(level); }
  HelloWorld* game() const { return driver.game(); }
  GameDriver& drive() { return driver; }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      driver.step(1);
      const HelloWorld* g = driver.game();
      if (g == nullptr) return;
      if (riskyBelowBoard(*g)) riskyFell = true;
      if (g->isLevelWon() && cutsAtWin < 0) {
        cutsAtWin = g->getCutsUsed();
        remainingAtWin = g->getRemainingCuts();
      }
      if (g->getTutorialStep() == static_cast<int>(pf::TutorialStep::ExplainCuts) &&
          HelloWorld::getTimeStamp() == 0.0f)
        driver.tap({320.0f, 120.0f});
    }
  }

  // Steps until the board rests or the outcome is decided, at most until `frameLimit` frames.
  void runUntilRest(int frameLimit) {
    if (driver.frames() < frameLimit && !driver.decided()) step(1);
    while (driver.frames() < frameLimit && !driver.decided() && !driver.atRest()) step(1);
  }

  // The same, going on after a win: the replay knows no outcome and plays every cut, and like
  // the replay it waits for a board that keeps moving no longer than the rest rule's patience.
  void waitForRest(int frameLimit) {
    const int since = driver.frames();
    if (driver.frames() < frameLimit && !failed()) step(1);
    while (driver.frames() < frameLimit && !failed() && !driver.atRest() &&
           driver.frames() - since < pf::rest::kPatienceFrames)
      step(1);
  }

  bool failed() const { return driver.game() == nullptr || driver.game()->isLevelFailed(); }

  // After the outcome (or the last cut): until the board rests, for late falls.
  void settle(int frameLimit) {
    if (!driver.decided()) {
      runUntilRest(frameLimit);
      // Out of cuts on a resting board is decided by the game a frame later.
      if (!driver.decided() && driver.frames() < frameLimit) step(1);
    }
    const int limit = std::min(frameLimit, driver.frames() + kFramesAfterOutcome);
    while (driver.frames() < limit && !driver.atRest()) step(1);
  }

  bool riskyFell = false;
  int cutsAtWin = -1;
  int remainingAtWin = 0;

 private:
  GameDriver driver;
};

struct OrderedCut {
  int number = 0;
  Cut cut;
};

// Uniform in [0, 1) from the generator's raw output, the same on every platform.
double unit(std::mt19937& rng) {
  return static_cast<double>(rng() >> 8) * (1.0 / 16777216.0);
}

// A random swipe across the whole board: a line through a random point at a random angle,
// from one edge of the board to the other (as a player's long swipe would cut).
Cut randomSwipe(std::mt19937& rng, float width, float height) {
  const double px = 1.0 + unit(rng) * (width - 2.0);
  const double py = 1.0 + unit(rng) * (height - 2.0);
  const double angle = unit(rng) * 3.14159265358979323846;
  const double dx = std::cos(angle), dy = std::sin(angle);
  // Clip the line to the board shrunk by one point: touches at 0 are ignored.
  double t0 = -1e9, t1 = 1e9;
  auto clip = [&](double p, double d, double lo, double hi) {
    if (std::fabs(d) < 1e-12) return;
    double a = (lo - p) / d, b = (hi - p) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  };
  clip(px, dx, 1.0, width - 1.0);
  clip(py, dy, 1.0, height - 1.0);
  Cut cut;
  cut.x1 = static_cast<float>(px + dx * t0);
  cut.y1 = static_cast<float>(py + dy * t0);
  cut.x2 = static_cast<float>(px + dx * t1);
  cut.y2 = static_cast<float>(py + dy * t1);
  if (unit(rng) < 0.5) {
    std::swap(cut.x1, cut.x2);
    std::swap(cut.y1, cut.y2);
  }
  return cut;
}

}  // namespace

HintRun playHintCuts(int level, int maxFrames, const CutJitter& jitter) {
  HintRun run;
  WatchedGame watched;
  if (!watched.start(level)) return run;
  HelloWorld* game = watched.game();
  run.readable = true;
  run.cutBudget = game->getCutBudget();
  run.targetPercent = game->getTargetPercent();

  std::vector<OrderedCut> cuts;
  for (const FakeCuts& f : game->getHintCuts()) {
    cuts.push_back(
        {f.getCutNumber(), {f.getStartPoint().x, f.getStartPoint().y, f.getEndPoint().x, f.getEndPoint().y}});
  }
  run.hintCuts = static_cast<int>(cuts.size());
  if (jitter) {
    for (OrderedCut& c : cuts) c.cut = jitter(c.cut);
  }

  // The replay's step counts the cuts that split something; at each rest it performs the
  // cuts whose number is the step, in file order, until every cut is made. A win on the way
  // ends nothing: the replay shows them all.
  int step = 0;
  int performed = 0;
  while (step < run.hintCuts && !watched.failed() && watched.drive().frames() < maxFrames) {
    watched.waitForRest(maxFrames);
    if (watched.failed() || watched.drive().frames() >= maxFrames) break;
    std::vector<const OrderedCut*> group;
    for (const OrderedCut& c : cuts) {
      if (c.number == step) group.push_back(&c);
    }
    if (group.empty()) {
      run.stalled = true;
      run.stall = "no hint cut is numbered " + std::to_string(step) + ", the replay would wait for it";
      break;
    }
    bool split = false;
    for (size_t i = 0; i < group.size() && !watched.failed(); ++i) {
      watched.step(i == 0 ? kFramesBeforeFirstCut : kFramesBetweenCuts);
      const int before = watched.game()->getCutsUsed();
      watched.drive().performCut(group[i]->cut);
      ++performed;
      if (watched.game()->getCutsUsed() > before) {
        ++step;
        split = true;
      }
    }
    if (jitter) {
      // A player's miss spends nothing and the player goes on with the next cut.
      step = group.front()->number + static_cast<int>(group.size());
      continue;
    }
    if (!split && !watched.failed()) {
      run.stalled = true;
      run.stall = "hint cut " + std::to_string(performed) + " splits nothing, the replay would stall";
      break;
    }
  }
  watched.settle(maxFrames);

  game = watched.game();
  run.won = game->isLevelWon();
  run.riskyFell = watched.riskyFell;
  run.cutsUsed = run.won ? watched.cutsAtWin : game->getCutsUsed();
  run.stars = run.won ? pf::progress::starsForRemainingCuts(watched.remainingAtWin) : 0;
  run.fallenPercent = fallenPercentOf(*game);
  run.frames = watched.drive().frames();
  return run;
}

namespace {

// Each play below runs in a copy of a game started (and settled) once: the same board a fresh
// start gives, without loading and settling the level again for every play.

int countWins(const std::vector<WorkerResult>& plays) {
  int wins = 0;
  for (const WorkerResult& r : plays) wins += (r.ok && r.text == "1") ? 1 : 0;
  return wins;
}

// The cuts of the random single swipes, the same every run.
std::vector<Cut> randomSwipes(int level, int count, uint32_t seed) {
  std::mt19937 rng(seed + static_cast<uint32_t>(level) * 7919u);
  std::vector<Cut> cuts;
  for (int i = 0; i < count; ++i) cuts.push_back(randomSwipe(rng, 640.0f, 960.0f));
  return cuts;
}

int randomWinsIn(int level, const std::vector<Cut>& cuts, size_t first, size_t count, int maxFramesPerSwipe) {
  WatchedGame watched;
  if (!watched.start(level)) return 0;
  watched.runUntilRest(maxFramesPerSwipe);
  if (watched.drive().decided()) return watched.game()->isLevelWon() ? static_cast<int>(count) : 0;
  std::vector<WorkerResult> plays;
  for (size_t i = first; i < first + count && i < cuts.size(); ++i) {
    const Cut cut = cuts[i];
    plays.push_back(runInCopy([&watched, cut, maxFramesPerSwipe] {
      const int before = watched.game()->getCutsUsed();
      watched.drive().swipe({cut.x1, cut.y1}, {cut.x2, cut.y2});
      // A swipe that split nothing leaves a resting board as it was.
      if (watched.game()->getCutsUsed() == before) return std::string("0");
      watched.runUntilRest(maxFramesPerSwipe);
      if (!watched.drive().decided() && watched.drive().frames() < maxFramesPerSwipe) watched.step(1);
      return std::string(watched.game()->isLevelWon() ? "1" : "0");
    }));
  }
  return countWins(plays);
}

// The number of hint cuts; -1 when the level cannot be read. The level's files are then known
// to the copies that play it.
int hintCountOf(int level) {
  GameDriver driver;
  return driver.start(level) ? static_cast<int>(driver.game()->getHintCuts().size()) : -1;
}

// Try `index` of the jittered hint plays: each end moved to a random point within `points` of
// where it was, evenly over that disc; every try takes four draws a cut from the level's stream.
int jitteredWinsIn(int level, int first, int count, float points, uint32_t seed, int maxFrames) {
  const int hints = hintCountOf(level);
  if (hints < 0) return 0;
  std::vector<WorkerResult> plays;
  for (int t = first; t < first + count; ++t) {
    plays.push_back(runInCopy([=] {
      std::mt19937 rng(seed ^ (static_cast<uint32_t>(level) * 104729u + 0x5bd1e995u));
      rng.discard(static_cast<unsigned long long>(t) * 4u * static_cast<unsigned>(hints));
      auto move = [&](float& x, float& y) {
        const double r = std::sqrt(unit(rng)) * points, a = unit(rng) * 2.0 * 3.14159265358979323846;
        x += static_cast<float>(r * std::cos(a));
        y += static_cast<float>(r * std::sin(a));
      };
      const CutJitter jitter = [&](const Cut& c) {
        Cut moved = c;
        move(moved.x1, moved.y1);
        move(moved.x2, moved.y2);
        return moved;
      };
      const HintRun run = playHintCuts(level, maxFrames, jitter);
      return std::string(run.readable && run.won && !run.riskyFell ? "1" : "0");
    }));
  }
  return countWins(plays);
}

// Sequence `index` takes the budget's worth of swipes from the level's stream, whether it
// makes them all or is decided before.
int sequenceWinsIn(int level, int first, int count, uint32_t seed, int maxFramesPerSwipe) {
  WatchedGame watched;
  if (!watched.start(level)) return 0;
  const int budget = watched.game()->getCutBudget();
  watched.runUntilRest(maxFramesPerSwipe);
  std::vector<WorkerResult> plays;
  for (int i = first; i < first + count; ++i) {
    plays.push_back(runInCopy([=, &watched] {
      std::mt19937 rng(seed + static_cast<uint32_t>(level) * 6007u + 0x68e31da4u);
      rng.discard(static_cast<unsigned long long>(i) * 4u * static_cast<unsigned>(std::max(budget, 0)));
      std::vector<Cut> cuts;
      for (int k = 0; k < budget; ++k) cuts.push_back(randomSwipe(rng, 640.0f, 960.0f));
      for (int k = 0; k < budget && !watched.drive().decided(); ++k) {
        watched.drive().swipe({cuts[k].x1, cuts[k].y1}, {cuts[k].x2, cuts[k].y2});
        watched.runUntilRest(watched.drive().frames() + maxFramesPerSwipe);
      }
      watched.settle(watched.drive().frames() + maxFramesPerSwipe);
      return std::string(watched.game()->isLevelWon() && !watched.riskyFell ? "1" : "0");
    }));
  }
  return countWins(plays);
}

}  // namespace

// Every game the verifier starts loads its pictures and drops them again when it ends;
// holding them here spares thousands of reloads of the same files. (The packaged art
// under ClipArt/ is the source of the clips and is never loaded by the game.)
KeptTextures::KeptTextures(const std::string& dataDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dataDir, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(dataDir);
    if (it->is_directory() && relative == "ClipArt") {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || it->path().extension() != ".png") continue;
    if (eng::Texture2D* t = eng::TextureCache::getInstance()->addImage(relative.string())) {
      t->retain();
      kept.push_back(t);
    }
  }
}
KeptTextures::~KeptTextures() {
  for (eng::Texture2D* t : kept) t->release();
}

void warmUp(int level) {
  GameDriver driver;
  driver.start(level);
}

int countRandomWins(int level, int count, uint32_t seed, int maxFramesPerSwipe) {
  return randomWinsIn(level, randomSwipes(level, count, seed), 0, static_cast<size_t>(count),
                      maxFramesPerSwipe);
}

int countJitteredWins(int level, int tries, float points, uint32_t seed, int maxFrames) {
  return jitteredWinsIn(level, 0, tries, points, seed, maxFrames);
}

int countJitteredWinsIn(int level, int first, int count, float points, uint32_t seed, int maxFrames) {
  return jitteredWinsIn(level, first, count, points, seed, maxFrames);
}

int countRandomSequenceWins(int level, int count, uint32_t seed, int maxFramesPerSwipe) {
  return sequenceWinsIn(level, 0, count, seed, maxFramesPerSwipe);
}

namespace {

// A level's verdict is made of jobs that run side by side: the hint play, and the plays of
// each figure in chunks. Each job hands back one line of text.
enum class JobKind { Hint, Random, Jitter, Sequences };
struct Job {
  int level = 0;
  JobKind kind = JobKind::Hint;
  int first = 0;
  int count = 0;
};
// Chunks small enough that the slowest level's plays spread over the cores.
constexpr int kRandomChunk = 20;
constexpr int kJitterChunk = 3;
constexpr int kSequenceChunk = 4;

void addChunks(std::vector<Job>& jobs, int level, JobKind kind, int total, int chunk) {
  for (int first = 0; first < total; first += chunk)
    jobs.push_back({level, kind, first, std::min(chunk, total - first)});
}

std::vector<Job> jobsFor(int level, const VerifyOptions& o) {
  std::vector<Job> jobs{{level, JobKind::Hint, 0, 1}};
  addChunks(jobs, level, JobKind::Random, o.randomSwipes, kRandomChunk);
  addChunks(jobs, level, JobKind::Jitter, o.jitterTries, kJitterChunk);
  addChunks(jobs, level, JobKind::Sequences, o.randomSequences, kSequenceChunk);
  return jobs;
}

std::string encodeHint(const HintRun& h) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%d %d %d %d %d %d %d %d %d %a %d ", h.readable, h.won, h.riskyFell,
                h.stalled, h.cutsUsed, h.cutBudget, h.hintCuts, h.targetPercent, h.stars, h.fallenPercent,
                h.frames);
  return buffer + h.stall;
}

bool decodeHint(const std::string& text, HintRun& h) {
  int readable = 0, won = 0, risky = 0, stalled = 0, used = 0;
  if (std::sscanf(text.c_str(), "%d %d %d %d %d %d %d %d %d %la %d %n", &readable, &won, &risky, &stalled,
                  &h.cutsUsed, &h.cutBudget, &h.hintCuts, &h.targetPercent, &h.stars, &h.fallenPercent,
                  &h.frames, &used) < 11)
    return false;
  h.readable = readable != 0;
  h.won = won != 0;
  h.riskyFell = risky != 0;
  h.stalled = stalled != 0;
  h.stall = text.substr(static_cast<size_t>(used));
  return true;
}

std::string runJob(const Job& job, const VerifyOptions& o) {
  // No GL context here: nothing is drawn, so nothing needs visiting.
  switch (job.kind) {
    case JobKind::Hint:
      return encodeHint(playHintCuts(job.level, o.maxFrames));
    case JobKind::Random:
      return std::to_string(randomWinsIn(job.level, randomSwipes(job.level, o.randomSwipes, o.seed),
                                         static_cast<size_t>(job.first), static_cast<size_t>(job.count),
                                         o.maxFramesPerSwipe));
    case JobKind::Jitter:
      return std::to_string(
          jitteredWinsIn(job.level, job.first, job.count, o.jitterPoints, o.seed, o.maxFrames));
    case JobKind::Sequences:
      return std::to_string(sequenceWinsIn(job.level, job.first, job.count, o.seed, o.maxFramesPerSwipe));
  }
  return {};
}

void judge(LevelVerdict& v);

}  // namespace

std::vector<LevelVerdict> verifyLevels(const std::vector<int>& levels, const VerifyOptions& options) {
  std::vector<Job> jobs;
  for (int level : levels) {
    const std::vector<Job> own = jobsFor(level, options);
    jobs.insert(jobs.end(), own.begin(), own.end());
  }
  const int workers = options.workers > 0 ? options.workers : availableCores();
  const std::vector<WorkerResult> results =
      runForked(jobs.size(), workers, [&](size_t i) { return runJob(jobs[i], options); });

  std::vector<LevelVerdict> verdicts;
  size_t j = 0;
  for (int level : levels) {
    LevelVerdict v;
    v.level = level;
    v.randomSwipes = options.randomSwipes;
    v.jitterTries = options.jitterTries;
    v.sequences = options.randomSequences;
    bool crashed = false;
    for (; j < jobs.size() && jobs[j].level == level; ++j) {
      const WorkerResult& r = results[j];
      if (!r.ok) {
        crashed = true;
        continue;
      }
      const int wins = std::atoi(r.text.c_str());
      switch (jobs[j].kind) {
        case JobKind::Hint:
          if (!decodeHint(r.text, v.hint)) crashed = true;
          break;
        case JobKind::Random:
          v.randomWins += wins;
          break;
        case JobKind::Jitter:
          v.jitterWins += wins;
          break;
        case JobKind::Sequences:
          v.sequenceWins += wins;
          break;
      }
    }
    if (crashed) {
      v.reason = "a play of the level did not finish (its process died)";
    } else if (!v.hint.readable) {
      v.reason = "the level cannot be read";
    } else {
      judge(v);
    }
    v.passed = v.reason.empty();
    verdicts.push_back(std::move(v));
  }
  return verdicts;
}

LevelVerdict verifyLevel(int level, const VerifyOptions& options) {
  // Read here first, so that a level that cannot be read says so in this process's log.
  {
    GameDriver probe;
    if (!probe.start(level)) {
      LevelVerdict v;
      v.level = level;
      v.reason = "the level cannot be read";
      return v;
    }
  }
  return verifyLevels({level}, options).front();
}

namespace {

void judge(LevelVerdict& v) {
  const HintRun& h = v.hint;
  char buffer[160];
  if (h.hintCuts == 0) {
    v.reason = "the level stores no hint cuts";
  } else if (h.hintCuts > h.cutBudget) {
    std::snprintf(buffer, sizeof buffer, "%d hint cuts exceed the budget of %d", h.hintCuts, h.cutBudget);
    v.reason = buffer;
  } else if (h.riskyFell) {
    v.reason = "a risky box fell";
  } else if (h.stalled) {
    v.reason = h.stall;
  } else if (!h.won) {
    std::snprintf(buffer, sizeof buffer, "the hint cuts do not win (%.0f%% fell, %d needed)", h.fallenPercent,
                  h.targetPercent);
    v.reason = buffer;
  } else if (v.randomWins * kTooEasyDivisor > v.randomSwipes) {
    std::snprintf(buffer, sizeof buffer, "too easy: %d of %d random swipes win", v.randomWins,
                  v.randomSwipes);
    v.reason = buffer;
  } else if (v.jitterWins * kJitterWinDivisor < v.jitterTries) {
    std::snprintf(buffer, sizeof buffer, "too precise: %d of %d hint plays with the ends moved win",
                  v.jitterWins, v.jitterTries);
    v.reason = buffer;
  }
}

}  // namespace

std::string formatVerdict(const LevelVerdict& v) {
  char buffer[320];
  const HintRun& h = v.hint;
  if (!h.readable) {
    std::snprintf(buffer, sizeof buffer, "level %2d  FAIL  %s", v.level, v.reason.c_str());
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer,
                "level %2d  target %2d%%  budget %d  hint %s with %d of %d cuts (%d star%s, %.0f%% fell)  "
                "random %3d/%d  jitter %2d/%d  sequences %2d/%d  %s%s",
                v.level, h.targetPercent, h.cutBudget, h.won ? "won" : "lost", h.cutsUsed, h.hintCuts,
                h.stars, h.stars == 1 ? "" : "s", h.fallenPercent, v.randomWins, v.randomSwipes, v.jitterWins,
                v.jitterTries, v.sequenceWins, v.sequences, v.passed ? "pass" : "FAIL  ", v.reason.c_str());
  return buffer;
}

bool parseLevelRange(const std::string& text, std::vector<int>& levels) {
  levels.clear();
  auto number = [](const std::string& s, int& out) {
    if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::atoi(s.c_str());
    return out >= 1;
  };
  const size_t dash = text.find('-');
  int a = 0, b = 0;
  if (dash == std::string::npos) {
    if (!number(text, a)) return false;
    b = a;
  } else if (!number(text.substr(0, dash), a) || !number(text.substr(dash + 1), b) || b < a) {
    return false;
  }
  for (int n = a; n <= b; ++n) levels.push_back(n);
  return true;
}

std::vector<int> shippedLevels(const std::string& dataDir) {
  // Every level of the game that has a file: a zone still being made leaves a gap, and the
  // levels after it are checked all the same.
  std::vector<int> levels;
  for (int n = 1; n <= pf::formats::kLevelCount; ++n) {
    const std::filesystem::path file =
        pf::formats::LevelFilePath((std::filesystem::path(dataDir) / pf::formats::kLevelRoot).string(), n);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) levels.push_back(n);
  }
  return levels;
}

int runVerifier(const std::string& dataDir, const VerifyOptions& options) {
  const std::vector<int> levels = options.levels.empty() ? shippedLevels(dataDir) : options.levels;
  if (levels.empty()) {
    std::printf("no levels under %s/%s\n0 passed, 0 failed\n", dataDir.c_str(), pf::formats::kLevelRoot);
    return 1;
  }
  eng::FileUtils::getInstance()->setDataRoot(dataDir);
  ScratchStore store("verify");
  GameEngine::init();
  ZVInApp::getinstance()->LoadUserDefaults();
  // The fonts, as the logo screen loads them: the levels that introduce a box show a caption.
  GameEngine::getinstance()->LoadFont();
  // Nothing is drawn: pictures are read for their sizes only.
  eng::TextureCache::getInstance()->setDecodeWithoutContext(false);
  const KeptTextures textures(dataDir);
  // The game's fonts, as the game loads them, so the levels' texts are built.
  GameEngine::getinstance()->LoadFont();
  warmUp(levels.front());

  int passed = 0, failed = 0;
  // The verifier's jittered plays are the meter's first jitter seed: counted once.
  std::map<int, int> jitterWins;
  const bool sameJitter = options.jitterTries == MeterOptions().jitterTries &&
                          options.seed == MeterOptions().jitterSeedA &&
                          options.jitterPoints == MeterOptions().jitterPoints;
  for (const LevelVerdict& v : verifyLevels(levels, options)) {
    std::printf("%s\n", formatVerdict(v).c_str());
    (v.passed ? passed : failed)++;
    if (sameJitter && v.hint.readable) jitterWins[v.level] = v.jitterWins;
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  // The meter's figures of the hint, and with a table its gates.
  bool meterOk = true;
  if (!options.meterTable.empty()) {
    meterOk = checkMeterForVerify(levels, options.meterTable, options.sourceDir, options.exceptions,
                                  options.workers, jitterWins);
  } else {
    MeterOptions cheap;
    cheap.levels = levels;
    cheap.sourceDir = options.sourceDir;
    cheap.workers = options.workers;
    cheap.cheap = true;
    cheap.knownJitterWinsA = jitterWins;
    std::printf("meter (the hint's figures):\n%s", formatRatingTable(rateLevels(cheap)).c_str());
  }
  return failed == 0 && meterOk ? 0 : 1;
}

bool wantsVerify(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--verify") return true;
  }
  return false;
}

int verifyMain(int argc, char** argv) {
  std::string dataDir;
  VerifyOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--verify") continue;
    if ((arg == "--data" || arg == "--levels" || arg == "--jobs" || arg == "--table" || arg == "--source" ||
         arg == "--exceptions") &&
        i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--data") {
        dataDir = value;
      } else if (arg == "--table") {
        options.meterTable = value;
      } else if (arg == "--source") {
        options.sourceDir = value;
      } else if (arg == "--exceptions") {
        options.exceptions = value;
      } else if (arg == "--jobs") {
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        if (end == value.c_str() || *end != '\0' || n < 1 || n > 1024) {
          std::fprintf(stderr, "plankfall-sim: --jobs needs a number from 1 to 1024, got %s\n",
                       value.c_str());
          return 2;
        }
        options.workers = static_cast<int>(n);
      } else if (!parseLevelRange(value, options.levels)) {
        std::fprintf(stderr, "plankfall-sim: --levels needs A-B or N, got %s\n", value.c_str());
        return 2;
      }
      continue;
    }
    std::fprintf(
        stderr,
        "plankfall-sim: unexpected %s\nusage: plankfall-sim [--data DIR] --verify [--levels A-B] [--jobs N] [--source DIR]\n"
        "                     [--table FILE [--exceptions FILE]]\n",
        arg.c_str());
    return 2;
  }
  // Without --data: the default data folder (the installed one next to the executable).
  if (dataDir.empty()) dataDir = eng::FileUtils::getInstance()->getDataRoot();
  return runVerifier(dataDir, options);
}

}  // namespace pf::sim
