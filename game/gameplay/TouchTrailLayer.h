#pragma once

#include <map>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

class Blade;

// Draws a blade along every finger on the board. It gets the same touch sets as the
// game layer; a touch that is cancelled ends its blade like a lifted finger. The game
// layer tells it the two things it depends on: whether the hint replay runs (no new
// blades) and whether the power cut is armed (orange blades).
class TouchTrailLayer : public eng::Layer {
 public:
  static TouchTrailLayer* create();
  bool init() override;

  void setHintRunning(bool running) { hintRunning = running; }
  void setPowerCutArmed(bool armed) { powerCutArmed = armed; }

  void onTouchesBegan(const eng::TouchList& touches) override;
  void onTouchesMoved(const eng::TouchList& touches) override;
  void onTouchesEnded(const eng::TouchList& touches) override;
  void onTouchesCancelled(const eng::TouchList& touches) override;

  size_t activeBladeCount() const { return blades.size(); }

  static constexpr const char* kBladeTexture = "streak.png";

 protected:
  TouchTrailLayer() = default;
  void endTouches(const eng::TouchList& touches);

  bool hintRunning = false;
  bool powerCutArmed = false;
  std::map<const eng::Touch*, eng::RefPtr<Blade>> blades;
};
