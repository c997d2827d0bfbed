// The cost of drawing a gameplay frame on this machine's software GL (SDL offscreen driver, Mesa
// llvmpipe), 640 x 960: levels 1, 43 and 78 of the packaged data folder with their HUD, and a board
// of 800 small settled boxes. The world is paused once it has settled, so every measured frame
// draws the same picture; the time is the host's frame with glFinish, i.e. the renderer's work.
// Each case runs three times: "/0" the batch with a texture unit per drawing chosen in the fragment
// shader and smooth sampling everywhere (the former path), "/1" one texture per draw call, "/2" that
// and nearest sampling for pictures drawn texel for pixel (the game's way). Goal: level 78 under 5 ms on one core
// (taskset -c N with LP_NUM_THREADS=1).

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/GLState.h"
#include "engine/scene/Scene.h"
#include "gameplay/HelloWorld.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"
#include "tests/support/LevelBuilder.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// 800 boxes of 14 x 14 in twenty rows of forty, each row on a shelf of its own, in four pictures.
pf::test::LevelBuilder settledBoxes() {
  pf::test::LevelBuilder level;
  const int shelf = level.rectClip(620, 8, 120, 90, 60);
  int pictures[4];
  for (int i = 0; i < 4; ++i)
    pictures[i] = level.rectClip(14, 14, static_cast<uint8_t>(120 + i * 40), 150, static_cast<uint8_t>(90 + i * 30));
  for (int row = 0; row < 20; ++row) {
    const int y = 40 + row * 44;
    level.platform(shelf, -310, y);
    for (int i = 0; i < 40; ++i) level.box(pictures[(i + row) % 4], -306 + i * 15, y + 9, pf::test::kNeutral);
  }
  return level;
}

void drawnFrame(benchmark::State& state, int level, const std::filesystem::path& dataRoot) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  eng::HostOptions options;
  options.headless = true;
  options.width = 640;
  options.height = 960;
  eng::DesktopHost host(options);
  if (!host.openWindow("bench")) {
    state.SkipWithError("no offscreen GL ES 2.0 context");
    return;
  }
  const int mode = static_cast<int>(state.range(1));
  eng::gl::DrawBatch::get().setTexturesPerCall(mode == 0 ? 16 : 1);
  eng::gl::setPixelShortcuts(mode == 2);
  pf::test::TempDir save{"pf_bench_frame_save"};
  eng::FileUtils::getInstance()->setDataRoot(dataRoot.string());
  eng::UserDefault::setStoreDirectory(save.path().string());
  GameEngine::init();
  ZVInApp::getinstance()->LoadUserDefaults();
  eng::Director* director = eng::Director::getInstance();
  director->reset();
  director->setFrameSize(640, 960);
  GameEngine::getinstance()->LoadFont();
  HelloWorld::setLevel(level);
  eng::Scene* scene = HelloWorld::scene();
  if (scene == nullptr) {
    state.SkipWithError("level did not load");
    return;
  }
  director->runWithScene(scene);
  for (int i = 0; i < 150; ++i) host.drawFrame(true);
  director->pause();
  host.drawFrame(true);
  unsigned drawCalls = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    host.drawFrame(true);
    glFinish();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    drawCalls = eng::gl::drawCallsLastFrame();
  }
  state.counters["draw_calls"] = drawCalls;
  director->resume();
  director->reset();
  eng::gl::DrawBatch::get().setTexturesPerCall(1);
  eng::gl::setPixelShortcuts(true);
}

void BM_DrawnFrame(benchmark::State& state) {
  drawnFrame(state, static_cast<int>(state.range(0)), PF_BENCH_DATA_DIR);
}
BENCHMARK(BM_DrawnFrame)
    ->ArgsProduct({{1, 43, 78}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_DrawnFrameSettledPieces(benchmark::State& state) {
  pf::test::TempDir data{"pf_bench_frame_data"};
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(PF_BENCH_DATA_DIR, error)) {
    if (entry.path().filename() == "Test_Levels") continue;
    std::filesystem::create_directory_symlink(entry.path(), data.path() / entry.path().filename(), error);
  }
  if (!settledBoxes().write(data.path(), 2)) {
    state.SkipWithError("cannot write the level");
    return;
  }
  drawnFrame(state, 2, data.path());
}
BENCHMARK(BM_DrawnFrameSettledPieces)
    ->ArgsProduct({{800}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
