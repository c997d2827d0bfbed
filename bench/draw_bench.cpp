// Draw calls of a gameplay frame on real levels, rendered offscreen at 640 x 960 through the desktop
// host (SDL offscreen driver, Mesa llvmpipe) from the packaged data folder. A finger crosses the board
// during the measured frames, so the blade trail and the cut strip are drawn too. "board" counts a
// frame with the HUD's layers hidden, "with_hud" the same frame with them shown; both are the most
// seen over the frames. Goals: board at most 10, with_hud at most 30.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "apps/plankfall-sim/GameDriver.h"
#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/GLState.h"
#include "gameplay/GameHud.h"
#include "gameplay/HelloWorld.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"
#include "bench/BenchWindow.h"
#include "tests/support/TempDir.h"

namespace {

void showHud(HelloWorld* game, bool visible) {
  auto* hud = dynamic_cast<GameHud*>(game->getHud());
  if (hud == nullptr) return;
  for (eng::Node* layer : {hud->leftLayer(), hud->rightLayer(), hud->menuLayer()})
    if (layer != nullptr) layer->setVisible(visible);
}

void BM_GameDrawCalls(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const auto host = pf::bench::openBenchWindow(state);
  if (!host) return;
  pf::test::TempDir save{"pf_bench_draw"};
  pf::bench::startGameServices(save.path().string());
  pf::sim::GameDriver driver;
  if (!driver.start(level)) {
    state.SkipWithError("level did not load (is build/data there?)");
    return;
  }
  HelloWorld* game = driver.game();
  eng::Director* director = eng::Director::getInstance();
  driver.step(30);  // let the board settle a little

  unsigned board = 0, withHud = 0;
  int touchId = 900;
  for (auto _ : state) {
    // A slow swipe across the upper board, then frames of the trail fading.
    const eng::Vec2 from(40.0f, 700.0f), to(600.0f, 760.0f);
    for (int f = 0; f <= 24; ++f) {
      const eng::Vec2 p = from + (to - from) * (static_cast<float>(f) / 24.0f);
      const eng::Vec2 w = director->convertToUI(p);
      const std::vector<eng::TouchPoint> points = {{touchId, w.x, w.y}};
      if (f == 0)
        director->handleTouchesBegin(points);
      else if (f == 24)
        director->handleTouchesEnd(points);
      else
        director->handleTouchesMove(points);
      showHud(game, false);
      driver.step();
      board = std::max(board, eng::gl::drawCallsLastFrame());
      showHud(game, true);
      driver.step();
      withHud = std::max(withHud, eng::gl::drawCallsLastFrame());
    }
    ++touchId;
    driver.step(10);
  }
  state.counters["bodies"] = game->getWorld() ? game->getWorld()->GetBodyCount() : 0;
  state.counters["board"] = board;
  state.counters["with_hud"] = withHud;
  eng::Director::getInstance()->reset();
}
BENCHMARK(BM_GameDrawCalls)->DenseRange(1, 90)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
