#pragma once

// The panel of the three power-up buttons (Hint, Extra Cut, Power Cut) that slides out
// of the HUD's power button. A press spends one stored use and starts the power-up, or
// opens the shop (HintLayer) when no use is left or the power-up is not yet available.
// It also runs each power-up's one-time introduction: the glowing HUD button, a tooltip
// bubble and a swinging pointer.

#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "gameplay/GameLayerParts.h"
#include "framework/zvhAsset.h"

namespace eng {
class Menu;
class Sprite;
}  // namespace eng
class HintLayer;
class ZVLabelFont;
class ZVMenuItemSprite;
class zvhAsset;

class PowerUpLayer : public PowerUpPanel {
 public:
  static PowerUpLayer* create();
  bool init() override;
  ~PowerUpLayer() override;

  void SetGameLayer(HelloWorld* game);
  // The HUD asset supplies the button frames; null makes the panel load its own copy.
  void SetAssets(zvhAsset* hudAsset);
  // Builds the panel for the HUD power button rectangle R (game-layer points).
  void CreateLayer(const eng::Rect& buttonRect);

  void Show() override;
  void Hide() override;
  void setvisibilityfalse() override;
  void CheckForPowerUpEnabled(pf::PowerUp type, bool enabled, int level) override;
  void SetPowerUpEnabled(pf::PowerUp type, bool enabled) override;
  void hintLayerSetVisible(bool visible) override;
  void ShowGlow() override;
  void Detach() override;
  bool onTouchBegan(eng::Touch*) override { return true; }
  // The buttons keep to the visible bottom-left corner, the bubbles to the visible bottom.
  void onViewResized() override;

  void HintCallback(eng::Ref* sender);
  void ExtraCutCallback(eng::Ref* sender);
  void PowerCutCallback(eng::Ref* sender);

  HintLayer* getShop() const { return shop; }
  ZVMenuItemSprite* getButton(pf::PowerUp type) const;
  ZVLabelFont* getCountLabel(pf::PowerUp type) const;
  // The bubble that explains a power-up (the hint's, or the one the other two share).
  eng::Node* getBubble(pf::PowerUp type) const;
  bool isIntroductionShown(pf::PowerUp type) const;
  // The count label of a power-up's button, refreshed from the store.
  void showCount(pf::PowerUp type);

  static bool isLayerEnabled;
  static eng::Sprite* pPowerupGlow;

 private:
  void fitBubbles(const eng::Rect& visible);
  PowerUpLayer() = default;
  struct Slot {
    ZVMenuItemSprite* button = nullptr;
    ZVLabelFont* count = nullptr;
    eng::Node* pointer = nullptr;
    eng::Node* bubble = nullptr;  // shared by Extra Cut and Power Cut
    ZVLabelFont* title = nullptr;
    ZVLabelFont* description = nullptr;
    float offset = 0.0f;  // above base y
  };
  Slot& slot(pf::PowerUp type);
  const Slot& slot(pf::PowerUp type) const;
  void common(pf::PowerUp type);
  void openShop();
  // The introduction opens the panel after `delay` seconds, once the level is in play.
  void openForIntroduction(float delay);
  bool canUse(pf::PowerUp type) const;
  void grantedUse(pf::PowerUp type);
  void UnLoadAsset();

  HelloWorld* gameLayer = nullptr;
  eng::Rect visibleRect;         // as laid out
  eng::Rect buttonRect;          // the HUD's power button, from the visible bottom-left corner
  eng::Node* bubbles = nullptr;  // the bubbles, their texts and pointers
  eng::Vec2 centre;
  zvhAsset* hudAsset = nullptr;  // the game layer's, or ownHudAsset
  std::unique_ptr<zvhAsset> ownHudAsset;
  std::unique_ptr<zvhAsset> tooltipAsset;
  HintLayer* shop = nullptr;
  eng::Menu* menu = nullptr;
  eng::Node* upperBubble = nullptr;
  eng::Node* hintBubble = nullptr;
  Slot hint, extraCut, powerCut;
  float hiddenX = 0.0f, shownX = 0.0f, baseY = 0.0f;
};
