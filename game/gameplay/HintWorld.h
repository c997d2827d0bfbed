#pragma once

// The hint replay: the level is rebuilt in a second world on a layer of its own and the
// level's stored hint cuts are performed one step after another, each time the pieces of
// the previous step have come to rest. The replay plays on the game's own parts: its world
// is a GameBoard (step, contact rules, joints, removals), its cuts go through the Slicer
// (so it refuses what the game refuses), its belt is the ConveyorBuilder's, and it waits by
// the game's rest rule (BoardRest.h), at most that rule's patience for a board that keeps
// moving. The game board stays hidden and frozen meanwhile; when the last step is done a tap
// hands the untouched game back. A step whose cuts split nothing would leave the replay
// waiting for ever: after the board has rested for two seconds with nothing split, the
// replay ends by itself.

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "gameplay/GameBoard.h"
#include "gameplay/GameLayerParts.h"
#include "geometry/PhysicsConfig.h"

namespace eng {
class Sprite;
class Texture2D;
}  // namespace eng
class PolygonSprite;
class Slicer;
class ZVLabelFont;

class HintWorld : public HintReplay, public b2ContactListener {
 public:
  static constexpr float kStep = 1.0f / 60.0f;
  static constexpr float kRestTimeOut = 2.0f;
  static constexpr int kTagCutRunner = 15;
  // The game layer's side of the hand-back (board, menu and time step); set where the
  // parts are registered.
  inline static std::function<void(HelloWorld*)> hintEnded;

  static HintWorld* create();
  bool init() override;
  ~HintWorld() override;

  void SetGameLayer(HelloWorld* game) { gameLayer = game; }
  void StartHintLayer(int elementCount, Body* bodies, const std::vector<FakeCuts>& cuts) override;
  void StopHintLayer();

  void tick(float dt);
  void update(float dt) override;
  void SingleStep(float dt);
  void onTouchesEnded(const eng::TouchList& touches) override;
  void BeginContact(b2Contact* contact) override;

  // For checks.
  b2World* getWorld() const { return board.world(); }
  int getStep() const { return step; }
  int getCutTotal() const { return cutTotal; }
  bool isFinished() const { return finished; }
  bool isRunning() const { return running; }
  int getRemainingCuts() const { return remainingCuts; }

 private:
  HintWorld();
  void initVariable();
  void initPhysics();
  void AddElementsObstacles();
  void addobstacles(const Body& body, int index);
  void addElements(const Body& body, int index);
  void CreateChainForConveyor();
  void levelTotalArea();
  void measureBoard();
  void ShowLevelData();
  void checkLevelProgress();
  void ExcuteState(const std::vector<FakeCuts>& cuts);
  void UpdateState();
  void DrawFakeLineCallback(const eng::Vec2& s, const eng::Vec2& e);
  void DisableLineCallback();
  void FakeCutCallback(const eng::Vec2& s, const eng::Vec2& e);
  void ApplyFakeCut(const eng::Vec2& s, const eng::Vec2& e);
  void checkAndSliceObjects();
  void SwitchToHintLayer(float);
  void SwitchToGameLayer(float);
  void stretchStrip();

  HelloWorld* gameLayer = nullptr;
  GameBoard board;
  std::unique_ptr<Slicer> slicer;
  eng::Sprite* startMarker = nullptr;
  eng::Sprite* endMarker = nullptr;
  eng::Sprite* strip = nullptr;
  ZVLabelFont* tapLabel = nullptr;
  int elementCount = 0;
  Body* bodies = nullptr;
  double areaOnBoard = 0.0, totalArea = 0.0;
  bool finished = false;
  bool running = false;
  bool cutCounted = false;
  bool splitHappened = false;
  bool waiting = false;
  bool cutsRunning = false;
  bool hasConveyor = false;
  eng::Texture2D* ropeTexture = nullptr;
  float restTime = 0.0f;
  float busyTime = 0.0f;  // seconds the board has moved since the step's cuts ended
  eng::Rect visibleRect;
  eng::Vec2 windowCentre, windowSize;
  int progressValue = 0, cutBudget = 0, remainingCuts = 0;
  int step = 0;
  int cutTotal = 0;
  std::vector<FakeCuts> hintCuts;
  float accumulator = 0.0f;
};
