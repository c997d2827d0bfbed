#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/textures/Texture2D.h"
#include "geometry/PolygonSprite.h"
#include "geometry/Triangulate.h"

namespace {

// The largest outline Box2D takes, made concave (alternating radii) so that
// the ear clipper has to reject corners as well as clip them.
Vector2dVector outline45() {
  Vector2dVector points;
  for (int i = 0; i < 45; ++i) {
    const float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / 45.0f;
    const float r = (i % 2 == 0) ? 120.0f : 80.0f;
    points.emplace_back(200.0f + r * std::cos(a), 300.0f + r * std::sin(a));
  }
  return points;
}

void BM_Triangulate45(benchmark::State& state) {
  const Vector2dVector points = outline45();
  Vector2dVector triangles;
  triangles.reserve(3 * 43);
  for (auto _ : state) {
    triangles.clear();
    const bool ok = Triangulate::Process(points, triangles);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(triangles.data());
  }
  state.counters["triangles"] = static_cast<double>(triangles.size() / 3);
}
BENCHMARK(BM_Triangulate45);

// A level element with a 45-vertex convex outline becoming body and sprite:
// outline check, body and fixture, triangulation, texture mapping. Sprites
// and bodies are cleared away in batches outside the timing, as a level's are.
void BM_PolygonSprite(benchmark::State& state) {
  auto* texture = new eng::Texture2D();
  texture->initWithRgba(128, 128, std::vector<uint8_t>(128 * 128 * 4, 255), true);
  VertexRecordList outline;
  for (int i = 0; i < 45; ++i) {
    const float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / 45.0f;
    VertexRecord v;
    v.x = 64.0f + 60.0f * std::cos(a);
    v.y = 64.0f + 60.0f * std::sin(a);
    outline.push_back(v);
  }
  Body record;
  record.setType(1);
  record.setColor(1);
  record.setXops(200.0f);
  record.setYops(300.0f);
  record.setWidth(1.0f);
  record.setHeight(1.0f);
  record.setAngle(30.0f);
  record.setTexture(texture);
  record.setTemporaryVertices(outline);

  auto world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
  int made = 0;
  for (auto _ : state) {
    Polygon* polygon = Polygon::createPolygon(world.get(), record, false);
    benchmark::DoNotOptimize(polygon);
    if (polygon == nullptr) {
      state.SkipWithError("outline refused");
      break;
    }
    if (++made == 64) {
      state.PauseTiming();
      world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
      eng::PoolManager::getInstance()->drain();
      made = 0;
      state.ResumeTiming();
    }
  }
  world.reset();
  eng::PoolManager::getInstance()->drain();
  texture->release();
}
BENCHMARK(BM_PolygonSprite);

}  // namespace
