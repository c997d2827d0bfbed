#pragma once

// What the drawn-frame benchmarks share: an offscreen GL window of the board's size, and the game's
// services on the packaged data folder.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"

namespace pf::bench {

// A headless 640 × 960 GL ES 2.0 window; null, with the benchmark skipped, where there is none.
inline std::unique_ptr<eng::DesktopHost> openBenchWindow(benchmark::State& state, bool mute = false) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  eng::HostOptions options;
  options.headless = true;
  options.mute = mute;
  options.width = 640;
  options.height = 960;
  auto host = std::make_unique<eng::DesktopHost>(options);
  if (!host->openWindow("bench")) {
    state.SkipWithError("no offscreen GL ES 2.0 context");
    return nullptr;
  }
  return host;
}

// The game engine and the player's defaults, on a settings store in `saveDir`.
inline void startGameServices(const std::string& saveDir) {
  eng::UserDefault::setStoreDirectory(saveDir);
  GameEngine::init();
  ZVInApp::getinstance()->LoadUserDefaults();
}

// The packaged data folder, the game services and a fresh director of the board's size with the
// game's fonts: what a level's scene needs before it is built.
inline void startBoardScene(const std::string& saveDir) {
  eng::FileUtils::getInstance()->setDataRoot(PF_BENCH_DATA_DIR);
  startGameServices(saveDir);
  eng::Director* director = eng::Director::getInstance();
  director->reset();
  director->setFrameSize(640, 960);
  GameEngine::getinstance()->LoadFont();
}

}  // namespace pf::bench
