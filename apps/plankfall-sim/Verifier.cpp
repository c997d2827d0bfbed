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
    if (sprite == nullptr || body->GetType() == b2_staticBody || sprite->getColor() != pf::Colour::Risky) continue;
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
      if (g->getTutorialStep() == static_cast<int>(pf::TutorialStep::ExplainCuts) && HelloWorld::getTimeStamp() == 0.0f) driver.tap({320.0f, 120.0f});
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


// Every game the verifier starts loads its pictures and drops them again when it ends;
// holding them here spares thousands of reloads of the same files. (The packaged art
// under ClipArt/ is the source of the clips and is never loaded by the game.)
class KeptTextures {
 public:
  explicit KeptTextures(const std::string& dataDir) {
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
  ~KeptTextures() {
    for (eng::Texture2D* t : kept) t->release();
  }
  KeptTextures(const KeptTextures&) = delete;
  KeptTextures& operator=(const KeptTextures&) = delete;

 private:
  std::vector<eng::Texture2D*> kept;
};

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
    cuts.push_back({f.getCutNumber(), {f.getStartPoint().x, f.getStartPoint().y, f.getEndPoint().x, f.getEndPoint().y}});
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

int countRandomWins(int level, int count, uint32_t seed, int maxFramesPerSwipe) {
  std::mt19937 rng(seed + static_cast<uint32_t>(level) * 7919u);
  int wins = 0;
  for (int i = 0; i < count; ++i) {
    const Cut cut = randomSwipe(rng, 640.0f, 960.0f);
    WatchedGame watched;
    if (!watched.start(level)) return 0;
    watched.runUntilRest(maxFramesPerSwipe);
    if (!watched.drive().decided()) {
      const int before = watched.game()->getCutsUsed();
      const eng::Vec2 from{cut.x1, cut.y1}, to{cut.x2, cut.y2};
      watched.drive().swipe(from, to);
      // A swipe that split nothing leaves a resting board as it was.
      if (watched.game()->getCutsUsed() == before) continue;
      watched.runUntilRest(maxFramesPerSwipe);
      if (!watched.drive().decided() && watched.drive().frames() < maxFramesPerSwipe) watched.step(1);
    }
    if (watched.game()->isLevelWon()) ++wins;
  }
  return wins;
}

int countJitteredWins(int level, int tries, float points, uint32_t seed, int maxFrames) {
  std::mt19937 rng(seed ^ (static_cast<uint32_t>(level) * 104729u + 0x5bd1e995u));
  // Each end lands anywhere within `points` of where it was, evenly over that disc.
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
  int wins = 0;
  for (int i = 0; i < tries; ++i) {
    const HintRun run = playHintCuts(level, maxFrames, jitter);
    if (!run.readable) return 0;
    if (run.won && !run.riskyFell) ++wins;
  }
  return wins;
}

int countRandomSequenceWins(int level, int count, uint32_t seed, int maxFramesPerSwipe) {
  std::mt19937 rng(seed + static_cast<uint32_t>(level) * 6007u + 0x68e31da4u);
  int wins = 0;
  for (int i = 0; i < count; ++i) {
    WatchedGame watched;
    if (!watched.start(level)) return 0;
    const int budget = watched.game()->getCutBudget();
    watched.runUntilRest(maxFramesPerSwipe);
    for (int k = 0; k < budget && !watched.drive().decided(); ++k) {
      const Cut cut = randomSwipe(rng, 640.0f, 960.0f);
      watched.drive().swipe({cut.x1, cut.y1}, {cut.x2, cut.y2});
      watched.runUntilRest(watched.drive().frames() + maxFramesPerSwipe);
    }
    watched.settle(watched.drive().frames() + maxFramesPerSwipe);
    if (watched.game()->isLevelWon() && !watched.riskyFell) ++wins;
  }
  return wins;
}

LevelVerdict verifyLevel(int level, const VerifyOptions& options) {
  LevelVerdict v;
  v.level = level;
  v.hint = playHintCuts(level, options.maxFrames);
  if (!v.hint.readable) {
    v.reason = "the level cannot be read";
    return v;
  }
  v.randomSwipes = options.randomSwipes;
  v.randomWins = countRandomWins(level, options.randomSwipes, options.seed, options.maxFramesPerSwipe);
  v.jitterTries = options.jitterTries;
  v.jitterWins = countJitteredWins(level, options.jitterTries, options.jitterPoints, options.seed, options.maxFrames);
  v.sequences = options.randomSequences;
  v.sequenceWins =
      countRandomSequenceWins(level, options.randomSequences, options.seed, options.maxFramesPerSwipe);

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
  v.passed = v.reason.empty();
  return v;
}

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
                h.stars, h.stars == 1 ? "" : "s", h.fallenPercent, v.randomWins, v.randomSwipes,
                v.jitterWins, v.jitterTries, v.sequenceWins, v.sequences, v.passed ? "pass" : "FAIL  ", v.reason.c_str());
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
  const KeptTextures textures(dataDir);
  // The game's fonts, as the game loads them, so the levels' texts are built.
  GameEngine::getinstance()->LoadFont();

  int passed = 0, failed = 0;
  for (int level : levels) {
    const LevelVerdict v = verifyLevel(level, options);
    std::printf("%s\n", formatVerdict(v).c_str());
    std::fflush(stdout);
    (v.passed ? passed : failed)++;
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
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
    if ((arg == "--data" || arg == "--levels") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--data") {
        dataDir = value;
      } else if (!parseLevelRange(value, options.levels)) {
        std::fprintf(stderr, "plankfall-sim: --levels needs A-B or N, got %s\n", value.c_str());
        return 2;
      }
      continue;
    }
    std::fprintf(stderr,
                 "plankfall-sim: unexpected %s\nusage: plankfall-sim [--data DIR] --verify [--levels A-B]\n",
                 arg.c_str());
    return 2;
  }
  // Without --data: the default data folder (the installed one next to the executable).
  if (dataDir.empty()) dataDir = eng::FileUtils::getInstance()->getDataRoot();
  return runVerifier(dataDir, options);
}

}  // namespace pf::sim
