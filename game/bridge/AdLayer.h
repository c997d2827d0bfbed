#pragma once

// The ad bridge. No advertisement is ever shown: LoadAd answers at once as if none were
// available, without calling the Java side. The layer also tells the Java side the highest
// unlocked level (for its reminder notifications) and the exit.
//
// One instance for the process (sharedAdLayer), never destroyed; the game layer adds it as a
// hidden child of each level scene, so its delayed "closed" answer runs only while a level is
// shown.

#include "bridge/AdListener.h"
#include "engine/scene/Layer.h"

class AdLayer : public eng::LayerColor {
 public:
  static AdLayer* sharedAdLayer();

  // Not owned; null unregisters. Replaces any earlier listener.
  void SetAdListener(AdListener* listener) { adListener = listener; }
  AdListener* GetAdListener() const { return adListener; }

  // Sets STATE_VIDEOAD, then answers "no ad" (onAdFailed) inside this call.
  void LoadAd();

  void onAdFailed();
  void onAdDismiss();
  void onAdFullView();
  void onAdFullViewDismiss();
  void onVungleAdFailed();

  // The Java side's reminder learns the highest unlocked level (plus one while a level-over
  // screen shows); the argument is not used.
  static void setCurrentLevel(int level);
  // Tells the reminder `level` itself.
  static void tellCurrentLevel(int level);
  // setCurrentLevel, then the Java side's exit hook.
  static void ExitGame();

  // The ad layer as a child of a new level scene: taken from the previous scene first.
  static eng::Layer* attachToGameLayer();

  static constexpr float kClosedDelay = 0.35f;

 private:
  AdLayer() = default;
  bool init() override;
  void onAdClosed(float dt);
  // Unregister as touch receiver, cancel a pending "closed", answer "closed" 0.35 s from now.
  void closeSoon();

  AdListener* adListener = nullptr;
};
