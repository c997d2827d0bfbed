// Game layer costs: the per-frame update against a bare Box2D step of the same world,
// and one cut through twenty boxes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/GameEngine.h"
#include "apps/plankfall-sim/GameDriver.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "gameplay/HelloWorld.h"
#include "services/ZVInApp.h"
#include "tests/support/LevelBuilder.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// A data folder and settings store of the benchmark's own. The packaged art, menus and
// fonts are linked in (not its levels), so the game layer is measured with its HUD.
struct BenchData {
  BenchData() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(PF_BENCH_DATA_DIR, error)) {
      if (entry.path().filename() == "Test_Levels") continue;
      std::filesystem::create_directory_symlink(entry.path(), data.path() / entry.path().filename(), error);
    }
    eng::FileUtils::getInstance()->setDataRoot(data.path().string());
    eng::UserDefault::setStoreDirectory(save.path().string());
    GameEngine::init();
    ZVInApp::getinstance()->LoadUserDefaults();
    GameEngine::getinstance()->LoadFont();
  }
  pf::test::TempDir data{"pf_bench_data"};
  pf::test::TempDir save{"pf_bench_save"};
};

// Level 2 with 40 loose boxes: five rows of eight, stacked in pairs on four shelves, so
// the frames measured have contacts, stacking and sleeping bodies as a level does.
pf::test::LevelBuilder fortyBodies() {
  pf::test::LevelBuilder level;
  const int shelf = level.rectClip(560, 16, 120, 90, 60);
  const int box = level.rectClip(48, 40);
  for (int row = 0; row < 4; ++row) {
    const int y = 100 + row * 200;
    level.platform(shelf, -280, y);
    for (int i = 0; i < 10; ++i) {
      level.box(box, -270 + i * 55, y + 16 + (i % 2) * 42,
                i % 3 == 0 ? pf::test::kNeutral : pf::test::kTarget);
    }
  }
  return level;
}

// Twenty boxes side by side on one shelf.
pf::test::LevelBuilder twentyInARow() {
  pf::test::LevelBuilder level;
  const int shelf = level.rectClip(620, 16);
  const int box = level.rectClip(28, 60);
  level.platform(shelf, -310, 300);
  for (int i = 0; i < 20; ++i) level.box(box, -305 + i * 31, 316, pf::test::kTarget);
  return level;
}

// The game layer's update (HUD included) against world->Step on a second, identical level:
// each round rebuilds both (untimed) and runs 120 frames of each. Reported time is the game
// layer's for the 120 frames, "frame_us" per frame; the counter "ratio" is game time / bare
// step time (goal: at most 1.02).
void gameFrameVsStep(benchmark::State& state, int level, int minBodies) {
  pf::sim::GameDriver driver;
  HelloWorld* game = driver.start(level) ? driver.game() : nullptr;
  if (game == nullptr) {
    state.SkipWithError("level did not load");
    return;
  }
  // The bare world: another game layer built from the same file, never updated.
  eng::RefPtr<HelloWorld> bare(HelloWorld::create());
  if (!bare || game->getWorld()->GetBodyCount() < minBodies) {
    state.SkipWithError("level incomplete");
    return;
  }
  constexpr int kFrames = 120;
  double gameSeconds = 0.0;
  double stepSeconds = 0.0;
  for (auto _ : state) {
    game->RestartGame();
    bare->RestartGame();
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) game->update(HelloWorld::kFrameStep);
    const auto t1 = Clock::now();
    for (int i = 0; i < kFrames; ++i) bare->getWorld()->Step(HelloWorld::kFrameStep, 8, 6);
    const auto t2 = Clock::now();
    const double g = std::chrono::duration<double>(t1 - t0).count();
    gameSeconds += g;
    stepSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(g);
    eng::PoolManager::getInstance()->drain();
  }
  state.counters["bodies"] = game->getWorld()->GetBodyCount();
  state.counters["hud"] = game->getPauseAndPowerMenu() != nullptr ? 1 : 0;
  // The game layer turns contacts into joints (sticky, bolted) and takes fallen pieces away; the
  // bare world does neither, so on such levels the two worlds differ after the first frames.
  state.counters["joints"] = game->getWorld()->GetJointCount();
  state.counters["bare_joints"] = bare->getWorld()->GetJointCount();
  state.counters["bare_bodies"] = bare->getWorld()->GetBodyCount();
  state.counters["frame_us"] =
      state.iterations() > 0 ? gameSeconds * 1e6 / (state.iterations() * kFrames) : 0.0;
  state.counters["ratio"] = stepSeconds > 0.0 ? gameSeconds / stepSeconds : 0.0;
  bare.reset();
  eng::Director::getInstance()->reset();
}

// The 44-body bench level (forty loose boxes on four shelves).
void BM_GameFrameVsStep(benchmark::State& state) {
  BenchData bench;
  fortyBodies().write(bench.data.path(), 2);
  gameFrameVsStep(state, 2, 40);
}
BENCHMARK(BM_GameFrameVsStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same on levels of the packaged data folder (build/data): 15, the busiest of the first
// zone, and 78, the heaviest level present (89 bodies, 84 joints; the goal is measured there).
void BM_GameFrameVsStepLevel(benchmark::State& state) {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  eng::FileUtils::getInstance()->setDataRoot((exe.parent_path().parent_path() / "data").string());
  pf::test::TempDir save{"pf_bench_save"};
  eng::UserDefault::setStoreDirectory(save.path().string());
  GameEngine::init();
  ZVInApp::getinstance()->LoadUserDefaults();
  gameFrameVsStep(state, static_cast<int>(state.range(0)), 1);
}
BENCHMARK(BM_GameFrameVsStepLevel)->Arg(15)->Arg(78)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One swipe through the director's touch input across twenty target boxes, from touch
// began to the twenty pairs of pieces.
void BM_SliceThrough20(benchmark::State& state) {
  BenchData bench;
  twentyInARow().write(bench.data.path(), 2);
  pf::sim::GameDriver driver;
  HelloWorld* game = driver.start(2) ? driver.game() : nullptr;
  if (game == nullptr) {
    state.SkipWithError("level did not load");
    return;
  }
  int pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game->RestartGame();
    game->update(HelloWorld::kFrameStep);
    const int before = game->getWorld()->GetBodyCount();
    state.ResumeTiming();
    driver.swipe({2, 345}, {638, 347});
    state.PauseTiming();
    pieces = game->getWorld()->GetBodyCount() - before;
    // Let the cut's star bursts and blade play out, as the game would.
    for (int i = 0; i < 70; ++i) eng::Director::getInstance()->step(HelloWorld::kFrameStep);
    state.ResumeTiming();
  }
  state.counters["new_bodies"] = pieces;
  eng::Director::getInstance()->reset();
}
BENCHMARK(BM_SliceThrough20)->Unit(benchmark::kMicrosecond);

}  // namespace
