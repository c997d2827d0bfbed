#include "engine/director/Director.h"

#include <algorithm>

#include "engine/base/NotificationCenter.h"
#include "engine/platform/Log.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/GLState.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace eng {

namespace {
Director* g_director = nullptr;
}  // namespace

Director* Director::getInstance() {
  if (!g_director) g_director = new Director;
  return g_director;
}

bool Director::hasInstance() {
  return g_director != nullptr;
}

Director::Director() {
  updateViewport();
}

// --- view --------------------------------------------------------------------------------------

void Director::setFrameSize(float width, float height) {
  if (width <= 0.f || height <= 0.f) {
    logError("setFrameSize: ignoring %gx%g", width, height);
    return;
  }
  m_frameSize = {width, height};
  updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
  if (width <= 0.f || height <= 0.f) {
    logError("setDesignResolutionSize: ignoring %gx%g", width, height);
    return;
  }
  m_designSize = {width, height};
  updateViewport();
}

void Director::updateViewport() {
  const Vec2 oldOrigin = getVisibleOrigin();
  const Size oldSize = getVisibleSize();
  // Phone and tablet shapes (up to 3:4) are covered and cropped; a wider window (a desktop
  // monitor, a square window) would crop the board to its middle, so it shows the whole
  // design area at full height, centred, with side fills.
  m_pillarbox =
      m_frameSize.width * kWidestCroppedShape.height > m_frameSize.height * kWidestCroppedShape.width;
  m_scale = m_pillarbox
                ? m_frameSize.height / m_designSize.height
                : std::max(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
  m_viewportOrigin = {(m_frameSize.width - m_designSize.width * m_scale) / 2.f,
                      (m_frameSize.height - m_designSize.height * m_scale) / 2.f};
  const Vec2 origin = getVisibleOrigin();
  const Size size = getVisibleSize();
  if (origin.x != oldOrigin.x || origin.y != oldOrigin.y || size.width != oldSize.width ||
      size.height != oldSize.height)
    m_viewResized = true;
}

void Director::tellViewResized(Node* node) {
  // A node may rebuild or drop its children while it is told: walk a retained copy.
  node->retain();
  node->onViewResized();
  const std::vector<Node*> children = node->getChildren();
  for (Node* child : children) child->retain();
  for (Node* child : children) {
    tellViewResized(child);
    child->release();
  }
  node->release();
}

Size Director::getVisibleSize() const {
  if (m_pillarbox) return m_designSize;
  return {m_frameSize.width / m_scale, m_frameSize.height / m_scale};
}

bool Director::isInViewport(const Vec2& windowPoint) const {
  if (!m_pillarbox) return true;
  const float left = m_viewportOrigin.x;
  const float right = left + m_designSize.width * m_scale;
  return windowPoint.x >= left && windowPoint.x < right;
}

Vec2 Director::getVisibleOrigin() const {
  Size visible = getVisibleSize();
  return {(m_designSize.width - visible.width) / 2.f, (m_designSize.height - visible.height) / 2.f};
}

Rect Director::getViewportRect() const {
  return {m_viewportOrigin, {m_designSize.width * m_scale, m_designSize.height * m_scale}};
}

Vec2 Director::convertToGL(const Vec2& p) const {
  return {(p.x - m_viewportOrigin.x) / m_scale, (m_frameSize.height - p.y - m_viewportOrigin.y) / m_scale};
}

Vec2 Director::convertToUI(const Vec2& p) const {
  return {p.x * m_scale + m_viewportOrigin.x, m_frameSize.height - (p.y * m_scale + m_viewportOrigin.y)};
}

Mat4 Director::getProjection() const {
  return Mat4::ortho(0.f, m_designSize.width, 0.f, m_designSize.height, -1024.f, 1024.f);
}

// --- scenes ------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
  replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    logError("replaceScene: null scene");
    return;
  }
  scene->retain();
  if (m_nextScene) m_nextScene->release();  // a newer request wins
  m_nextScene = scene;
}

void Director::setNextScene() {
  Scene* next = m_nextScene;
  Scene* old = m_runningScene;
  if (next == old) {
    m_nextScene = nullptr;
    next->release();
    return;
  }
  bool oldIsTransition = dynamic_cast<TransitionScene*>(old) != nullptr;
  bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
  // A transition takes over the outgoing scene and finishes it itself. getNextScene() still
  // names the incoming scene while the old one exits. The old scene's exit may ask for yet
  // another scene, which drops the director's hold on `next`: hold it here until it runs, and
  // leave the newer request for the next frame.
  next->retain();
  if (old && !nextIsTransition) {
    if (old->isRunning()) old->onExit();
    old->cleanup();
  }
  if (m_nextScene == next) {
    m_nextScene = nullptr;
    next->release();
  }
  if (nextIsTransition) static_cast<TransitionScene*>(next)->setOutScene(old);
  m_runningScene = next;  // keeps the retain taken above
  if (old) old->release();
  // A finished transition hands over a scene that has already entered.
  bool alreadyEntered = oldIsTransition && next->isRunning();
  if (!alreadyEntered) {
    next->onEnter();
    if (!nextIsTransition) next->onEnterTransitionDidFinish();
  }
}

// --- frame loop --------------------------------------------------------------------------------

void Director::startAnimation() {
  m_animating = true;
  m_resetClock = true;
}

