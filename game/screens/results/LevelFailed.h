#pragma once

// The overlay over a lost level, in two variants: fell off (a box that must not fall left
// the board) and out of cuts (the budget is spent and the target missed). Both offer level
// selection, retry and skip-the-level for coins; out of cuts also sells one more cut, with
// which the lost level plays on as it was (prices: services/Prices.h).

#include <memory>

#include "bridge/AdListener.h"
#include "engine/base/Types.h"
#include "gameplay/GameLayerParts.h"
#include "framework/zvhAsset.h"

class HelloWorld;
class ZVLabelFont;
class ZVMenu;
class zvhAsset;
class zvhMenuGroup;
namespace eng {
class Menu;
class MenuItem;
}  // namespace eng

class LevelFailed : public ResultOverlay, public AdListener {
 public:
  enum Tag { kTagFellOff = 1, kTagOutOfCuts = 2, kTagExtraCut = 3 };
  enum Pending { kNone = -1, kPendingRetry = 53 };
  // Item numbers of the two menus.
  enum FellOffItem { kFellLevels = 0, kFellRetry = 1, kFellSkip = 2 };
  enum OutOfCutItem { kOutLevels = 0, kOutSkip = 1, kOutRetry = 2 };

  static LevelFailed* create();
  bool init() override;
  ~LevelFailed() override;

  // `asset`: the game layer's result-screen asset (the overlay builds from a copy of its own);
  // `panel` and `coinLabel` are kept for the game layer's hand-over and may be null.
  void CreateLayer(zvhAsset* asset, eng::Node* panel, ZVLabelFont* coinLabel);
  void SetGameLayer(HelloWorld* game) { gameLayer = game; }

  void Show(bool outOfCuts) override;
  bool leaveOnBack() override;
  void onViewResized() override;
  void MenuCallback(eng::Ref* sender);
  void MenuCallbackOutOfCut(eng::Ref* sender);
  void ExtraSlicecallback(eng::Ref* sender);
  void SkeepLevelCallback(eng::Ref* item);
  void nextLevelCallback();
  void UnLoadAsset();

  void OnAdDismiss(bool finished) override;
  void OnFullVideoView(bool viewed) override;
  void OnFullVideoViewDismiss(bool viewed) override;

  bool onTouchBegan(eng::Touch*) override { return true; }

  // For tests and screenshots.
  int getPendingAction() const { return pendingAction; }
  bool isOutOfCutsShown() const;
  bool isFellOffShown() const;
  ZVMenu* getFellOffMenu() const { return fellOffMenu; }
  ZVMenu* getOutOfCutsMenu() const { return outOfCutsMenu; }
  eng::MenuItem* getExtraCutItem() const { return extraCutItem; }
  // True while the skip's coin flies (the skip finishes when it lands).
  bool isSkipping() const { return skipping; }

 private:
  LevelFailed() = default;
  void leaveOverlay();
  void retry();
  void skip(eng::Ref* item, bool outOfCutsVariant);
  // Makes `level` the one in play; false (the level in play unchanged) when it cannot be read.
  bool openLevel(int level);
  void toLevelSelection(bool hide);
  void unlockCurrentLevel();

  HelloWorld* gameLayer = nullptr;
  eng::Vec2 centre;
  std::unique_ptr<zvhAsset> resultAsset;  // a copy of its own (CreateLayer says why)
  zvhMenuGroup* fellOffGroup = nullptr;
  zvhMenuGroup* outOfCutsGroup = nullptr;
  eng::Node* fellOffPanel = nullptr;
  eng::Node* outOfCutsPanel = nullptr;
  eng::Layer* fellOffLayer = nullptr;
  eng::Layer* outOfCutsLayer = nullptr;
  eng::Layer* extraCutLayer = nullptr;
  ZVMenu* fellOffMenu = nullptr;
  ZVMenu* outOfCutsMenu = nullptr;
  eng::MenuItem* extraCutItem = nullptr;
  int pendingAction = kNone;
  bool skipping = false;
};
