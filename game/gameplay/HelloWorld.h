#pragma once

// The game layer: one instance while a level is on screen, inside a scene of its own.
// It owns the Box2D world built from the level file, the swipe input and cutting, the
// per-frame update with the win and loss decisions, and all per-level state that the
// HUD, the overlays and the power-ups work on.

#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "gameplay/GameLayerParts.h"
#include "geometry/PhysicsConfig.h"
#include "level/Body.h"

namespace eng {
class Menu;
class Scene;
class Sprite;
class Texture2D;
}  // namespace eng

class FakeCuts;
class LevelReader;
class PolygonSprite;
class RaycastCallback;
class TouchTrailLayer;
class ZVLabelFont;
class zvhAsset;

// The zone border and the solid strip; the three colour borders are declared with the
// filled polygons.
extern eng::Sprite* gLineSpriteSolid;
// The current swipe has travelled more than 100 points (the slice sound has played).
extern bool IsSlicedOn;

class HelloWorld : public eng::Layer, public b2ContactListener {
 public:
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
  static constexpr int kMaxCutIcons = 6;
  static constexpr float kPointsPerMeter = 32.0f;
  static constexpr float kRadiansToDegrees = 57.29578f;
  static constexpr float kFrameStep = 1.0f / 60.0f;

  // A scene holding the layer for `currentLevel`. Null (with a log line) when the level
  // cannot be read: the caller's scene change is then refused and the player stays
  // where they came from.
  static eng::Scene* scene();
  static HelloWorld* create();
  bool init() override;
  ~HelloWorld() override;

  // --- shared with the other screens ---------------------------------------------------
  static int currentLevel;
  static int remainSlice;
  static bool ISShowInstruction;
  static PowerUpPanel* pPowerUplayer;
  // The pause overlay's music switch: copied from the settings when the game pauses,
  // toggled by the overlay, applied on resume.
  static bool isMusicEnable;
  static void setLevel(int level) { currentLevel = level; }
  static int getLevel() { return currentLevel; }
  static void setTimeStamp(float step) { timeStep = step; }
  static float getTimeStamp() { return timeStep; }
  static void setThemeData(int theme) { themeCode = theme; }
  static int getThemeData() { return themeCode; }
  static int GetBackgroungMusicofTheme();

  // --- level set-up ----------------------------------------------------------------------
  void initVariable();
  void initPhysics();
  // False (with a log line) when the level file cannot be read.
  bool loadLevelData();
  void AddElementsObstacles();
  void addobstacles(const Body& body, bool create);
  void addElements(const Body& body, bool create, int index);
  void addBoltPictures(const Body& body);
  void CreateChainForConveyor();
  void ClearAllBodies();
  void UnLoadLevel();
  void unloadAllSceneData();
  void RestartGame();
  // Builds the level now in `currentLevel` in place. False, with a log line, when its
  // file cannot be read: the finished level stays as it was and `currentLevel` is put
  // back.
  bool GoToNextLevel();
  void LoadLevelDataAsPerTheme(eng::Node* layer);
  void CreateGameLayer();
  void UnLoadAsset();

  // --- HUD, overlays and tutorials (built in creation order) -----------------------------
  void LoadAsset();
  void CreateHUDLayer();
  void CreateHUDRightLayer();
  void CreatePauseLayer();
  void CreateLevelCompleteLayer();
  void CreateLevelFailedLayer();
  void CreatePauseandPowerMenuLayer();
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
  void CheckForAddingPowerUP();
  // The HUD's share of the level build: the zone background picture, the tutorial's
  // last stage, and the release of the HUD assets.
  void addThemeBackground(eng::Node* layer);
  void showTutorialLastStage();
  void unloadHudAssets();

  // --- slicing ---------------------------------------------------------------------------
  void checkAndSliceObjects();
  void splitPolygonSprite(PolygonSprite* sprite);
  std::vector<b2Vec2> arrangeVertices(std::vector<b2Vec2>& points);
  bool areVerticesAcceptable(const std::vector<b2Vec2>& points);
  b2Body* createBodyWithPosition(b2Vec2 position, float angle, const b2Vec2* vertices, int count,
                                 float density, float friction, float restitution);
  void clearSlices();
  void ResetAllCutPoints();
  void particleGenration(const eng::Vec2& point, bool power);
  // Casts the cut from a to b (points) forward and backward.
  void castCut(const eng::Vec2& a, const eng::Vec2& b);

  // --- input -----------------------------------------------------------------------------
  void onTouchesBegan(const eng::TouchList& touches) override;
  void onTouchesMoved(const eng::TouchList& touches) override;
  void onTouchesEnded(const eng::TouchList& touches) override;
  void onTouchesCancelled(const eng::TouchList& touches) override;
  void keyBackClicked() override;
  void draw() override;
  // Cancels the current cut gesture (back key, power-ups, result hand-overs).
  void SetEventcallback();

