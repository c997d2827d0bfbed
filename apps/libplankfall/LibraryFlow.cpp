// What the native library runs when the Java side starts it: the desktop game's flow from the logo,
// through the main menu and the selection screens, as a player starts the game.

#include "apps/plankfall/PlayFlow.h"
#include "app/BridgeSetup.h"
#include "app/NativeEntry.h"

void PlankfallLibraryWillLaunch() {
  installBridgeParts();
  PlankfallSetApplicationFactory(
      []() -> PlankfallApp* { return new pf::play::PlayApp(pf::play::PlayOptions{}); });
}