void Director::mainLoop() {
  if (!m_animating || m_ended) return;
  auto now = std::chrono::steady_clock::now();
  float dt = static_cast<float>(m_animationInterval);
  if (!m_resetClock) {
    // Long stalls (a breakpoint, a slow load) count as one frame of at most 0.1 s.
    dt = std::clamp(std::chrono::duration<float>(now - m_lastFrame).count(), 0.f, 0.1f);
  }
  m_resetClock = false;
  m_lastFrame = now;
  step(dt);
}

void Director::step(float dt) {
  if (m_ended) return;
  if (m_endRequested) {
    purge();
    m_ended = true;
    return;
  }
  m_deltaTime = dt;
  if (m_nextScene) setNextScene();
  if (m_viewResized && m_runningScene) {
    m_viewResized = false;
    tellViewResized(m_runningScene);
  }
  if (!m_paused) {
    m_actionManager.update(dt);
    m_scheduler.update(dt);
  }
  if (m_runningScene && (m_visitWithoutContext || gl::hasContext())) {
    if (gl::hasContext()) {
      gl::beginFrame();
      gl::setProjection(getProjection());
    }
    m_runningScene->visit();
    if (gl::hasContext()) gl::DrawBatch::get().flush();
  }
  ++m_totalFrames;
  PoolManager::getInstance()->drain();
}

void Director::purge() {
  // Touches in flight are dropped; nobody is left to be told.
  for (ActiveTouch& t : m_touches) t.touch->release();
  m_touches.clear();
  if (m_nextScene) {
    m_nextScene->release();
    m_nextScene = nullptr;
  }
  if (Scene* scene = m_runningScene) {
    m_runningScene = nullptr;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    scene->release();
  }
  m_touchDispatcher.removeAllDelegates();
  m_keypadDispatcher.removeAllDelegates();
  m_actionManager.removeAllActions();
  m_scheduler.unscheduleAll();
  PoolManager::getInstance()->drain();
}

void Director::reset() {
  purge();
  m_touchDispatcher.setDispatchEvents(true);
  NotificationCenter::getInstance()->removeAll();
  m_designSize = {640.f, 960.f};
  m_frameSize = {640.f, 960.f};
  m_sideFillTop = m_sideFillBottom = Color3B::BLACK;
  updateViewport();
  m_viewResized = false;
  m_animationInterval = 1.0 / 60.0;
  m_animating = true;
  m_paused = false;
  m_endRequested = false;
  m_ended = false;
  m_resetClock = true;
  m_visitWithoutContext = true;
  m_totalFrames = 0;
  m_deltaTime = 0.f;
}

// --- input -------------------------------------------------------------------------------------

void Director::handleTouchesBegin(const std::vector<TouchPoint>& points) {
  TouchList began;
  for (const TouchPoint& p : points) {
    bool down =
        std::any_of(m_touches.begin(), m_touches.end(), [&](const ActiveTouch& t) { return t.id == p.id; });
    if (down) {
      log("touch %d began twice; ignored", p.id);
      continue;
    }
    // A finger on a side fill touches nothing; its moves and lift are not seen either.
    if (!isInViewport({p.x, p.y})) continue;
    Touch* touch = new Touch;
    touch->setTouchInfo(p.id, {p.x, p.y}, convertToGL({p.x, p.y}), true);
    m_touches.push_back({p.id, touch});
    began.push_back(touch);
  }
  m_touchDispatcher.touchesBegan(began);
}

void Director::handleTouchesMove(const std::vector<TouchPoint>& points) {
  followTouches(points, TouchPhase::Moved);
}

void Director::handleTouchesEnd(const std::vector<TouchPoint>& points) {
  followTouches(points, TouchPhase::Ended);
}

void Director::handleTouchesCancel(const std::vector<TouchPoint>& points) {
  followTouches(points, TouchPhase::Cancelled);
}

void Director::handleTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
  if (phase == TouchPhase::Began)
    handleTouchesBegin(points);
  else
    followTouches(points, phase);
}

const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "?";
}

void Director::followTouches(const std::vector<TouchPoint>& points, TouchPhase phase) {
  TouchList touches;
  for (const TouchPoint& p : points) {
    auto it =
        std::find_if(m_touches.begin(), m_touches.end(), [&](const ActiveTouch& t) { return t.id == p.id; });
    if (it == m_touches.end()) continue;  // a finger we never saw go down
    it->touch->setTouchInfo(p.id, {p.x, p.y}, convertToGL({p.x, p.y}), false);
    touches.push_back(it->touch);
  }
  if (touches.empty()) return;
  if (phase == TouchPhase::Moved) {
    m_touchDispatcher.touchesMoved(touches);
    return;
  }
  for (Touch* t : touches) t->retain();  // the list below outlives the bookkeeping
  std::erase_if(m_touches, [&](const ActiveTouch& a) {
    if (std::find(touches.begin(), touches.end(), a.touch) == touches.end()) return false;
    a.touch->release();
    return true;
  });
  if (phase == TouchPhase::Ended)
    m_touchDispatcher.touchesEnded(touches);
  else
    m_touchDispatcher.touchesCancelled(touches);
  for (Touch* t : touches) {
    m_touchDispatcher.forgetTouch(t);
    t->release();
  }
}

}  // namespace eng
