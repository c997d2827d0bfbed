#pragma once

// The power-up shop: a pack of uses of each power-up for coins (names, prices, pack sizes and
// levels from the power-up table). A child of the power-up panel, hidden until the panel opens it.

#include <memory>

#include "engine/scene/Layer.h"
#include "framework/zvhAsset.h"
#include "services/PowerUps.h"

class HelloWorld;
class PowerUpLayer;
class ZVLabelFont;
class ZVMenu;
class zvhAsset;
class zvhMenuGroup;

class HintLayer : public eng::LayerColor {
 public:
  // The panel shrinks again to the new visible width.
  void onViewResized() override;
  // The menu's items 0..2 sell the packs (`pf::PowerUpInfo::shopItem`); this one closes.
  static constexpr int kClose = 3;

  static HintLayer* create();
  bool init() override;
  ~HintLayer() override;

  void setGameLayer(PowerUpLayer* panel) { powerUpLayer = panel; }
  void SetHelloworldLayer(HelloWorld* game) { gameLayer = game; }
  bool onTouchBegan(eng::Touch*) override { return true; }

  void hintLayerMenuCallback(eng::Ref* sender);
  void closeMenuCallback();
  // Buys the pack of a power-up (what pressing its card does).
  void buy(pf::PowerUp type);
  // White for the packs available at the current level, grey for the others.
  void colourLabels(int level);
  bool isPurchaseInFlight() const { return flying != nullptr; }

  // name, multiplier and price labels of the three packs (class-wide, as the panel
  // recolours them).
  static ZVLabelFont* labels[3][3];
  ZVMenu* getMenu() const { return menu; }

 private:
  HintLayer() = default;
  void loadHintLayerAsset();
  void createHintLayer();
  void arrive(pf::PowerUp type);

  eng::Size window;
  std::unique_ptr<zvhAsset> economyAsset;
  zvhMenuGroup* menuGroup = nullptr;
  eng::Node* panel = nullptr;
  eng::Node* body = nullptr;  // the panel and all on it; shrunk to a narrow window
  ZVMenu* menu = nullptr;
  PowerUpLayer* powerUpLayer = nullptr;
  HelloWorld* gameLayer = nullptr;
  ZVLabelFont* flying = nullptr;
};
