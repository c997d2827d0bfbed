#pragma once

// What the in-game overlays share beyond the screen kit (services/ScreenKit.h): the game
// layer's power-up entry points and the hook to a screen that lives elsewhere (level selection).

#include <functional>

namespace eng {
class Scene;
}  // namespace eng
class HelloWorld;

namespace overlay {

// Re-enables the power-up buttons whose free use is spent, as the game layer's own
// check does (Power Cut unless armed, Extra Cut unless at the limit, Hint).
void checkForPowerUp(HelloWorld* game);

// The game layer's power-up entry points. The defaults do what the public game-layer
// interface allows; once the game layer has its own entry points, registration points
// these at them.
struct GameHooks {
  // The power button: opens a closed panel, closes an open one.
  std::function<void(HelloWorld*)> powerButton;
  // A use was granted.
  std::function<void(HelloWorld*)> startHint;
  std::function<void(HelloWorld*)> addExtraCut;
  std::function<void(HelloWorld*)> armPowerCut;
  // The panel's slide-out or slide-back has finished.
  std::function<void(HelloWorld*)> panelOpened;
  std::function<void(HelloWorld*)> panelClosed;
  // The hint replay has ended: the game comes back.
  std::function<void(HelloWorld*)> hintEnded;
};
GameHooks& gameHooks();

// The level selection screen for the pause panel's "levels" item. Until it exists the
// desktop build leaves it empty and the item returns to the game.
std::function<eng::Scene*()>& levelSelectionScene();

}  // namespace overlay