  // --- progress and outcome --------------------------------------------------------------
  void update(float dt) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact*) override {}
  void levelTotalArea();
  void calculatePercentage();
  void ShowTargetPercentageOnHUD(float percent);
  void FillProgressBar(float areaOnBoard);
  void ShowLevelData();
  void checkLevelProgress();
  void replaceSCeneWithLevelComplete(float dt);
  void replaceSCeneWithLevelFailed(float dt);
  void storeLevelDataToRMS(int level, int remainingCuts);

  void onEnter() override;
  void onEnterTransitionDidFinish() override;

  // --- state for the HUD, the overlays, the power-ups, the simulator and tests -----------
  b2World* getWorld() const { return world; }
  eng::Node* getBoard() const { return board; }
  const Body* getBodies() const { return bodies.data(); }
  int getElementCount() const { return elementCount; }
  const std::vector<FakeCuts*>& getHintCuts() const { return hintCuts; }
  int getRemainingCuts() const { return remainingCuts; }
  void setRemainingCuts(int cuts) { remainingCuts = cuts; }
  int getCutBudget() const { return cutBudget; }
  int getCutsUsed() const { return cutsUsed; }
  int getTargetPercent() const { return targetPercent; }
  int getProgressValue() const { return progressValue; }
  double getTotalArea() const { return totalArea; }
  double getAreaOnBoard() const { return areaOnBoard; }
  bool isLevelWon() const { return levelWon; }
  bool isLevelFailed() const { return levelFailed; }
  bool isOutOfCuts() const { return outOfCuts; }
  bool isBoardSettled() const { return boardSettled; }
  void setBoardSettled(bool settled) { boardSettled = settled; }
  void setLevelFailed(bool failed) { levelFailed = failed; }
  bool hasConveyor() const { return hasConveyorFlag; }
  bool isPowerCutArmed() const { return powerCutArmed; }
  void setPowerCutArmed(bool armed) { powerCutArmed = armed; }
  bool isHintRunning() const { return hintRunning; }
  void setHintRunning(bool running) { hintRunning = running; }
  bool isBonusCutTaken() const { return bonusCutTaken; }
  int getRestartCount() const { return restartCount; }
  int getExtraCutCount() const { return extraCutCount; }
  bool isCutMade() const { return cutMade; }
  void setCutMade(bool made) { cutMade = made; }
  bool isExtraCutLimit() const { return extraCutLimit; }
  void setExtraCutLimit(bool limit) { extraCutLimit = limit; }
  eng::Vec2 getSwipeStart() const { return swipeStart; }
  eng::Vec2 getSwipeEnd() const { return swipeEnd; }
  const eng::Vec2& getWindowCentre() const { return windowCentre; }
  const eng::Rect& getVisibleRect() const { return visibleRect; }
  int getTutorialStep() const;
  // The queues a contact fills for the next update; for checks.
  size_t pendingWelds() const { return weldA.size(); }
  size_t pendingPins() const { return pinA.size(); }
  size_t pendingRemovals() const { return removalList.size(); }

  // The parts attached at creation (null when absent).
  ResultOverlay* getLevelCompleteLayer() const { return levelCompleteLayer; }
  ResultOverlay* getLevelFailedLayer() const { return levelFailedLayer; }
  eng::Layer* getPauseLayer() const { return pauseLayer; }
  InstructionOverlay* getInstructionLayer() const { return instructionLayer; }
  HintReplay* getHintLayer() const { return hintLayer; }
  eng::Layer* getRateUsLayer() const { return rateUsLayer; }
  eng::Layer* getArrowLayer() const { return arrowLayer; }
  TouchTrailLayer* getTrailLayer() const { return trailLayer; }
  zvhAsset* getResultScreenAsset() const { return resultScreenAsset; }
  zvhAsset* getHudAsset() const { return hudAsset; }
  ZVLabelFont* getCoinsLabel() const { return coinsLabel; }
  eng::Menu* getPauseAndPowerMenu() const { return pauseAndPowerMenu; }
  const eng::Rect& getPowerButtonRect() const { return powerButtonRect; }

  // The time step is shared with the hint replay and the overlays.
  static float timeStep;
  static int themeCode;

 protected:
  HelloWorld();

  void queueRemoval(PolygonSprite* sprite);
  // A body is about to be destroyed: drop it from the joint queues.
  void forgetQueuedBody(b2Body* body);
  void destroySpriteBody(PolygonSprite* sprite);
  void hideCutMarkers();
  void showCutMarkers();
  void placeCutMarkers();
  void dismissIntroducedBody();
  void dismissPanelAndInstructions();
  void showCutIcon(int index, bool visible);
  void refreshCoinsLabel();
  void decideWin();
  void decideFailure(bool outOfCutsFailure);
  // Overlays show over the game as swallowing touch receivers at this priority.
  static constexpr int kOverlayTouchPriority = -128;
  void showOverlay(eng::Layer* overlay);
  void hideOverlay(eng::Layer* overlay);
  bool isBelowBoard(const b2Body* body) const;

  // Parts and overlays.
  HintReplay* hintLayer = nullptr;
  std::unique_ptr<RaycastCallback> raycastCallback;
  std::vector<b2Body*> weldA, weldB;
  std::vector<b2Body*> pinA, pinB;
  std::vector<PolygonSprite*> removalList;
  std::vector<PolygonSprite*> deferredRemovalList;
  int extraCutCount = 0;
  bool cutCounted = false;
  bool hasConveyorFlag = false;
  bool levelWon = false;
  bool levelFailed = false;
  bool outOfCuts = false;
  bool introBodyPending = false;
  bool tutorialStep1 = false, tutorialStep2 = false, tutorialStep3 = false;
  bool boardSettled = false;
  bool cutMade = false;
  bool extraCutLimit = false;
  bool extraCutsPending = false;
  bool panelOpen = false;
  bool panelClosed = true;

  b2World* world = nullptr;
  std::vector<Body> bodies;
  eng::Vec2 swipeStart, swipeEnd;
  double areaOnBoard = 0.0;
  double totalArea = 0.0;
  PolygonSprite* introducedBody = nullptr;
  int targetPercent = 0;
  int progressValue = 0;
  int cutBudget = 0;
  int cutsUsed = 0;
  int restartCount = 0;
  float touchScaleX = 1.0f, touchScaleY = 1.0f;

  eng::Sprite* cutStartMarker = nullptr;
  eng::Sprite* cutEndMarker = nullptr;
  eng::Sprite* cutStrip = nullptr;
  eng::Sprite* powerStartMarker = nullptr;
  eng::Sprite* powerEndMarker = nullptr;
  eng::Sprite* powerStrip = nullptr;

  // HUD (built by the HUD's creation steps; any of them may be missing).
  eng::Node* hudLayer = nullptr;
  eng::Node* hudRightLayer = nullptr;
  eng::Node* cutIconsEmpty[kMaxCutIcons] = {};
  eng::Node* cutIconsFilled[kMaxCutIcons] = {};
  eng::Node* progressBar = nullptr;
  eng::Node* progressFill = nullptr;
  eng::Node* fillClone = nullptr;
  eng::Node* targetMarker = nullptr;
  eng::Rect iconRowRect, progressBarRect, visibleRect, introBodyRect, arrowRect, hudPanelRect,
      powerButtonRect;
  std::unique_ptr<eng::Rect> firstLevelRect;
  eng::Vec2 windowSize, windowCentre, topLeft, topRight;
  ZVLabelFont* coinsLabel = nullptr;
  ZVLabelFont* percentageLabel = nullptr;
  int elementCount = 0;

  eng::Layer* pauseLayer = nullptr;
  ResultOverlay* levelCompleteLayer = nullptr;
  ResultOverlay* levelFailedLayer = nullptr;
  InstructionOverlay* instructionLayer = nullptr;
  eng::Layer* videoLayer = nullptr;
  eng::Layer* rateUsLayer = nullptr;
  eng::Layer* arrowLayer = nullptr;
  eng::Node* loadingLabel = nullptr;
  std::unique_ptr<LevelReader> levelReader;
  std::vector<FakeCuts*> hintCuts;
  int remainingCuts = 0;
  int barWidth = 0;
  int fillWidth = 0;
  eng::Menu* pauseAndPowerMenu = nullptr;
  bool powerCutArmed = false;
  bool hintRunning = false;
  bool bonusCutTaken = false;

  eng::Node* board = nullptr;
  eng::Node* backgroundLayer = nullptr;
  TouchTrailLayer* trailLayer = nullptr;
  eng::Texture2D* ropeTexture = nullptr;
  zvhAsset* hudAsset = nullptr;
  zvhAsset* resultScreenAsset = nullptr;
  zvhAsset* zoneBackgroundAsset = nullptr;
  int shownCoins = -1;
  int shownPercent = -1;
  // The level the board holds (currentLevel may already name the next one).
  int loadedLevel = 0;
  // Element index being built, for log lines about refused outlines.
  int buildingElement = -1;
  bool missingTotalAreaLogged = false;
};
