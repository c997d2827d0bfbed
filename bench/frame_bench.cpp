// The cost of drawing a gameplay frame on this machine's software GL (SDL offscreen driver, Mesa
// llvmpipe), 640 x 960: levels 1, 43 and 78 of the packaged data folder with their HUD, and level 1
// with 800 settled pieces on its board. The world is paused once it has settled, so every measured frame
// draws the same picture; the time is the host's frame with glFinish, i.e. the renderer's work.
// Each case runs three times: "/0" the batch with a texture unit per drawing chosen in the fragment
// shader and smooth sampling everywhere (the former path), "/1" one texture per draw call, "/2" that
// and nearest sampling for pictures drawn texel for pixel (the game's way). Goal: level 78 under 5 ms on one
// core (taskset -c N with LP_NUM_THREADS=1).

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/GLState.h"
#include "engine/scene/Scene.h"
#include "gameplay/HelloWorld.h"
#include "geometry/PRFilledPolygon.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"
#include "bench/BenchWindow.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// 800 settled pieces on level 1's board: five-sided cut-like pieces of 14 points in four pictures,
// turned a little, with the three border kinds, in twenty rows of forty (the level reader takes at
// most 100 elements, so the pieces are made here as the cutting makes them: filled polygons).
void addSettledPieces(HelloWorld* game, std::vector<eng::RefPtr<eng::Texture2D>>& pictures) {
  for (int p = 0; p < 4; ++p) {
    std::vector<uint8_t> pixels(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        uint8_t* px = &pixels[(static_cast<size_t>(y) * 16 + x) * 4];
        const int shade = ((x / 4 + y / 4) % 2) * 24;
        px[0] = static_cast<uint8_t>(120 + p * 40 - shade);
        px[1] = static_cast<uint8_t>(150 - shade);
        px[2] = static_cast<uint8_t>(90 + p * 30 - shade);
        px[3] = 255;
      }
    eng::RefPtr<eng::Texture2D> texture(new eng::Texture2D());
    texture->release();  // the RefPtr holds the one reference
    texture->initWithRgba(16, 16, std::move(pixels), true);
    pictures.push_back(texture);
  }
  const Vector2dVector outline = {{0, 0}, {13, 0}, {14, 9}, {7, 14}, {0, 9}};
  for (int i = 0; i < 800; ++i) {
    auto* piece = new PRFilledPolygon();
    if (piece->initWithPointsAndTexture(outline, pictures[static_cast<size_t>(i % 4)].get(), 1.0f, 1.0f,
                                        1 + i % 3)) {
      piece->setPosition(12.0f + static_cast<float>(i % 40) * 15.5f,
                         150.0f + static_cast<float>(i / 40) * 36.0f);
      piece->setRotation(static_cast<float>(i % 7) * 6.0f);
      game->getBoard()->addChild(piece, 1);
    }
    piece->release();
  }
}

void drawnFrame(benchmark::State& state, int level, bool settledPieces) {
  const auto host = pf::bench::openBenchWindow(state);
  if (!host) return;
  const int mode = static_cast<int>(state.range(1));
  eng::gl::DrawBatch::get().setTexturesPerCall(mode == 0 ? 16 : 1);
  eng::gl::setPixelShortcuts(mode == 2);
  pf::test::TempDir save{"pf_bench_frame_save"};
  pf::bench::startBoardScene(save.path().string());
  eng::Director* director = eng::Director::getInstance();
  HelloWorld::setLevel(level);
  eng::Scene* scene = HelloWorld::scene();
  if (scene == nullptr) {
    state.SkipWithError("level did not load");
    return;
  }
  director->runWithScene(scene);
  for (int i = 0; i < 150; ++i) host->drawFrame(true);
  std::vector<eng::RefPtr<eng::Texture2D>> pictures;
  auto* game = dynamic_cast<HelloWorld*>(scene->getChildren().front());
  if (settledPieces) {
    if (game == nullptr || game->getBoard() == nullptr) {
      state.SkipWithError("no board");
      return;
    }
    addSettledPieces(game, pictures);
  }
  director->pause();
  host->drawFrame(true);
  unsigned drawCalls = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    host->drawFrame(true);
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
  drawnFrame(state, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_DrawnFrame)
    ->ArgsProduct({{1, 43, 78}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_DrawnFrameSettledPieces(benchmark::State& state) {
  drawnFrame(state, 1, true);
}
BENCHMARK(BM_DrawnFrameSettledPieces)
    ->ArgsProduct({{800}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
