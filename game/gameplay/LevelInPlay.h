#pragma once

// What the screens, the overlays and the game layer share about the level in play, in one
// object: the level selection (or "next", or a skip) names the level and its theme before the
// game layer builds it; while it runs, the game layer keeps here the cut count the panel checks,
// whether the first-level tutorial runs, its power-up panel, the pause overlay's music switch
// and the world's time step (0 while the world is paused: pause, shop, tutorial, hint replay).

#include "formats/Codes.h"

class PowerUpPanel;

namespace pf {

struct LevelInPlay {
  static constexpr float kFrameStep = 1.0f / 60.0f;

  int level = 1;
  int theme = code(Theme::Birthday);
  // The game layer's remaining cuts as of its last frame or cut.
  int remainingCuts = 0;
  bool tutorialRunning = false;
  // The game layer's panel while one exists (the panel is a child of the layer).
  PowerUpPanel* panel = nullptr;
  // Copied from the settings when the game pauses, toggled by the pause overlay, applied on resume.
  bool musicEnabled = true;
  float timeStep = kFrameStep;
};

}  // namespace pf
