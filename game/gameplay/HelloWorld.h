#pragma once

// The game layer: one instance while a level is on screen, inside a scene of its own.
// A facade over the units that do the work: the board (world, step, contact queues,
// removals), the conveyor builder, the slicer, the outcome decision, the tutorial, the
// pause flow and the HUD part. It keeps the per-level state those units share and that
// the overlays and the power-ups work on.

#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "gameplay/BoardRest.h"
#include "gameplay/CutBudget.h"
#include "gameplay/CutMarkers.h"
#include "gameplay/GameBoard.h"
#include "gameplay/GameLayerParts.h"
#include "gameplay/LevelInPlay.h"
#include "gameplay/LevelProgress.h"
#include "gameplay/OutcomeDecision.h"
#include "gameplay/PanelSlide.h"
#include "gameplay/Tutorial.h"
#include "geometry/PhysicsConfig.h"
#include "level/Body.h"
#include "level/FakeCuts.h"
#include "services/ScreenKit.h"

namespace eng {
class Menu;
class Ref;
class Scene;
class Sprite;
class Texture2D;
}  // namespace eng

class LevelReader;
class PolygonSprite;
class Slicer;
class TouchTrailLayer;
class zvhAsset;
struct HelloWorldProbe;

// The zone border and the solid strip; the three colour borders are declared with the
// filled polygons.
extern eng::Sprite* gLineSpriteSolid;

class HelloWorld : public eng::Layer, public b2ContactListener {
 public:
  // Tells the player, in the game's message box over `screen`, that `level` cannot be played.
  static void tellLevelRefused(eng::Node* screen, int level);
  // Child tags and z-orders on the game layer and its board.
  enum Tag {
    kTagHud = 0,
    kTagHudRight = 1,
    kTagBackground = 2,
    kTagBoard = 3,
    kTagPauseMenu = 4,
    kTagPauseOverlay = 5,
    kTagLevelComplete = 6,
    kTagLevelFailed = 7,
    kTagArrowLayer = 9,
    kTagPowerUpPanel = 10,
    kTagConveyorWheelA = 600,
    kTagConveyorWheelB = 700,
    kTagBoltPicture = 800,
    kTagTutorialOverlay = 1000,
    kTagTrailLayer = 2000,
  };
  static constexpr float kFrameStep = pf::LevelInPlay::kFrameStep;
  // A touch whose ends are at most this far apart (board points) is a tap: it cuts nothing.
  static constexpr float kTapDistance = 4.0f;
  static bool isTap(const eng::Vec2& start, const eng::Vec2& end) {
    return start.distance(end) <= kTapDistance;
  }

  // A scene holding the layer for the level in play. Null (with a log line) when the level
  // cannot be read: the caller's scene change is then refused and the player stays
  // where they came from.
  static eng::Scene* scene();
  static HelloWorld* create();
  bool init() override;
  ~HelloWorld() override;

  // --- shared with the other screens ---------------------------------------------------
  // The level in play: what the screens set before the layer is made and what they read of it.
  static pf::LevelInPlay& inPlay();
  static void setLevel(int level) { inPlay().level = level; }
  static int getLevel() { return inPlay().level; }
  static float getTimeStamp() { return inPlay().timeStep; }
  static void setThemeData(int theme) { inPlay().theme = theme; }
  static int getThemeData() { return inPlay().theme; }
  static int GetBackgroungMusicofTheme();

  // --- level flow ------------------------------------------------------------------------
  void RestartGame();
  // Freezes the world (a time step of 0) and lets it go on; the overlays call these.
  void pauseWorld() { inPlay().timeStep = 0.0f; }
  void resumeWorld() { inPlay().timeStep = kFrameStep; }
  bool isWorldPaused() const { return inPlay().timeStep == 0.0f; }
  // Builds the level now in play in place. False, with a log line, when its
  // file cannot be read: the finished level stays as it was and the level in play is put
  // back.
  bool GoToNextLevel();
  // Cancels the current cut gesture (back key, power-ups, result hand-overs).
  void SetEventcallback();

