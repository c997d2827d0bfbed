// Resident memory of the headless game: level 1 of the packaged data folder drawn through the
// desktop host (SDL offscreen driver, Mesa) for 3,600 frames, with a swipe across the board every
// 90 frames. Prints the resident set after 60 and after 3,600 frames; goal: within a few
// megabytes of each other (a headless run once grew by about 0.45 MB a frame).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include "apps/plankfall-sim/GameDriver.h"
#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"
#include "bench/BenchWindow.h"

namespace {

double residentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_HeadlessMemory(benchmark::State& state) {
  const auto host = pf::bench::openBenchWindow(state, true);
  if (!host) return;
  pf::sim::ScratchStore store("bench_memory");
  GameEngine::init();
  ZVInApp::getinstance()->LoadUserDefaults();
  GameEngine::getinstance()->LoadFont();
  constexpr int kFrames = 3600;
  double after60 = 0.0, after3600 = 0.0;
  for (auto _ : state) {
    pf::sim::GameDriver driver;
    if (!driver.start(1)) {
      state.SkipWithError("level 1 of the packaged data folder cannot be read");
      return;
    }
    for (int frame = 1; frame <= kFrames; ++frame) {
      if (frame % 90 == 0) {
        const float y = 200.0f + static_cast<float>((frame / 90) % 6) * 100.0f;
        driver.swipe({20.0f, y}, {620.0f, y + 40.0f});
      }
      host->drawFrame(true);
      if (frame == 60) after60 = residentMegabytes();
    }
    after3600 = residentMegabytes();
  }
  state.counters["rss_60_MB"] = after60;
  state.counters["rss_3600_MB"] = after3600;
  state.counters["growth_MB"] = after3600 - after60;
  eng::Director::getInstance()->reset();
}
BENCHMARK(BM_HeadlessMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
