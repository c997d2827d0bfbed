// What the native library runs when the Java side starts it: the desktop game's flow straight into a
// level (as --level does): the highest unlocked level opens (level 1 on a first start), a win shows
// the level-complete screen and a loss the level-failed screen.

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
    options.levelGiven = true;
    return new pf::play::PlayApp(options);
  });
}
