// One engine frame of a screen-sized tree: actions, updates, timers, the visit of every node and
// the pool drain. Headless: drawing returns at once, so this is the engine's own cost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace eng;

struct Ticker : Node {
  static Ticker* make() {
    auto* t = new Ticker;
    t->init();
    t->autorelease();
    return t;
  }
  void tick(float dt) { total += dt; }
  float total = 0.f;
};

// `nodes` nodes (10 layers of sprites and plain nodes), `actions` running actions spread over
// them and `schedules` timers (half every frame, half every 0.25 s).
void buildScreen(int nodes, int actions, int schedules) {
  Director* d = Director::getInstance();
  d->reset();
  Scene* scene = Scene::create();
  const int perLayer = std::max(1, nodes / 10 - 1);
  std::vector<Node*> leaves;
  std::vector<Ticker*> tickers;
  int made = 0;
  while (made < nodes) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    ++made;
    for (int i = 0; i < perLayer && made < nodes; ++i, ++made) {
      Node* n;
      if (i % 4 == 0) {
        Ticker* t = Ticker::make();
        tickers.push_back(t);
        n = t;
      } else {
        n = Sprite::create();
      }
      n->setPosition(static_cast<float>(i % 640), static_cast<float>((i * 7) % 960));
      n->setRotation(static_cast<float>(i));
      layer->addChild(n, i % 3);
      leaves.push_back(n);
    }
  }
  const std::size_t stride =
      std::max<std::size_t>(1, leaves.size() / static_cast<std::size_t>(std::max(1, actions)));
  for (int k = 0; k < actions && static_cast<std::size_t>(k) * stride < leaves.size(); ++k)
    leaves[static_cast<std::size_t>(k) * stride]->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0})})));
  for (int k = 0; k < schedules && static_cast<std::size_t>(k) < tickers.size(); ++k)
    tickers[static_cast<std::size_t>(k)]->schedule(&Ticker::tick, (k % 2) ? 0.f : 0.25f);
  d->runWithScene(scene);
  d->step();
}

std::size_t countNodes(const Node* n) {
  std::size_t c = 1;
  for (const Node* child : n->getChildren()) c += countNodes(child);
  return c;
}

void BM_EngineFrame(benchmark::State& state) {
  buildScreen(1000, 200, 50);
  Director* d = Director::getInstance();
  for (auto _ : state) d->step();
  state.counters["nodes"] = static_cast<double>(countNodes(d->getRunningScene()) - 1);
  state.counters["actions"] = static_cast<double>(d->getActionManager()->getRunningActionCount());
  state.counters["timers"] = static_cast<double>(d->getScheduler()->getTimerCount());
  d->reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Same proportions at several sizes: time per node should stay flat.
void BM_EngineFrameNodes(benchmark::State& state) {
  const int nodes = static_cast<int>(state.range(0));
  buildScreen(nodes, nodes / 5, nodes / 20);
  Director* d = Director::getInstance();
  for (auto _ : state) d->step();
  state.SetComplexityN(nodes);
  d->reset();
}
BENCHMARK(BM_EngineFrameNodes)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
