// Draw calls of a gameplay frame with the HUD on screen, rendered offscreen at 640 x 960
// through the desktop host: a shipped level mid-play (cut icons, bar, percentage, coins,
// pause and power buttons). Goal: at most 30 draw calls.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "services/GameEngine.h"
#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/GLState.h"
#include "engine/scene/Scene.h"
#include "gameplay/HelloWorld.h"
#include "services/ZVInApp.h"
#include "tests/support/LevelBuilder.h"
#include "bench/BenchWindow.h"
#include "tests/support/TempDir.h"

namespace {

void BM_GameplayFrameDrawCalls(benchmark::State& state) {
  const auto host = pf::bench::openBenchWindow(state);
  if (!host) return;
  pf::test::TempDir save{"pf_bench_hud_save"};
  pf::bench::startBoardScene(save.path().string());
  eng::Director* director = eng::Director::getInstance();
  const int level = static_cast<int>(state.range(0));
  HelloWorld::setLevel(level);
  eng::Scene* scene = HelloWorld::scene();
  if (scene == nullptr) {
    state.SkipWithError("level did not load");
    return;
  }
  director->runWithScene(scene);
  for (int i = 0; i < 60; ++i) host->drawFrame(true);
  auto* game = dynamic_cast<HelloWorld*>(scene->getChildren().front());
  if (game == nullptr || game->getPauseAndPowerMenu() == nullptr) {
    state.SkipWithError("no HUD");
    return;
  }
  unsigned drawCalls = 0;
  for (auto _ : state) {
    host->drawFrame(true);
    glFinish();
    drawCalls = eng::gl::drawCallsLastFrame();
  }
  state.counters["draw_calls"] = drawCalls;
  // What the HUD itself costs: the same frame without its three layers.
  for (int tag : {HelloWorld::kTagHud, HelloWorld::kTagHudRight, HelloWorld::kTagPauseMenu}) {
    if (eng::Node* layer = game->getChildByTag(tag)) layer->setVisible(false);
  }
  host->drawFrame(true);
  state.counters["without_hud"] = eng::gl::drawCallsLastFrame();
  director->reset();
}
BENCHMARK(BM_GameplayFrameDrawCalls)->DenseRange(1, 90)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
