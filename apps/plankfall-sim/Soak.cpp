/*
 * Plays levels of the game with random input and checks the physics world for damage frame by
 * frame. The command line fills the options, the game services are set up once, and then each
 * level gets its own driver, which feeds it swipes, taps, back keys and app switches. After
 * stepping a frame the loop runs the world check. The first error text it writes ends that level's
 * play, and the run goes on with the next level. Counts gather per level and are added to the
 * totals; one flag, raised by an unreadable level or an error, decides the exit code.
 */
#include "apps/plankfall-sim/Soak.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "app/PlankfallApp.h"
#include "apps/plankfall-sim/GameDriver.h"
#include "apps/plankfall-sim/Verifier.h"
#include "engine/platform/FileUtils.h"
#include "gameplay/HelloWorld.h"
#include "geometry/PhysicsConfig.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"
#include "formats/DataLayout.h"

namespace pf::sim {

namespace {

// The application object, for its background and foreground callbacks; the soak makes the
// scenes itself.
class SoakApp : public PlankfallApp {};

const char* kUsage = "usage: plankfall-sim --data DIR --soak [--levels A-B] [--swipes N] [--seed S]\n";

bool finite(const b2Vec2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

// Stops at the first broken body, so `error` describes one fault and is left untouched on success.
// The number in the message is the body's place in the world's list, counted from 0. A game
// without a world passes.
bool checkWorld(const HelloWorld& game, std::string& error) {
  b2World* world = game.getWorld();
  if (world == nullptr) return true;
  int index = 0;
  for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext(), ++index) {
    if (!finite(body->GetPosition()) || !std::isfinite(body->GetAngle()) ||
        !finite(body->GetLinearVelocity())) {
      error = "body " + std::to_string(index) + " has a transform or velocity that is not finite";
      return false;
    }
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      if (f->GetShape()->GetType() != b2Shape::e_polygon) continue;
      const auto* shape = static_cast<const b2PolygonShape*>(f->GetShape());
      // Tested before the vertices are read: the loop below indexes the fixed vertex array and
      // takes a remainder by this count.
      if (shape->m_count < 3 || shape->m_count > b2_maxPolygonVertices) {
        error = "body " + std::to_string(index) + " has a polygon of " + std::to_string(shape->m_count) +
                " vertices";
        return false;
      }
      // Sums the cross products of neighbouring vertices, which gives twice the signed area,
      // positive for counter-clockwise order. The unit square (0,0) (1,0) (1,1) (0,1) adds 0 + 1 +
      // 1 + 0 = 2; walked the other way it gives -2. Doubles keep small areas from being lost to
      // float rounding.
      double area = 0.0;
      for (int i = 0; i < shape->m_count; ++i) {
        const b2Vec2 p = shape->m_vertices[i], q = shape->m_vertices[(i + 1) % shape->m_count];
        if (!finite(p)) {
          error = "body " + std::to_string(index) + " has a vertex that is not finite";
          return false;
        }
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
      }
      // Written as a negation so that a sum that is not a number fails too; `area <= 0.0` would
      // let it pass.
      if (!(area > 0.0)) {
        error = "body " + std::to_string(index) + " has a polygon without positive area (clockwise or flat)";
        return false;
      }
    }
  }
  return true;
}

bool wantsSoak(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--soak") == 0) return true;
  }
  return false;
}

