#pragma once

// Zone selection: the three themes behind sliding doors. On arrival the door of the theme
// holding the highest unlocked level (as last scanned) slides open, and two seconds later
// that theme's level selection opens, unless the player taps another door (which opens
// instead and restarts the wait) or taps the open door again (which opens it at once).

#include <memory>

#include "engine/scene/Layer.h"
#include "framework/zvhAsset.h"

namespace eng {
class Scene;
}
class ZVLabelFont;
class zvhAsset;

class ZoneScene : public eng::Layer {
 public:
  enum Tag { kHudLayer = 1, kZoneLayer = 2 };
  // Doors by theme number 1..3 are tags 1..3, their panels 100..300, their sparkles 1000..3000.
  static constexpr float kDoorSeconds = 0.75f;
  static constexpr float kAutoOpenSeconds = 2.0f;

  static eng::Scene* scene();
  static ZoneScene* create();
  bool init() override;
  ~ZoneScene() override;

  void onEnterTransitionDidFinish() override;
  void keyBackClicked() override;
  void onViewResized() override;
  void update(float dt) override;
  bool onTouchBegan(eng::Touch* touch) override;
  void onTouchEnded(eng::Touch* touch) override;

  // Theme 1..3 as a door or a tap would choose it.
  void selectTheme(int theme);
  void OpenThemeLevels(float dt);
  void BackCallback();

  int getOpenDoor() const { return openDoor; }
  int getThemeToOpen() const { return themeToOpen; }
  bool isDoorOpen() const { return doorOpen; }

 private:
  void FitToWindow();
  ZoneScene() = default;
  void CreateHud();
  void CreateZones();
  void CreateSparkles();
  void openDoorOf(int theme);
  void doorOpened(int theme);
  void showSparkleOf(int theme);

  std::unique_ptr<zvhAsset> mainMenuAsset;
  std::unique_ptr<zvhAsset> hudAsset;
  std::unique_ptr<zvhAsset> zoneAsset;
  ZVLabelFont* coinsLabel = nullptr;
  eng::Layer* zoneLayer = nullptr;
  bool ready = false;
  bool doorOpen = false;
  bool leaving = false;
  int openDoor = 0;
  int themeToOpen = 1;
};
