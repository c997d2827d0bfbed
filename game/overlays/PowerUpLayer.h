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
  enum Type { kExtraCut = 2, kPowerCut = 3, kHint = 4 };
  struct Info {
    int type;
    int fromLevel;  // usable and introduced from this level on
    const char* countKey;
    const char* freeKey;
    const char* event;
    const char* title;
    const char* description;
  };
  // Null for any other type number.
  static const Info* info(int type);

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
  void CheckForPowerUpEnabled(int type, bool enabled, int level) override;
  void SetPowerUpEnabled(int type, bool enabled) override;
  void hintLayerSetVisible(bool visible) override;
  void ShowGlow() override;
  void Detach() override;
  bool onTouchBegan(eng::Touch*) override { return true; }

  void HintCallback(eng::Ref* sender);
  void ExtraCutCallback(eng::Ref* sender);
  void PowerCutCallback(eng::Ref* sender);

  HintLayer* getShop() const { return shop; }
  ZVMenuItemSprite* getButton(int type) const;
  ZVLabelFont* getCountLabel(int type) const;
  bool isIntroductionShown(int type) const;

  static bool isLayerEnabled;
  static eng::Sprite* pPowerupGlow;
  static ZVLabelFont* pCoinsForHint;
  static ZVLabelFont* pCoinsForExtraSlice;
  static ZVLabelFont* pCoinsForPowerCut;

 private:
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
  Slot& slot(int type);
  const Slot* slotFor(int type) const;
  void common(int type);
  void openShop();
  // The introduction opens the panel after `delay` seconds, once the level is in play.
  void openForIntroduction(float delay);
  void showCount(int type);
  void grantedUse(int type);
  void UnLoadAsset();

  HelloWorld* gameLayer = nullptr;
  eng::Rect visibleRect;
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