// Returns 2 for a bad command line, 1 when no level is found or a level breaks, and 0 otherwise.
int soakMain(int argc, char** argv) {
  std::string dataDir;
  SoakOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--soak") continue;
    if (i + 1 >= argc) {
      std::fprintf(stderr, "plankfall-sim: %s needs a value\n%s", arg.c_str(), kUsage);
      return 2;
    }
    const std::string value = argv[++i];
    char* end = nullptr;
    if (arg == "--data") {
      dataDir = value;
    } else if (arg == "--levels") {
      if (!parseLevelRange(value, options.levels)) {
        std::fprintf(stderr, "plankfall-sim: --levels needs A-B or N, got %s\n", value.c_str());
        return 2;
      }
    } else if (arg == "--swipes") {
      const long n = std::strtol(value.c_str(), &end, 10);
      // Trailing text such as "20x" stops at the x and is refused. An empty value reads as 0 and
      // falls to the lower bound.
      if (*end != '\0' || n < 1 || n > 100000) {
        std::fprintf(stderr, "plankfall-sim: --swipes needs 1..100000, got %s\n", value.c_str());
        return 2;
      }
      options.swipesPerLevel = static_cast<int>(n);
    } else if (arg == "--seed") {
      // Base 0 also takes hexadecimal with 0x, and reads a leading 0 as octal. Since 0 is a valid
      // seed, an empty value needs its own test.
      const unsigned long n = std::strtoul(value.c_str(), &end, 0);
      if (*end != '\0' || value.empty()) {
        std::fprintf(stderr, "plankfall-sim: --seed needs a number, got %s\n", value.c_str());
        return 2;
      }
      options.seed = static_cast<uint32_t>(n);
    } else {
      std::fprintf(stderr, "plankfall-sim: unexpected %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  if (dataDir.empty()) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  const std::vector<int> levels = options.levels.empty() ? shippedLevels(dataDir) : options.levels;
  if (levels.empty()) {
    std::fprintf(stderr, "plankfall-sim: no levels under %s/%s\n", dataDir.c_str(), pf::formats::kLevelRoot);
    return 1;
  }

  SoakApp app;
  eng::FileUtils::getInstance()->setDataRoot(dataDir);
  ScratchStore store("soak");
  GameEngine::init();
  ZVInApp::getinstance()->LoadUserDefaults();
  GameEngine::getinstance()->LoadFont();

  // Every random choice draws from this one generator, so adding, removing or moving a draw
  // changes all the play that follows it in the level.
  std::mt19937 random;
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };

  SoakTotals totals;
  bool broken = false;
  for (int level : levels) {
    GameDriver driver;
    if (!driver.start(level)) {
      std::printf("level %d: cannot be read\n", level);
      broken = true;
      continue;
    }
    ++totals.levels;
    // Each level its own sequence, so that "--levels N --seed S" plays a reported level again.
    random.seed(options.seed ^ (static_cast<uint32_t>(level) * 0x9e3779b9u));
    long levelCuts = 0, levelWins = 0, levelLosses = 0, levelPaused = 0;
    const int framesBefore = driver.frames();
    std::string error;
    // Steps singly so that a fault is caught in the frame where it shows. Does nothing once an
    // error is set, and stops when the game is gone.
    auto frames = [&](int n) {
      for (int i = 0; i < n && error.empty(); ++i) {
        driver.step(1);
        HelloWorld* game = driver.game();
        if (game == nullptr) return;
        if (!checkWorld(*game, error)) return;
        if (game->getWorld() != nullptr)
          totals.maxBodies = std::max<long>(totals.maxBodies, game->getWorld()->GetBodyCount());
      }
    };
    for (int swipe = 0; swipe < options.swipesPerLevel && error.empty(); ++swipe) {
      HelloWorld* game = driver.game();
      // Outcomes are counted here, when the next swipe is due; one reached in the frames after the
      // last swipe enters neither count.
      if (game == nullptr || game->isLevelWon() || game->isLevelFailed()) {
        // Decided, or a button left the level: play it again.
        if (game != nullptr) (game->isLevelWon() ? levelWins : levelLosses)++;
        if (!driver.start(level)) {
          error = "the level could not be started again";
          break;
        }
        ++totals.restarts;
        game = driver.game();
      }
      // Read after a possible restart, so the difference taken below belongs to this swipe alone.
      const int cutsBefore = game->getCutsUsed();
      if (GameEngine::getinstance()->getCurrentScene() == STATE_PAUSESCENE) ++levelPaused;
      // Mostly on the board, sometimes well off it.
      const float margin = chance(0.1) ? 400.0f : 0.0f;
      // With the margin of 400, x runs from -400 to 1040 and y from -400 to 1360.
      const eng::Vec2 from(uniform(-margin, 640.0f + margin), uniform(-margin, 960.0f + margin));
      const eng::Vec2 to(uniform(-margin, 640.0f + margin), uniform(-margin, 960.0f + margin));
      driver.swipe(from, to, 1 + static_cast<int>(random() % 8));
      ++totals.swipes;
      frames(1);
      if (driver.game() != nullptr) levelCuts += std::max(0, driver.game()->getCutsUsed() - cutsBefore);
      if (chance(0.3)) {
        driver.tap({uniform(0.0f, 640.0f), uniform(0.0f, 960.0f)});
        ++totals.taps;
      }
      if (chance(0.06)) {
        // The pause overlay opens; most of the time the player goes back into the level.
        driver.pressBack();
        ++totals.backKeys;
        frames(static_cast<int>(random() % 20));
        if (chance(0.8)) {
          driver.pressBack();
          ++totals.backKeys;
        }
      }
      if (chance(0.03)) {
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        ++totals.backgrounds;
        // The pause overlay opened; most of the time the player resumes with the back key.
        if (chance(0.7)) {
          driver.pressBack();
          ++totals.backKeys;
        }
      }
      // Waits 1 to 40 frames whatever the board is doing, so the next swipe can meet boxes still
      // in motion.
      frames(1 + static_cast<int>(random() % 40));
    }
    totals.cuts += levelCuts;
    totals.wins += levelWins;
    totals.losses += levelLosses;
    totals.frames += driver.frames() - framesBefore;
    std::printf("level %d: %d swipes, %ld cuts, %ld won, %ld lost, %ld swipes paused%s%s\n", level,
                options.swipesPerLevel, levelCuts, levelWins, levelLosses, levelPaused,
                error.empty() ? "" : " - ", error.c_str());
    // Flushed per level so that finished lines are not lost in the buffer if a later level crashes
    // the process.
    std::fflush(stdout);
    if (!error.empty()) {
      // Rises at most once per level, because an error ends its swipes; a failed restart counts
      // too, while a level that could not be read does not.
      ++totals.brokenChecks;
      broken = true;
    }
  }
  std::printf(
      "soak: %d levels, %ld swipes, %ld taps, %ld back keys, %ld background/foreground, %ld frames, %ld cuts, "
      "%ld won, %ld lost, %ld restarts, at most %ld bodies, %ld broken checks\n",
      totals.levels, totals.swipes, totals.taps, totals.backKeys, totals.backgrounds, totals.frames,
      totals.cuts, totals.wins, totals.losses, totals.restarts, totals.maxBodies, totals.brokenChecks);
  return broken ? 1 : 0;
}

}  // namespace pf::sim
