#pragma once

// The scene-graph node.
//
// Lifetime: a parent retains its children. Removing a child releases it; with clean-up its
// actions and timers are stopped too (a cleaned node can be used again). A destroyed parent
// clears its children's parent links before releasing them.
//
// Stage: a node is "running" between onEnter() and onExit(); adding to a running parent enters
// the child. Actions and timers of a node that is not running are paused until onEnter().
//
// Drawing: Director visits the running scene each frame. visit() multiplies the node's
// node-to-parent transform onto the director's model-view matrix, stores the result (see
// getModelViewTransform()) and calls, in order: children with z < 0, draw(), the other children.
// A draw() implementation uses getModelViewTransform() and Director::getProjection().

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Types.h"
#include "engine/math/Mat4.h"

namespace eng {

class Action;
class Touch;

inline constexpr int kNodeTagInvalid = -1;

class Node : public Ref {
 public:
  static Node* create();
  virtual bool init();
  ~Node() override;

  // --- hierarchy -----------------------------------------------------------------------------
  // Adding a null node, a node that already has a parent, or the node itself is refused with a
  // log line. Children are kept in ascending z; equal z keeps the order of adding (later on top).
  // The one-argument form uses the child's own z-order.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int zOrder);
  virtual void addChild(Node* child, int zOrder, int tag);

  // Children in drawing order.
  const std::vector<Node*>& getChildren() const { return m_children; }
  std::size_t getChildrenCount() const { return m_children.size(); }
  Node* getChildByTag(int tag) const;
  Node* getParent() const { return m_parent; }

  void removeFromParent() { removeFromParentAndCleanup(true); }
  virtual void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);

  int getTag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }
  int getZOrder() const { return m_zOrder; }
  // On a parented node this moves it among its siblings (to the top of its new z).
  virtual void setZOrder(int zOrder);

  // --- geometry --------------------------------------------------------------------------------
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  const Vec2& getPosition() const { return m_position; }
  float getPositionX() const { return m_position.x; }
  float getPositionY() const { return m_position.y; }
  void setPositionX(float x) { setPosition(Vec2{x, m_position.y}); }
  void setPositionY(float y) { setPosition(Vec2{m_position.x, y}); }

  // Normalised: (0, 0) bottom-left, (1, 1) top-right of the content.
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return m_anchorPoint; }
  const Vec2& getAnchorPointInPoints() const { return m_anchorPointInPoints; }
  // When set, the position places the content's bottom-left corner (layers and scenes do this).
  virtual void ignoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return m_contentSize; }

  // Degrees, clockwise. setRotation sets both axes; differing axes skew the node.
  virtual void setRotation(float degrees);
  float getRotation() const { return m_rotationX; }
  virtual void setRotationX(float degrees);
  float getRotationX() const { return m_rotationX; }
  virtual void setRotationY(float degrees);
  float getRotationY() const { return m_rotationY; }

  // getScale() is only meaningful when both axes are equal; it returns the x scale.
  virtual void setScale(float scale);
  virtual void setScale(float scaleX, float scaleY);
  float getScale() const { return m_scaleX; }
  virtual void setScaleX(float scaleX);
  float getScaleX() const { return m_scaleX; }
  virtual void setScaleY(float scaleY);
  float getScaleY() const { return m_scaleY; }

  virtual void setVisible(bool visible) { m_visible = visible; }
  bool isVisible() const { return m_visible; }
  // This node and every ancestor are visible.
  bool isVisibleInHierarchy() const;

  // The content rectangle (0, 0, width, height) in the parent's space.
  Rect getBoundingBox() const;

  AffineTransform nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const { return nodeToParentTransform().invert(); }
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().invert(); }
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // Relative to the anchor point instead of the bottom-left corner.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

  // --- stage -----------------------------------------------------------------------------------
  // Overrides must call the base version. onEnter may be called on a node whose parent is off
  // stage (to start its actions now) and may then be called again; it is harmless.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExit();
  // Stops actions and timers of this node and all descendants.
  virtual void cleanup();
  bool isRunning() const { return m_running; }
  // The part of the design the window shows has changed (the window was resized): the director
  // calls this on every node of the running scene, parents before children, at the start of
  // the next frame. A node laid out against the visible edges places itself again here.
  virtual void onViewResized() {}

  // --- drawing ---------------------------------------------------------------------------------
  virtual void visit();
  virtual void draw() {}
  // Model-view matrix of the last visit() (or of the visit in progress, inside draw()).
  const Mat4& getModelViewTransform() const { return m_modelView; }

  // --- actions ---------------------------------------------------------------------------------
  // Starts the action on this node (paused until onEnter if the node is off stage) and returns it.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  std::size_t numberOfRunningActions() const;

  // Pauses or resumes both the actions and the timers of this node only.
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  // --- scheduling ------------------------------------------------------------------------------
  // Per-frame callback; lower priority first.
  virtual void update(float dt);
  void scheduleUpdate() { scheduleUpdateWithPriority(0); }
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();

  // `selector` must be a member of this node's class, e.g. schedule(&MyLayer::tick, 1.0f).
  template <class T>
  void schedule(void (T::*selector)(float), float interval = 0.f, unsigned repeat = kRepeatForever,
                float delay = 0.f) {
    if (checkSelectorOwner(dynamic_cast<T*>(this) != nullptr))
      scheduleSelector(toScheduleSelector(selector), interval, repeat, delay);
  }
  template <class T>
  void scheduleOnce(void (T::*selector)(float), float delay) {
    schedule(selector, 0.f, 0, delay);
  }
  template <class T>
  void unschedule(void (T::*selector)(float)) {
    unscheduleSelector(toScheduleSelector(selector));
  }
  template <class T>
  bool isScheduled(void (T::*selector)(float)) const {
    return isSelectorScheduled(toScheduleSelector(selector));
  }
  void unscheduleAllSelectors();

  void scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
  void unscheduleSelector(SEL_SCHEDULE selector);
  bool isSelectorScheduled(SEL_SCHEDULE selector) const;

  // Id counter for stable ordering of equal z-orders; exposed for tests.
  unsigned getOrderOfArrival() const { return m_orderOfArrival; }

 protected:
  Node();

  Vec2 m_position;
  Vec2 m_anchorPoint;
  Vec2 m_anchorPointInPoints;
  Size m_contentSize;
  float m_rotationX = 0.f;
  float m_rotationY = 0.f;
  float m_scaleX = 1.f;
  float m_scaleY = 1.f;
  bool m_visible = true;
  bool m_ignoreAnchorPointForPosition = false;
  bool m_running = false;
  // False for nodes whose draw() draws their children themselves (batch nodes): visit() then
  // calls draw() only.
  bool m_visitChildren = true;
  int m_zOrder = 0;
  int m_tag = kNodeTagInvalid;
  Node* m_parent = nullptr;
  std::vector<Node*> m_children;
  Mat4 m_modelView;

 private:
  bool checkSelectorOwner(bool owned) const;
  void insertChild(Node* child, int zOrder);
  void detachChild(std::size_t index, bool cleanup);
  void markTransformDirty();

  unsigned m_orderOfArrival = 0;
  mutable AffineTransform m_transform;
  mutable bool m_transformDirty = true;
};

// Deleting a node created with `new` (count 1, not autoreleased) that may be parented.
inline void detachAndRelease(Node* node) {
  if (!node) return;
  node->removeFromParentAndCleanup(true);
  node->release();
}

}  // namespace eng
