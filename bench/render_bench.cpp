// Frame time and draw calls of a 500-sprite batched scene, rendered offscreen at 640 x 960 through
// the desktop host (SDL offscreen driver, Mesa llvmpipe). Goals: one draw call for the batch, at
// least 120 frames per second.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/render/GLState.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "bench/BenchWindow.h"

namespace {

// A 64 x 64 plank-like tile with soft alpha edges, premultiplied.
eng::Texture2D* makeTile() {
  std::vector<uint8_t> px(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      int edge = std::min(std::min(x, 63 - x), std::min(y, 63 - y));
      uint8_t a = static_cast<uint8_t>(std::min(255, edge * 64));
      uint8_t* p = &px[(y * 64 + x) * 4];
      p[0] = static_cast<uint8_t>((200 + (x * 7 + y * 3) % 40) * a / 255);
      p[1] = static_cast<uint8_t>((140 + (y * 5) % 30) * a / 255);
      p[2] = static_cast<uint8_t>(80 * a / 255);
      p[3] = a;
    }
  auto* t = new eng::Texture2D();
  t->initWithRgba(64, 64, std::move(px), true);
  return t;
}

void BM_RenderBatch(benchmark::State& state) {
  const auto host = pf::bench::openBenchWindow(state);
  if (!host) return;
  eng::Director* director = eng::Director::getInstance();
  director->reset();
  director->setFrameSize(640, 960);
  eng::Texture2D* tile = makeTile();
  eng::Scene* scene = eng::Scene::create();
  eng::SpriteBatchNode* batch = eng::SpriteBatchNode::createWithTexture(tile, 500);
  scene->addChild(batch);
  std::vector<eng::Sprite*> sprites;
  for (int i = 0; i < 500; ++i) {
    eng::Sprite* s = eng::Sprite::createWithTexture(tile);
    s->setPosition(20.f + (i % 25) * 25.f, 20.f + (i / 25) * 46.f);
    s->setScale(0.6f + (i % 5) * 0.1f);
    batch->addChild(s, 0, i);
    sprites.push_back(s);
  }
  director->runWithScene(scene);
  host->drawFrame(true);

  unsigned drawCalls = 0;
  float angle = 0.f;
  for (auto _ : state) {
    // Every sprite moves each frame, so the batch rebuilds all its quads like a busy screen.
    angle += 3.f;
    for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(angle + static_cast<float>(i));
    host->drawFrame(true);
    glFinish();
    drawCalls = eng::gl::drawCallsLastFrame();
  }
  state.counters["draw_calls"] = drawCalls;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  director->reset();
  tile->release();
}
BENCHMARK(BM_RenderBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
