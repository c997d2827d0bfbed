#pragma once

// What the back key (and the pause button, and the app going to the background) does
// on the game layer, decided from the screen state alone. The game layer carries the
// step out.

namespace pf {

enum class BackKeyStep {
  Ignore,           // the buttons take no input or the hint replay runs: nothing at all
  CancelOnly,       // the gesture is cancelled, nothing else changes
  StopAtLevelOver,  // in play but the level is decided: markers hidden, music paused
  Pause,            // the pause overlay opens and the world stops
  Resume,           // the pause overlay closes and the world runs again
  CloseShop,        // the power-up shop popup closes
};

struct BackKeyContext {
  int screenState = 0;  // GameEngine's ScreenState
  bool buttonsTakeInput = true;
  bool hintRunning = false;
  bool levelOver = false;  // won or failed
};

BackKeyStep backKeyStep(const BackKeyContext& context);

}  // namespace pf
