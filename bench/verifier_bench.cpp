// The level verifier over every level of the packaged data folder, on every core of the
// machine, as `plankfall-sim --verify` runs it. Goals: all 90 levels within 30 s on 15 cores,
// and at least 5,000 × real time (game seconds played per second of wall time, the frames of
// every forked play counted).
//   build/bench/pf_bench --benchmark_filter=BM_VerifyEveryLevel

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "apps/plankfall-sim/GameDriver.h"
#include "apps/plankfall-sim/Verifier.h"
#include "apps/plankfall-sim/Workers.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLState.h"
#include "engine/textures/TextureCache.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"

namespace {

void BM_VerifyEveryLevel(benchmark::State& state) {
  // Forked plays must not inherit a GL context (its driver's threads stay behind).
  if (eng::gl::hasContext()) {
    state.SkipWithError("a GL context is current; run this benchmark on its own");
    return;
  }
  eng::FileUtils::getInstance()->setDataRoot(PF_BENCH_DATA_DIR);
  const std::vector<int> levels = pf::sim::shippedLevels(PF_BENCH_DATA_DIR);
  if (levels.empty()) {
    state.SkipWithError("no levels in the packaged data folder");
    return;
  }
  pf::sim::ScratchStore store("bench_verify");
  GameEngine::init();
  ZVInApp::getinstance()->LoadUserDefaults();
  GameEngine::getinstance()->LoadFont();
  eng::TextureCache::getInstance()->setDecodeWithoutContext(false);
  const pf::sim::KeptTextures textures(PF_BENCH_DATA_DIR);
  pf::sim::warmUp(levels.front());

  pf::sim::VerifyOptions options;
  options.workers =
      static_cast<int>(state.range(0)) > 0 ? static_cast<int>(state.range(0)) : pf::sim::availableCores();
  double seconds = 0.0;
  unsigned long long frames = 0;
  int passed = 0;
  for (auto _ : state) {
    const unsigned long long before = pf::sim::steppedFrames();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<pf::sim::LevelVerdict> verdicts = pf::sim::verifyLevels(levels, options);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += pf::sim::steppedFrames() - before;
    passed = 0;
    for (const pf::sim::LevelVerdict& v : verdicts) passed += v.passed ? 1 : 0;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["passed"] = passed;
  state.counters["workers"] = options.workers;
  state.counters["s_per_run"] = seconds / runs;
  state.counters["levels_per_s"] = static_cast<double>(levels.size()) * runs / seconds;
  state.counters["x_real_time"] = static_cast<double>(frames) / 60.0 / seconds;
}
// 0: every core (an argument N > 0 runs N workers).
BENCHMARK(BM_VerifyEveryLevel)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
