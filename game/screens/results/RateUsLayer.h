#pragma once

// The popup that asks the player to rate the game: rate now, later, never. One per
// level scene, hidden; the level-complete screen opens it after a win on the rate-us
// levels while "IsShowRateMe" is 1. "Rate Us" and "Never" write 2, so it never comes
// back; "Later" leaves it for the next rate-us level.

#include <memory>

#include "engine/scene/Layer.h"
#include "gameplay/GameLayerParts.h"
#include "framework/zvhAsset.h"
#include "services/ScreenKit.h"

class ZVMenu;
class zvhAsset;
class zvhMenuGroup;

class RateUsLayer : public eng::LayerColor, public TakesBackKey {
 public:
  void onViewResized() override;
  enum Item { kRate = 0, kLater = 1, kNever = 2 };
  static constexpr int kTouchPriority = kit::kRateUsPriority;
  static constexpr int kMenuPriority = kit::kRateUsMenuPriority;

  static RateUsLayer* create();
  bool init() override;
  ~RateUsLayer() override;

  // `panel`: the popup panel node (autoreleased; null: the economy asset's own panel).
  void CreateRateUsPopup(eng::Node* panel);
  // Shows the popup over the level-complete screen.
  void Open();
  void RateUsMenuCallback(eng::Ref* sender);

  bool onTouchBegan(eng::Touch*) override { return true; }
  // Without its menu file the popup has no answer to tap: back closes it as "Later" would.
  bool leaveOnBack() override;
  ZVMenu* getMenu() const { return menu; }
  eng::Node* getPanel() const { return popupPanel; }

 private:
  RateUsLayer() = default;
  void close();

  eng::Vec2 centre;
  zvhMenuGroup* menuGroup = nullptr;
  std::unique_ptr<zvhAsset> economyAsset;
  ZVMenu* menu = nullptr;
  eng::Node* body = nullptr;  // the popup, shrunk to a narrow window
  eng::Node* popupPanel = nullptr;
};
