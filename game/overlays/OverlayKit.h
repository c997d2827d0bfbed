#pragma once

// Small shared pieces of the in-game overlays: loading their zvh assets and menus,
// taking frames out of an asset, labels in the game engine's fonts, and the hooks to
// screens that live elsewhere (level selection).

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "framework/zvhAsset.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng
class HelloWorld;
class ZVLabelFont;
class zvhAsset;
class zvhMenuGroup;

namespace overlay {

constexpr const char* kGroup = "Menu_HD";
// Overlays that take input swallow touches at this priority; their menus sit one below.
constexpr int kOverlayPriority = -128;
constexpr int kMenuPriority = -129;

// A new asset the caller owns, or null with a log line.
zvhAsset* loadAsset(const char* group, const char* path);
// A menu group the caller holds one reference to, or null with a log line.
zvhMenuGroup* loadMenu(const char* group, const char* path);
// Frames and freeing, as every screen does them.
using ::cloneFrame;
using ::deleteAsset;
using ::takeFrame;
// A label in font 1, 2 or 3 of the game engine, centred; null (logged once per
// font) when the font is not loaded.
ZVLabelFont* makeLabel(int font, const char* text, float width = -1.0f);

// The highest level whose unlock key is set (0 to 90).
int highestUnlockedLevel();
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
