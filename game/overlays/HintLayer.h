#pragma once

// The power-up shop: packs of 5 uses of Power Cut, Extra Slice and Hint for coins. A
// child of the power-up panel, hidden until the panel opens it.

#include <memory>

#include "engine/scene/Layer.h"
#include "framework/zvhAsset.h"

class HelloWorld;
class PowerUpLayer;
class ZVLabelFont;
class ZVMenu;
class zvhAsset;
class zvhMenuGroup;

class HintLayer : public eng::LayerColor {
 public:
  enum Item { kPowerCutPack = 0, kExtraSlicePack = 1, kHintPack = 2, kClose = 3 };
  struct Pack {
    int item;
    int price;
    int fromLevel;
    const char* countKey;
    float priceX, priceY;  // share of the window
  };
  static constexpr int kPackSize = 5;
  // Null for the close item or any other number.
  static const Pack* pack(int item);

  static HintLayer* create();
  bool init() override;
  ~HintLayer() override;

  void setGameLayer(PowerUpLayer* panel) { powerUpLayer = panel; }
  void SetHelloworldLayer(HelloWorld* game) { gameLayer = game; }
  bool onTouchBegan(eng::Touch*) override { return true; }

  void hintLayerMenuCallback(eng::Ref* sender);
  void closeMenuCallback();
  // Buys the pack of menu item `item` (what pressing it does).
  void buy(int item);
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
  void arrive(int item);

  eng::Size window;
  std::unique_ptr<zvhAsset> economyAsset;
  zvhMenuGroup* menuGroup = nullptr;
  eng::Node* panel = nullptr;
  ZVMenu* menu = nullptr;
  PowerUpLayer* powerUpLayer = nullptr;
  HelloWorld* gameLayer = nullptr;
  ZVLabelFont* flying = nullptr;
};
