#pragma once

// The director owns the frame loop and everything shared by all nodes: scheduler, action manager,
// touch and back-key dispatchers, the running scene, and the mapping from window pixels to the
// 640 x 960 design resolution.
//
// One frame (step):
//   1. a scene set by runWithScene/replaceScene since the last frame becomes the running scene
//      (the old one exits and is cleaned up; the new one enters and, without a transition, also
//      gets onEnterTransitionDidFinish);
//   2. actions, then per-frame updates, then timers;
//   3. the running scene is visited (drawn);
//   4. the autorelease pool drains.
// Input arrives between frames through handleTouches* and handleKeyBack.
//
// Design resolution, no-border policy: the design area is scaled uniformly to cover the window
// and centred; what overflows is cropped. getWinSize() is the design size; getVisibleSize() and
// getVisibleOrigin() give the part of the design area that is on screen. A window wider than
// 3:4 (a landscape monitor, a square window) is not cropped: the whole design area is shown at
// the window's height in a centred viewport, the host fills the sides (setSideFill), and
// touches that begin there go nowhere. When a new frame size changes the visible part, every node
// of the running scene hears it (Node::onViewResized) at the start of the next frame, so layouts
// pinned to the visible edges follow the window.

#include <chrono>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Types.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/math/Mat4.h"

namespace eng {

class Node;
class Scene;

enum class ResolutionPolicy { NoBorder };

// One finger as the platform reports it: window pixels, origin top-left, y down.
struct TouchPoint {
  int id;
  float x;
  float y;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };
// "began", "moved", "ended" or "cancelled", for the hosts' logs.
const char* touchPhaseName(TouchPhase phase);

class Director {
 public:
  static Director* getInstance();
  // False before the first getInstance() (lets destructors skip unregistering).
  static bool hasInstance();

  Scheduler* getScheduler() { return &m_scheduler; }
  ActionManager* getActionManager() { return &m_actionManager; }
  TouchDispatcher* getTouchDispatcher() { return &m_touchDispatcher; }
  KeypadDispatcher* getKeypadDispatcher() { return &m_keypadDispatcher; }

