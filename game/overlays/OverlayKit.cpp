/*
 * Lets the overlays call the game layer without testing for it first: a null game turns the
 * power-up check and the default hooks into no-ops. Both accessors hand out a reference to a
 * function-local static, so what is assigned through that reference is what later callers get.
 */
#include "overlays/OverlayKit.h"

#include "engine/platform/UserDefault.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/LevelProgress.h"
#include "services/StoreKeys.h"

namespace overlay {

void checkForPowerUp(HelloWorld* game) {
  if (game != nullptr) game->CheckForPowerUP();
}

// Starts as an empty function, which throws when called, so a caller has to test it first.
std::function<eng::Scene*()>& levelSelectionScene() {
  static std::function<eng::Scene*()> factory;
  return factory;
}

}  // namespace overlay

namespace overlay {

namespace {

// The game layer's own power-up entry points.
GameHooks defaultHooks() {
  GameHooks hooks;
  hooks.powerButton = [](HelloWorld* game) {
    if (game != nullptr) game->PowerUpcallback(nullptr);
  };
  hooks.startHint = [](HelloWorld* game) {
    if (game != nullptr) game->HintAnimCallbackSlices(nullptr);
  };
  hooks.addExtraCut = [](HelloWorld* game) {
    if (game != nullptr) game->ExtraSliceAnimCallbackSlices(nullptr);
  };
  hooks.armPowerCut = [](HelloWorld* game) {
    if (game != nullptr) game->PowerCUtAnimCallbackSlices(nullptr);
  };
  hooks.panelOpened = [](HelloWorld* game) {
    if (game != nullptr) game->SetPowerUpLayerOpenAnim(true);
  };
  hooks.panelClosed = [](HelloWorld* game) {
    if (game != nullptr) game->SetPowerUpLayerCloseAnim(true);
  };
  hooks.hintEnded = [](HelloWorld* game) {
    if (game != nullptr) game->StartGameLayer();
  };
  return hooks;
}

}  // namespace

GameHooks& gameHooks() {
  // Filled with the defaults on the first call; hooks replaced after that stay replaced.
  static GameHooks hooks = defaultHooks();
  return hooks;
}

}  // namespace overlay
