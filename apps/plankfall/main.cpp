// The desktop game. Until the game's screens exist it opens the engine demonstration.

#include <cstdio>

#include "DemoScene.h"
#include "engine/host/DesktopHost.h"

int main(int argc, char** argv) {
  eng::HostOptions options;
  std::string error;
  if (!eng::parseHostOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "plankfall: %s\n%s", error.c_str(), eng::hostUsage(argv[0]).c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", eng::hostUsage(argv[0]).c_str());
    return 0;
  }
  demo::DemoApplication app;
  eng::DesktopHost host(options);
  return host.run(app);
}
