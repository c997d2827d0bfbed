#pragma once

// The parts that other subsystems attach to the game layer: the HUD, the result
// overlays, the pause overlay, the power-up panel, the instruction layer, the hint
// replay, the ad bridge's video layer and the rate-us popup, plus the calls out to the
// Java side.
//
// The game layer cannot link against them (they link against it), so each part
// registers a factory here at start-up. The game layer calls the factories while it is
// built, in its creation order, adds what they return as hidden children and talks to
// them through the small interfaces below. Every part is optional: a missing factory,
// or one that returns null, leaves its place empty and the level plays on without it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "services/PowerUps.h"

class Body;
class FakeCuts;
class HelloWorld;
class zvhAsset;
namespace eng {
class Menu;
}  // namespace eng

// The head-up display around the board: the coin counter, the cut counter (up to
// six icons), the progress bar with its fill, target marker and percentage, and the
// pause and power buttons. The game layer tells it what to show; it never reads the
// game layer back.
class HudPart {
 public:
  static constexpr int kMaxCutIcons = 6;

  virtual ~HudPart() = default;
  // Builds the HUD's layers on the game layer (at creation, before the board).
  virtual void attach(eng::Node& gameLayer) = 0;
  // A level starts: the first `cuts` icons filled, the target marker at
  // `targetPercent` along the bar, the fill full.
  virtual void startLevel(int cuts, int targetPercent) = 0;
  virtual void resetProgressFill() = 0;
  // Cut icon `index` (0..5) filled or empty; other indices are ignored.
  virtual void setCutIcon(int index, bool filled) = 0;
  // The fallen percentage label.
  virtual void showPercent(int percent) = 0;
  // The fill grows to `progressValue` (percent still on the board) over a second.
  virtual void fillProgress(int progressValue) = 0;
  // A target piece fell: the bar blinks.
  virtual void blinkProgress() = 0;
  virtual void showCoins(long long coins, const std::string& text) = 0;
  // False while the pause and power buttons take no input: the back key is ignored
  // then as well.
  virtual bool acceptsInput() const = 0;
  virtual eng::Rect powerButtonRect() const = 0;
  // The menu holding the pause and power buttons (null when there is none).
  virtual eng::Menu* pauseAndPowerMenu() const { return nullptr; }
  // The hint replay: "Loading..." while its board is built, then its own fill (a copy of
  // the game's, full at the start) in place of the game's.
  virtual void showLoading(bool) {}
  virtual void showReplayFill(bool) {}
  virtual void fillReplayProgress(int) {}
  // The first-level tutorial: the highlight round the cut counter and the captions under
  // the panel go on `overlay`.
  virtual void addCutsExplanation(eng::Node& /*overlay*/) {}
  virtual void addTargetExplanation(eng::Node& /*overlay*/) {}
  // Cut icon `index` pulses (an extra cut was added).
  virtual void pulseCutIcon(int) {}
  // The window was resized: the panels follow their corners of `visible`, the part shown now.
  virtual void followView(const eng::Rect& /*visible*/) {}
};

// A popup over the game that may take the back key (the rate-us popup): true when it did.
class TakesBackKey {
 public:
  virtual ~TakesBackKey() = default;
  virtual bool leaveOnBack() = 0;
};

// Level complete (flag always false) and level failed (flag: out of cuts).
class ResultOverlay : public eng::Layer {
 public:
  virtual void Show(bool flag) = 0;
  // The back key on the shown screen: true when the screen took it (one whose menu file is
  // missing has no button, so back leads out of it).
  virtual bool leaveOnBack() { return false; }
};

// The power-up panel.
class PowerUpPanel : public eng::Layer {
 public:
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Hides every bubble, pointer, label and the glow.
  virtual void setvisibilityfalse() = 0;
  // Enables or disables the button for `level`; on the power-up's first level, until its free use
  // is spent, also starts its introduction.
  virtual void CheckForPowerUpEnabled(pf::PowerUp type, bool enabled, int level) = 0;
  // Once the free use is spent: enables or disables the button and refreshes its count.
  virtual void SetPowerUpEnabled(pf::PowerUp type, bool enabled) = 0;
  // The shop popup over the panel.
  virtual void hintLayerSetVisible(bool visible) = 0;
  // From the second restart of a level on, the HUD power button glows.
  virtual void ShowGlow() {}
  // The game layer is going away.
  virtual void Detach() {}
};

// Introduces a special platform on the levels that first use it.
class InstructionOverlay : public eng::Layer {
 public:
  // True when the level has an instruction and it is now shown.
  virtual bool CreateInstructionFor(int level, zvhAsset* asset) = 0;
  // Emptied and hidden at the first touch.
  virtual void Clear() { removeAllChildren(); }
};

// Replays the level's stored solution on its own board.
class HintReplay : public eng::Layer {
 public:
  virtual void StartHintLayer(int elementCount, Body* bodies, const std::vector<FakeCuts>& cuts) = 0;
};

struct GameLayerParts {
  // Without one the game layer uses its own GameHud.
  std::function<std::unique_ptr<HudPart>(HelloWorld*)> hud;
  std::function<eng::Layer*(HelloWorld*)> pauseOverlay;
  std::function<ResultOverlay*(HelloWorld*)> levelComplete;
  std::function<ResultOverlay*(HelloWorld*)> levelFailed;
  std::function<eng::Layer*(HelloWorld*)> videoLayer;
  std::function<eng::Layer*(HelloWorld*)> rateUsPopup;
  std::function<PowerUpPanel*(HelloWorld*)> powerUpPanel;
  std::function<InstructionOverlay*(HelloWorld*)> instructionLayer;
  std::function<HintReplay*(HelloWorld*)> hintReplay;

  // The Java side learns the highest unlocked level (ad bridge).
  std::function<void(int)> reportHighestUnlockedLevel;
  // An analytics event ("<level>Replay").
  std::function<void(const std::string&)> analyticsEvent;
  // The game's message box (title, message) over `screen`; the result screens register it.
  std::function<void(eng::Node* screen, const char* title, const char* message)> messageBox;
};

// The one registry, filled at start-up (and by tests).
GameLayerParts& gameLayerParts();