  // --- view -------------------------------------------------------------------------------------
  void setFrameSize(float width, float height);
  Size getFrameSize() const { return m_frameSize; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size getWinSize() const { return m_designSize; }
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  // Window pixels per design point.
  float getFrameScale() const { return m_scale; }
  // Where the design area lands in the window, in pixels with GL's bottom-left origin (may
  // start left of / below the window when cropped).
  Rect getViewportRect() const;
  // True when the window is wider than kWidestCroppedShape: the design area is shown whole,
  // centred, with side fills.
  bool isPillarboxed() const { return m_pillarbox; }
  static constexpr Size kWidestCroppedShape{3.f, 4.f};
  // Whether a window point (pixels, y down) lies on the game rather than on a side fill.
  bool isInViewport(const Vec2& windowPoint) const;
  // The side fills' colours, top to bottom (the host draws them as a vertical blend).
  void setSideFill(const Color3B& top, const Color3B& bottom) {
    m_sideFillTop = top;
    m_sideFillBottom = bottom;
  }
  Color3B getSideFillTop() const { return m_sideFillTop; }
  Color3B getSideFillBottom() const { return m_sideFillBottom; }
  float getContentScaleFactor() const { return 1.f; }
  // Window pixels (y down) <-> design points (y up).
  Vec2 convertToGL(const Vec2& windowPoint) const;
  Vec2 convertToUI(const Vec2& designPoint) const;
  // Orthographic projection of the design area.
  Mat4 getProjection() const;

  // --- scenes -----------------------------------------------------------------------------------
  // Both take effect at the start of the next frame. runWithScene with a scene already running
  // acts as replaceScene.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return m_runningScene; }
  Scene* getNextScene() const { return m_nextScene; }
  bool isSendCleanupToScene() const { return true; }

  // --- frame loop -------------------------------------------------------------------------------
  void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
  double getAnimationInterval() const { return m_animationInterval; }
  // Called by the host once per display frame; measures the time itself. Does nothing while
  // animation is stopped.
  void mainLoop();
  // One frame of exactly dt seconds (tests and fixed-step hosts). Runs even while animation is
  // stopped.
  void step(float dt);
  void step() { step(static_cast<float>(m_animationInterval)); }
  void stopAnimation() { m_animating = false; }
  void startAnimation();
  bool isAnimating() const { return m_animating; }
  // Pauses actions, updates and timers (drawing goes on).
  void pause() { m_paused = true; }
  void resume() { m_paused = false; }
  bool isPaused() const { return m_paused; }
  // Tears the scene down at the start of the next frame; the host then quits (isEnded()).
  void end() { m_endRequested = true; }
  bool isEnded() const { return m_ended; }
  unsigned getTotalFrames() const { return m_totalFrames; }
  float getDeltaTime() const { return m_deltaTime; }
  void setDisplayStats(bool show) { m_displayStats = show; }
  // Without a GL context a frame's visit only works out transforms and bounding boxes for a
  // picture nobody draws. A tool that never reads them (the level verifier) turns the visit off
  // there; with a context the scene is always visited. reset() turns it back on.
  void setVisitWithoutContext(bool visit) { m_visitWithoutContext = visit; }
  bool isDisplayStats() const { return m_displayStats; }

  // Back to the state of a fresh process: scene torn down, every dispatcher, timer and action
  // dropped, pool drained, view at the design size. For tests.
  void reset();

  // --- input ------------------------------------------------------------------------------------
  void handleTouchesBegin(const std::vector<TouchPoint>& points);
  void handleTouchesMove(const std::vector<TouchPoint>& points);
  void handleTouchesEnd(const std::vector<TouchPoint>& points);
  void handleTouchesCancel(const std::vector<TouchPoint>& points);
  // One of the four above, as a host's input loop reports the phase.
  void handleTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
  void handleKeyBack() { m_keypadDispatcher.dispatchBackClicked(); }
  void handleKeyMenu() { m_keypadDispatcher.dispatchMenuClicked(); }
  std::size_t getActiveTouchCount() const { return m_touches.size(); }

 private:
  Director();
  ~Director() = delete;  // lives for the whole process
  void setNextScene();
  void purge();
  void updateViewport();
  // Moves, lifts and cancels of fingers that are down.
  void followTouches(const std::vector<TouchPoint>& points, TouchPhase phase);
  void tellViewResized(Node* node);

  Scheduler m_scheduler;
  ActionManager m_actionManager;
  TouchDispatcher m_touchDispatcher;
  KeypadDispatcher m_keypadDispatcher;

  Size m_designSize{640.f, 960.f};
  Size m_frameSize{640.f, 960.f};
  float m_scale = 1.f;
  Vec2 m_viewportOrigin;
  bool m_pillarbox = false;
  // The visible part changed since the running scene was last told (see Node::onViewResized).
  bool m_viewResized = false;
  Color3B m_sideFillTop = Color3B::BLACK;
  Color3B m_sideFillBottom = Color3B::BLACK;

  Scene* m_runningScene = nullptr;  // retained
  Scene* m_nextScene = nullptr;     // retained

  double m_animationInterval = 1.0 / 60.0;
  bool m_animating = true;
  bool m_paused = false;
  bool m_endRequested = false;
  bool m_ended = false;
  bool m_displayStats = false;
  bool m_visitWithoutContext = true;
  bool m_resetClock = true;
  unsigned m_totalFrames = 0;
  float m_deltaTime = 0.f;
  std::chrono::steady_clock::time_point m_lastFrame;

  struct ActiveTouch {
    int id;
    Touch* touch;  // retained
  };
  std::vector<ActiveTouch> m_touches;
};

}  // namespace eng
