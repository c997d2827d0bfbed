#pragma once

// The overlay over a won level: the stars fly in with their hit effects, the stars not
// paid before are paid as coins (100 each, once per star and level), the panel says
// whether the level is mastered, the result keys are written and the next level is
// unlocked. Share, level selection, replay and next; next after the last level of a
// theme leads to zone selection, after the first win of level 90 to the main menu with
// the game-complete popup. On the rate-us levels it opens the rate-us popup.
//
// The game layer makes one per level scene, hidden, and calls Show(false) one second
// after a win with the overlay registered as a swallowing touch receiver.

#include <memory>
#include <vector>

#include "bridge/AdListener.h"
#include "bridge/FacebookListener.h"
#include "engine/base/Types.h"
#include "gameplay/GameLayerParts.h"
#include "framework/zvhAsset.h"

class HelloWorld;
class RateUsLayer;
class ZVLabelFont;
class ZVMenu;
class zvhAsset;
class zvhMenuGroup;
namespace eng {
class Scene;
}

class LevelCompleted : public ResultOverlay, public AdListener, public FacebookListener {
 public:
  enum Item { kShare = 0, kLevels = 1, kReplay = 2, kNext = 3 };
  enum Pending { kNone = -1, kPendingNext = 51, kPendingReplay = 52 };

  static LevelCompleted* create();
  bool init() override;
  ~LevelCompleted() override;

  // `asset`: the game layer's result-screen asset; the overlay builds from a copy of its own.
  void CreateLayer(zvhAsset* asset);
  void SetGameLayer(HelloWorld* game) { gameLayer = game; }
  void SetRateUsLayer(RateUsLayer* layer) { rateUsLayer = layer; }

  void Show(bool flag) override;
  bool leaveOnBack() override;
  void onViewResized() override;
  void StartStarAnimation(bool flag);
  void MenuCallback(eng::Ref* sender);
  void UnLoadAsset();

  void OnAdDismiss(bool finished) override;
  void OnFullVideoView(bool) override {}
  void OnFullVideoViewDismiss(bool) override {}
  void fbSessionCallback(int state) override;
  void fbMessageCallback(int code) override;
  void fbPageLikeCallback(int) override {}
  void fbHighScoresCallback(const std::vector<std::map<std::string, std::string>>&) override {}

  bool onTouchBegan(eng::Touch*) override { return true; }

  // Level 90 finishes zone 6; the game is completed when all six zones are.
  static bool CheckForGameCompletion(int level);
  static bool isRateUsLevel(int level);

  // For tests and screenshots.
  int getCompletedLevel() const { return completedLevel; }
  int getStars() const { return stars; }
  int getStarsPaid() const { return starsPaid; }
  int getPendingAction() const { return pendingAction; }
  bool isMasteredShown() const;
  ZVMenu* getMenu() const { return menu; }
  ZVLabelFont* getCoinsLabel() const { return coinsLabel; }

 private:
  LevelCompleted() = default;
  void onStarArrived(eng::Node* star);
  void onCoinsArrived();
  void nextLevelSteps();
  void postShareMessage();
  void leaveOverlay();
  // Next could not go on: the overlay shows again, as it was.
  void stayOnScreen();
  eng::Vec2 coinCounterPosition() const;

  HelloWorld* gameLayer = nullptr;
  RateUsLayer* rateUsLayer = nullptr;
  eng::Vec2 centre;
  std::unique_ptr<zvhAsset> resultAsset;  // a copy of its own (CreateLayer says why)
  zvhMenuGroup* menuGroup = nullptr;
  ZVMenu* menu = nullptr;

  eng::Node* mask = nullptr;
  eng::Node* panel = nullptr;
  eng::Node* twoStarBanner = nullptr;
  eng::Node* oneStarBanner = nullptr;
  eng::Node* threeStarBanner = nullptr;
  eng::Node* coinsPanel = nullptr;
  eng::Node* masteredPanel = nullptr;
  eng::Node* starNodes[3] = {};
  eng::Rect starTargets[3];
  eng::Rect coinsSlot;
  eng::Node* improvementNode = nullptr;
  ZVLabelFont* masteredLabel = nullptr;
  ZVLabelFont* coinsLabel = nullptr;

  int completedLevel = 0;
  int stars = 0;
  int starsPaid = 0;
  long long balanceAfter = 0;
  int starCounter = 1;
  bool coinsLabelStarted = false;
  bool leaving = false;
  bool menuPending = false;
  int pendingAction = kNone;
  eng::Scene* nextScene = nullptr;
};
