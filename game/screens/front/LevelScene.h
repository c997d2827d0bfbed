#pragma once

// Level selection: the 30 levels of one theme on two boards of 15, each a box with its
// number and best stars, a lock on the levels not yet unlocked and a lock panel over a
// board whose zone the player has not reached. Tapping an unlocked level starts it; the
// back button returns to zone selection.

#include <memory>

#include "engine/scene/Layer.h"
#include "framework/zvhAsset.h"

namespace eng {
class Scene;
}
class ZVLabelFont;
class zvhAsset;

class LevelScene : public eng::Layer {
 public:
  static constexpr int kSlots = 30;
  // Of a theme's six pictures (board 1, board 2, ribbon 1, ribbon 2, sign, reserved).
  static constexpr int kFirstRibbon = 2;
  enum Tag { kHudLayer = 0, kLevelLayer = 1, kLockLayer = 2, kNumberTag = 500 };
  // Board asset frames.
  enum Frame {
    kBoardBackground = 0,
    kLockPicture = 4,
    kTopLockPanel = 24,
    kBottomLockPanel = 25,
    kStarsOne = 26,
    kStarsTwo = 27,
    kStarsThree = 28,
    kStarsNone = 29,
    kFirstButton = 33,
    kFirstHighlight = 64,
  };

  static eng::Scene* scene();
  static LevelScene* create();
  bool init() override;
  ~LevelScene() override;

  // The theme shown (100, 200, 300); the second argument is not used.
  static void setThemeData(int themeCode, int unused = 0);
  static int getThemeData() { return currentTheme; }
  static bool IsLevelUnlocked(int level);
  static int maxPlayedLevel;
  // Global level number of slot n (0..29) of the theme shown.
  static int getLevelNumberOfCurrentTheme(int slot);
  // The stars frame for a best-star count.
  static int starsFrameFor(int stars);

  void onEnterTransitionDidFinish() override;
  void keyBackClicked() override;
  void update(float dt) override;
  bool onTouchBegan(eng::Touch* touch) override;
  void onTouchMoved(eng::Touch* touch) override;
  void onTouchEnded(eng::Touch* touch) override;
  void onViewResized() override;
  void BackCallback();

  // Null outside 0..29.
  eng::Node* getButton(int slot) const;
  eng::Node* getHighlight(int slot) const;
  eng::Node* getLock(int slot) const;
  eng::Node* getStars(int slot) const;
  int getStarsShown(int slot) const;
  bool isTopPanelShown() const;
  bool isBottomPanelShown() const;
  // The ribbon naming the theme's first (0) or second (1) zone, and a lock veil (0 top, 1 bottom).
  eng::Node* getRibbon(int zone) const { return zone == 0 || zone == 1 ? ribbons[zone] : nullptr; }
  eng::Node* getLockPanel(int board) const {
    return board == 0 ? topPanel : board == 1 ? bottomPanel : nullptr;
  }

 private:
  void FitToWindow();
  LevelScene() = default;
  void CreateLockLayer();
  void CreateLevelLayer();
  void CreateHud();
  int slotAt(const eng::Vec2& point) const;
  void clearPressed();
  void startLevel(int slot);

  static int currentTheme;
  std::unique_ptr<zvhAsset> mainMenuAsset;
  std::unique_ptr<zvhAsset> hudAsset;
  std::unique_ptr<zvhAsset> boardAsset;
  ZVLabelFont* coinsLabel = nullptr;
  eng::Layer* levelLayer = nullptr;
  eng::Layer* lockLayer = nullptr;
  eng::Layer* ribbonLayer = nullptr;
  eng::Node* topPanel = nullptr;
  eng::Node* bottomPanel = nullptr;
  eng::Node* ribbons[2] = {};
  eng::Node* buttons[kSlots] = {};
  eng::Node* highlights[kSlots] = {};
  eng::Node* locks[kSlots] = {};
  eng::Node* stars[kSlots] = {};
  int starsShown[kSlots] = {};
  bool leaving = false;
};