  // --- input, frame and contacts ---------------------------------------------------------
  void onTouchesBegan(const eng::TouchList& touches) override;
  void onTouchesMoved(const eng::TouchList& touches) override;
  void onTouchesEnded(const eng::TouchList& touches) override;
  void onTouchesCancelled(const eng::TouchList& touches) override;
  void keyBackClicked() override;
  void draw() override;
  void update(float dt) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact*) override {}
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onViewResized() override;

  // --- state for the overlays, the power-ups and the simulator ---------------------------
  b2World* getWorld() const { return board.world(); }
  // The level's element records, indexed by element tag (the hint replay rebuilds from them).
  const std::vector<Body>& getBodies() const { return bodies; }
  const std::vector<FakeCuts>& getHintCuts() const { return hintCuts; }
  int getRemainingCuts() const { return cuts.remaining(); }
  void setRemainingCuts(int count) { cuts.setRemaining(count); }
  int getCutBudget() const { return cuts.budget(); }
  int getCutsUsed() const { return cuts.used(); }
  int getTargetPercent() const { return targetPercent; }
  double getTotalArea() const { return totalArea; }
  double getAreaOnBoard() const { return areaOnBoard; }
  pf::outcome::LevelState getLevelState() const { return levelState; }
  bool isLevelWon() const { return levelState == pf::outcome::LevelState::Won; }
  bool isLevelFailed() const {
    return levelState == pf::outcome::LevelState::FailedRiskyFell ||
           levelState == pf::outcome::LevelState::FailedOutOfCuts;
  }
  // The level failed because the cuts ran out (the failed screen then offers one more).
  bool isOutOfCuts() const { return levelState == pf::outcome::LevelState::FailedOutOfCuts; }
  bool isPowerCutArmed() const { return powerCutArmed; }
  void setPowerCutArmed(bool armed);
  bool isHintRunning() const { return hintRunning; }
  void setHintRunning(bool running);
  int getRestartCount() const { return restartCount; }
  const eng::Vec2& getWindowCentre() const { return windowCentre; }
  const eng::Rect& getVisibleRect() const { return visibleRect; }
  // 0 when no tutorial runs, else the pf::TutorialStep.
  int getTutorialStep() const { return static_cast<int>(tutorial.step()); }
  // The parts attached at creation (null when absent).
  eng::Layer* getPauseLayer() const { return pauseLayer; }
  eng::Layer* getArrowLayer() const { return arrowLayer; }
  TouchTrailLayer* getTrailLayer() const { return trailLayer; }
  HudPart* getHud() const { return hud.get(); }
  zvhAsset* getResultScreenAsset() const { return resultScreenAsset.get(); }
  zvhAsset* getHudAsset() const { return hudAsset.get(); }
  // The last win decided on this layer, as stored (level 0 before any).
  const pf::progress::Win& getLastWin() const { return lastWin; }
  // The board layer (hidden while the hint replay runs).
  eng::Node* getBoard() const { return boardLayer; }
  int getElementCount() const { return static_cast<int>(bodies.size()); }
  int getExtraCutCount() const { return extraCutCount; }
  bool isExtraCutLimit() const { return cuts.isExtraCutLimit(); }
  void setExtraCutLimit(bool limit) { cuts.setExtraCutLimit(limit); }
  HintReplay* getHintLayer() const { return hintLayer; }
  InstructionOverlay* getInstructionLayer() const { return instructionLayer; }
  ResultOverlay* getLevelCompleteLayer() const { return levelCompleteLayer; }
  ResultOverlay* getLevelFailedLayer() const { return levelFailedLayer; }
  // The menu that holds the pause and power buttons (null without a HUD).
  eng::Menu* getPauseAndPowerMenu() const;
  eng::Rect getPowerButtonRect() const { return hud ? hud->powerButtonRect() : eng::Rect(); }
  // The HUD's percentage label (the hint replay shows its own progress there).
  void ShowTargetPercentageOnHUD(float percent);
  // The replay's own progress on the HUD's fill copy.
  void ShowHintProgressOnHUD(int replayProgressValue);

  // --- power-ups (the panel calls these once a use is granted) ---------------------------
  void HintAnimCallbackSlices(eng::Ref* sender);
  void ExtraSliceAnimCallbackSlices(eng::Ref* sender);
  void PowerCUtAnimCallbackSlices(eng::Ref* sender);
  // The panel's slide-out or slide-back has finished.
  void SetPowerUpLayerOpenAnim(bool finished);
  void SetPowerUpLayerCloseAnim(bool finished);
  // The failed screen sold one more cut.
  void resumeLevelWithExtraSlice();
  // Re-enables the panel's buttons whose free use is spent.
  void CheckForPowerUP();
  void CheckForAddingPowerUP();
  // The hint replay has ended: the game comes back as it was.
  void StartGameLayer();
  // The HUD's power button: opens a closed panel, closes an open one.
  void PowerUpcallback(eng::Ref* sender);
  // The HUD's pause button: the back-key routine.
  void PauseCallback(eng::Ref* sender);
  // The app went to the background.
  void pauseForBackground();
  bool isPanelOpen() const { return !panel.isClosed(); }
  pf::PanelState getPanelState() const { return panel.state(); }

 protected:
  HelloWorld();

 private:
  friend struct HelloWorldProbe;

  // Level set-up, in the order the level is built.
  void initVariable();
  void initPhysics();
  // False (with a log line) when the level file cannot be read.
  bool loadLevelData();
  // The level's reader, or null (with one log line) when its file cannot be read or one of its
  // pieces cannot be built: such a level is never opened, so it cannot be won without play.
  static std::unique_ptr<LevelReader> readPlayableLevel(int level);
  void AddElementsObstacles();
  void addobstacles(const Body& body, bool create);
  void addElements(const Body& body, bool create, int index);
  void addBoltPictures(const Body& body);
  void CreateChainForConveyor();
  void ClearAllBodies();
  void UnLoadLevel();
  void unloadAllSceneData();
  void LoadLevelDataAsPerTheme(eng::Node* layer);
  void CreateGameLayer();
  void UnLoadAsset();

  // HUD, overlays and introductions (built in creation order).
  void LoadAsset();
  void CreateHUDLayer();
  void StartHintDisplay();
  void hideHintLoading(float dt);
  void CheckForTheExtraSlicetobeAdded();
  void CreatePauseLayer();
  void CreateLevelCompleteLayer();
  void CreateLevelFailedLayer();
  void CreateAdScreenLayer();
  void CreateRateUsLayer();
  void CreateArrowLayer();
  void createPowerUpLayer();
  void createInstructionLayer();
  void CreateHintLayer();
  void createFirstLevelInstructionLayer();
  void LevelFirstTutorialLayer(float dt);
  void ShowArrowAnimation(const eng::Rect& rect, int property);
  void showExtraBodyForIntroduction(const eng::Rect& rect, int property);
  void addThemeBackground(eng::Node* layer);
  void showTutorialLastStage();
  void unloadHudAssets();

 public:
  // Starts decoding the game layer's background pictures (see TextureCache::prefetch).
  static void PrefetchAssets();

 private:
  void applyTutorialAction(pf::TutorialAction action);

  // Slicing (the slicer and the board do the work).
  void castCut(const eng::Vec2& a, const eng::Vec2& b);
  void ResetAllCutPoints();
  void checkAndSliceObjects();
  void splitPolygonSprite(PolygonSprite* sprite);
  void clearSlices();
  void countCut();
  void particleGenration(const eng::Vec2& point, bool power);

  // Gesture markers.
  void hideCutMarkers();
  void showCutMarkers();
  void placeCutMarkers();
  void dismissIntroducedBody();
  void dismissPanelAndInstructions();

  // Progress and outcome.
  void levelTotalArea();
  void calculatePercentage();
  // calculatePercentage in parts, so that the board's step can do its walk: start, one body, finish.
  void startMeasuringBoard();
  void measureBody(b2Body* body, PolygonSprite* sprite);
  void finishMeasuringBoard();
  void FillProgressBar(float areaOnBoard);
  void ShowLevelData();
  void checkLevelProgress();
  // Fills outcomeSnapshot and outcomeSprites (one sprite per snapshot body).
  void snapshotBoard();
  void storeLevelDataToRMS(int level, int remainingCuts);
  void decideWin();
  void decideFailure(bool outOfCutsFailure);
  void refreshCoinsLabel();
  void replaceSCeneWithLevelComplete(float dt);
  void replaceSCeneWithLevelFailed(float dt);

  // Overlays show over the game as swallowing touch receivers at this priority.
  static constexpr int kOverlayTouchPriority = kit::kScreenPriority;
  void showOverlay(eng::Layer* overlay);
  void hideOverlay(eng::Layer* overlay);

  GameBoard board;
  std::unique_ptr<Slicer> slicer;
  std::unique_ptr<HudPart> hud;
  pf::Tutorial tutorial;
  std::unique_ptr<LevelReader> levelReader;
  std::vector<Body> bodies;
  std::vector<FakeCuts> hintCuts;
  // Reused every frame, so that deciding the outcome allocates nothing.
  pf::outcome::BoardSnapshot outcomeSnapshot;
  std::vector<PolygonSprite*> outcomeSprites;
  // calculatePercentage() recorded the bodies of this frame for the snapshot (one walk, not two).
  bool outcomeBodiesRecorded = false;
  size_t measuredBodies = 0;
  bool measuredBelow = false;

  // Per-level state.
  pf::CutBudget cuts;
  int extraCutCount = 0;
  int targetPercent = 0;
  int progressValue = 0;
  int restartCount = 0;
  double areaOnBoard = 0.0;
  double totalArea = 0.0;
  bool hasConveyor = false;
  pf::outcome::LevelState levelState = pf::outcome::LevelState::Playing;
  pf::progress::Win lastWin;
  bool introBodyPending = false;
  bool boardSettled = false;
  // How long the board has kept moving since the budget was spent.
  pf::rest::Patience restPatience;
  bool powerCutArmed = false;
  bool hintRunning = false;
  pf::PanelSlide panel;
  bool extraCutsPending = false;
  // The level the board holds (the level in play may already name the next one).
  int loadedLevel = 0;
  // Element index being built, for log lines about refused outlines.
  int buildingElement = -1;
  bool missingTotalAreaLogged = false;

  // Swipe, in board points.
  eng::Vec2 swipeStart, swipeEnd;
  // The current swipe has travelled more than the slice sound's distance (the sound has played).
  bool sliceSoundPlayed = false;
  float touchScaleX = 1.0f, touchScaleY = 1.0f;

  // Window geometry.
  eng::Rect visibleRect, introBodyRect, arrowRect;
  std::unique_ptr<eng::Rect> firstLevelRect;
  eng::Vec2 windowSize, windowCentre;

  // Nodes (owned by the scene graph).
  eng::Node* boardLayer = nullptr;
  eng::Node* backgroundLayer = nullptr;
  TouchTrailLayer* trailLayer = nullptr;
  CutMarkers markers;
  eng::Layer* pauseLayer = nullptr;
  ResultOverlay* levelCompleteLayer = nullptr;
  ResultOverlay* levelFailedLayer = nullptr;
  InstructionOverlay* instructionLayer = nullptr;
  HintReplay* hintLayer = nullptr;
  eng::Layer* videoLayer = nullptr;
  eng::Layer* rateUsLayer = nullptr;
  eng::Layer* arrowLayer = nullptr;

  // Assets.
  eng::Texture2D* ropeTexture = nullptr;
  std::unique_ptr<zvhAsset> resultScreenAsset;
  std::unique_ptr<zvhAsset> hudAsset;
  std::unique_ptr<zvhAsset> zoneBackgroundAsset;
};
