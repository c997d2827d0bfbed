// What the native library runs when the Java side starts it. Until the logo, menu and result
// screens exist it is the desktop game's flow: the highest unlocked level opens (level 1 on a
// first start), a win moves on to the next level and a loss plays the level again.

#include <algorithm>

#include "apps/plankfall/PlayFlow.h"
#include "bridge/AdLayer.h"
#include "bridge/BridgeSetup.h"

void PlankfallLibraryWillLaunch() {
  installBridgeParts();
  play::PlayOptions options;
  options.level = std::max(1, AdLayer::highestUnlockedLevel());
  play::install(options);
}
