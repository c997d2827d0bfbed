// The sample animated menu in a window: PLAY and LEVELS go through appear, idle, pressed and
// released before the screen is told; SOUND is an on/off toggle.
//
//   pf_menu_demo [--demo-data DIR] [--shots DIR] [host options]
//
// --demo-data  where the sample data folder is written (default: $TMPDIR/pf-menu-demo)
// --shots      writes screenshots of each press, released animation and answer into DIR

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/menu-demo/DemoData.h"
#include "apps/menu-demo/MenuDemoScene.h"
#include "engine/director/Director.h"
#include "engine/host/Application.h"
#include "engine/host/DesktopHost.h"

namespace {

class MenuDemoApp : public eng::Application {
 public:
  explicit MenuDemoApp(std::string shots)
      : eng::Application("Plankfall menu demo"), m_shots(std::move(shots)) {}
  bool applicationDidFinishLaunching() override {
    eng::Director* director = eng::Director::getInstance();
    director->setDesignResolutionSize(640.f, 960.f, eng::ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0 / 60.0);
    director->runWithScene(pf::menudemo::MenuDemoLayer::scene(m_shots));
    return true;
  }
  void applicationDidEnterBackground() override { eng::Director::getInstance()->stopAnimation(); }
  void applicationWillEnterForeground() override { eng::Director::getInstance()->startAnimation(); }

 private:
  std::string m_shots;
};

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir = (std::filesystem::temp_directory_path() / "pf-menu-demo").string();
  std::string shots;
  std::vector<const char*> hostArgs = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--demo-data" || arg == "--shots") && i + 1 < argc) {
      (arg == "--shots" ? shots : dataDir) = argv[++i];
    } else {
      hostArgs.push_back(argv[i]);
    }
  }
  eng::HostOptions options;
  std::string error;
  if (!eng::parseHostOptions(static_cast<int>(hostArgs.size()), hostArgs.data(), options, error) ||
      options.help) {
    if (!error.empty()) std::fprintf(stderr, "pf_menu_demo: %s\n", error.c_str());
    std::fprintf(stderr, "%s       [--demo-data DIR] [--shots DIR]\n", eng::hostUsage(argv[0]).c_str());
    return options.help ? 0 : 2;
  }
  if (!pf::menudemo::writeDemoData(dataDir, error)) {
    std::fprintf(stderr, "pf_menu_demo: %s\n", error.c_str());
    return 1;
  }
  if (!shots.empty()) std::filesystem::create_directories(shots);
  if (options.dataDir.empty()) options.dataDir = dataDir;
  MenuDemoApp app(shots);
  eng::DesktopHost host(options);
  return host.run(app);
}
