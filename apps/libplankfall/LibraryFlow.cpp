// What the native library runs when the Java side starts it. Until the logo, menu and selection
// screens exist it is the desktop game's flow: the highest unlocked level opens (level 1 on a
// first start), a win shows the level-complete screen and a loss the level-failed screen.

#include <algorithm>

#include "apps/plankfall/PlayFlow.h"
#include "bridge/AdLayer.h"
#include "app/BridgeSetup.h"
#include "app/NativeEntry.h"

void PlankfallLibraryWillLaunch() {
  installBridgeParts();
  PlankfallSetApplicationFactory([]() -> PlankfallApp* {
    pf::play::PlayOptions options;
    options.level = std::max(1, AdLayer::highestUnlockedLevel());
    return new pf::play::PlayApp(options);
  });
}
