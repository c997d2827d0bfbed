// The desktop game: the logo screen, the menus and the levels (apps/plankfall/PlayFlow.h);
// --level N opens a level straight away, --script FILE plays scripted input
// (apps/plankfall/ScriptDriver.h).

#include <cstdio>
#include <string>
#include <vector>

#include "PlankfallVersion.h"
#include "apps/plankfall/PlayFlow.h"
#include "apps/plankfall/ScriptDriver.h"
#include "engine/base/Ref.h"
#include "engine/host/DesktopHost.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--version") {
      std::printf("plankfall %s\n", PF_VERSION);
      return 0;
    }
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  pf::play::PlayOptions play;
  std::string error;
  if (!pf::play::takePlayArguments(args, play, error)) {
    std::fprintf(stderr, "plankfall: %s\n", error.c_str());
    return 2;
  }
  std::string scriptPath;
  std::vector<script::Command> commands;
  if (!script::takeScriptArgument(args, scriptPath, error) ||
      (!scriptPath.empty() && !script::loadScript(scriptPath, commands, error))) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  std::vector<const char*> hostArgs = {argv[0]};
  for (const std::string& a : args) hostArgs.push_back(a.c_str());
  eng::HostOptions options;
  if (!eng::parseHostOptions(static_cast<int>(hostArgs.size()), hostArgs.data(), options, error)) {
    std::fprintf(
        stderr,
        "plankfall: %s\n%s       [--level N] [--swipe FRAME:X1,Y1,X2,Y2[:FRAMES]] [--script FILE] [--version]\n",
        error.c_str(), eng::hostUsage(argv[0]).c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s       [--level N] [--swipe FRAME:X1,Y1,X2,Y2[:FRAMES]] [--script FILE] [--version]\n",
                eng::hostUsage(argv[0]).c_str());
    return 0;
  }
  // A script counts frames: fixed steps, so that the logo's timed hand-over and every animation
  // meet the same frames on a slow or loaded machine as on a fast one.
  if (!scriptPath.empty()) options.fixedSteps = true;
  pf::play::PlayApp app(play);
  eng::DesktopHost host(options);
  eng::RefPtr<script::ScriptDriver> driver;
  if (!scriptPath.empty()) {
    auto* made = new script::ScriptDriver(scriptPath, commands, &app);
    driver = made;
    made->release();
    driver->start();
  }
  const int status = host.run(app);
  return driver ? driver->exitCode(status) : status;
}
