// Start-up to the first drawn frame: the desktop game (build/apps/plankfall, headless, offscreen GL
// through Mesa) is started as a fresh process with a fresh settings store, and the time runs from
// the spawn until the game reports, through a pipe, that its first frame is drawn. This covers
// loading the executable and its libraries, the host's window and GL context, the application's
// launch (fonts, the level, its textures and sounds) and the first frame. Goal: under 200 ms.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

std::string gameExecutable() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path().parent_path() / "apps" / "plankfall").string();
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  const std::string game = gameExecutable();
  if (access(game.c_str(), X_OK) != 0) {
    state.SkipWithError("build/apps/plankfall is not built");
    return;
  }
  double worst = 0.0;
  for (auto _ : state) {
    pf::test::TempDir save{"pf_bench_startup"};
    int report[2];
    if (pipe(report) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("PF_FIRST_FRAME_FD=" + std::to_string(report[1]));
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string saveDir = save.path().string();
    std::vector<std::string> args = {game, "--headless", "--mute", "--save-dir", saveDir, "--frames", "2"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto t0 = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, game.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
      state.SkipWithError("cannot start the game");
      return;
    }
    close(report[1]);
    char byte = 0;
    const bool reported = read(report[0], &byte, 1) == 1;
    const auto t1 = std::chrono::steady_clock::now();
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!reported) {
      state.SkipWithError("the game drew no frame");
      return;
    }
    const double seconds = std::chrono::duration<double>(t1 - t0).count();
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
