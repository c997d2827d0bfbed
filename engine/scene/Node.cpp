/*
 * Keeps a tree of nodes with their order, geometry, stage state and drawing. Children are held by
 * a manual retain and release, in m_children sorted by z, and point back to their parent without
 * retaining it. Setters mark the local transform dirty, and it is rebuilt when next asked for.
 * onEnter and onExit pass the running state down the tree, and that state decides whether new
 * actions and timers start paused. visit() walks the same tree each time it draws, combining the
 * transforms on the way down.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/Log.h"
#include "engine/render/GLState.h"

namespace eng {

namespace {
unsigned g_orderOfArrival = 0;
// The model-view matrix of the node being visited; the root is the identity.
const AffineTransform* g_currentModelView = nullptr;

Scheduler* scheduler() {
  return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
  return Director::getInstance()->getActionManager();
}
}  // namespace

Node::Node() = default;

Node* Node::create() {
  Node* node = new Node;
  return autoreleased(node, node->init());
}

bool Node::init() {
  return true;
}

Node::~Node() {
  // Timers and actions may still name this node if it was never cleaned up; actions retain their
  // node, so only timers can be left.
  scheduler()->unscheduleAllForTarget(this);
  // Others may still retain a child, so its parent pointer is cleared before the release;
  // otherwise it would point to a destroyed node.
  for (Node* child : m_children) {
    child->m_parent = nullptr;
    child->release();
  }
  m_children.clear();
}

// --- hierarchy -------------------------------------------------------------------------------

void Node::addChild(Node* child) {
  // Keeps the z and tag the child already has. Null is passed on, so the three-argument overload
  // logs it.
  if (child)
    addChild(child, child->m_zOrder, child->m_tag);
  else
    addChild(child, 0);
}

void Node::addChild(Node* child, int zOrder) {
  addChild(child, zOrder, child ? child->m_tag : 0);
}

void Node::addChild(Node* child, int zOrder, int tag) {
  if (!child) {
    logError("addChild: null child");
    return;
  }
  if (child->m_parent) {
    logError("addChild: node %p already has a parent", static_cast<void*>(child));
    PF_ASSERT(child->m_parent == nullptr,
              "remove the node from its parent first (removeChild(node, false) keeps its actions)");
    return;
  }
  // The walk starts at this node, so adding a node to itself is caught too. A cycle would make
  // visit() and the walks up m_parent endless.
  for (const Node* n = this; n; n = n->m_parent)
    if (n == child) {
      logError("addChild: node %p would become its own ancestor", static_cast<void*>(child));
      PF_ASSERT(n != child, "a node cannot be added below itself or below one of its own children");
      return;
    }
  // Balanced by the release in detachChild or in the destructor.
  child->retain();
  child->m_tag = tag;
  insertChild(child, zOrder);
  // Set before onEnter, so the child can reach its parent and ancestors from there. If this node
  // is not running, the child enters later, together with it.
  child->m_parent = this;
  if (m_running) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::insertChild(Node* child, int zOrder) {
  child->m_zOrder = zOrder;
  child->m_orderOfArrival = ++g_orderOfArrival;
  // Finds the first sibling with a greater z, so equal z keeps insertion order. With z values 0,
  // 0, 2, a new child of z 0 goes in at index 2, just before the 2.
  auto pos = std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                              [](int z, const Node* n) { return z < n->m_zOrder; });
  m_children.insert(pos, child);
}

void Node::setZOrder(int zOrder) {
  if (!m_parent) {
    // Stored for a later addChild(child), which uses it.
    m_zOrder = zOrder;
    return;
  }
  auto& siblings = m_parent->m_children;
  // The node is moved within the list without a release or retain, and stays on stage. Setting the
  // same z again still moves it behind its equals: A, B, C all at 0 become B, C, A after
  // A.setZOrder(0).
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  m_parent->insertChild(this, zOrder);
}

// When tags repeat, the match lowest in z order wins.
Node* Node::getChildByTag(int tag) const {
  for (Node* child : m_children)
    if (child->m_tag == tag) return child;
  return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end()) return;
  detachChild(static_cast<std::size_t>(it - m_children.begin()), cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup) {
  Node* child = m_children[index];
  // The child leaves the stage first; its onExit may change our children (even remove and
  // release the child itself), so keep it alive and find it again after.
  RefPtr<Node> keep(child);
  // Exit comes before cleanup, so the child leaves the stage before its actions and timers are
  // dropped. A child that is not running gets no onExit.
  if (child->m_running) child->onExit();
  if (cleanup) child->cleanup();
  // The index may be stale by now, so search again instead of reusing it.
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end()) return;  // removed by its own onExit
  m_children.erase(it);
  child->m_parent = nullptr;
  child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag))
    removeChild(child, cleanup);
  else
    log("removeChildByTag: no child with tag %d", tag);
}

// Works from the last child down and reads the size afresh each time, since an onExit may change
// the list. It bypasses the virtual removeChild, so a subclass that tracks its children must
// override this method as well, as Menu does.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
  while (!m_children.empty()) detachChild(m_children.size() - 1, cleanup);
}

// --- geometry --------------------------------------------------------------------------------

void Node::markTransformDirty() {
  m_transformDirty = true;
}

void Node::setPosition(const Vec2& position) {
  m_position = position;
  markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
  m_anchorPoint = anchor;
  // Cached in node units and recomputed by setContentSize: a 200 x 100 node with anchor (0.5, 0.5)
  // gives (100, 50).
  m_anchorPointInPoints = {m_contentSize.width * anchor.x, m_contentSize.height * anchor.y};
  markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
  m_ignoreAnchorPointForPosition = ignore;
  markTransformDirty();
}

void Node::setContentSize(const Size& size) {
  m_contentSize = size;
  m_anchorPointInPoints = {size.width * m_anchorPoint.x, size.height * m_anchorPoint.y};
  markTransformDirty();
}

void Node::setRotation(float degrees) {
  // Equal angles give a plain rotation; different ones skew the node.
  m_rotationX = m_rotationY = degrees;
  markTransformDirty();
}

void Node::setRotationX(float degrees) {
  m_rotationX = degrees;
  markTransformDirty();
}

void Node::setRotationY(float degrees) {
  m_rotationY = degrees;
  markTransformDirty();
}

void Node::setScale(float scale) {
  setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
  m_scaleX = scaleX;
  m_scaleY = scaleY;
  markTransformDirty();
}

void Node::setScaleX(float scaleX) {
  m_scaleX = scaleX;
  markTransformDirty();
}

void Node::setScaleY(float scaleY) {
  m_scaleY = scaleY;
  markTransformDirty();
}

bool Node::isVisibleInHierarchy() const {
  for (const Node* n = this; n; n = n->m_parent)
    if (!n->m_visible) return false;
  return true;
}

AffineTransform Node::nodeToParentTransform() const {
  // The cache holds just the node's own transform, so moving a parent need not mark its children
  // dirty.
  if (!m_transformDirty) return m_transform;
  float x = m_position.x, y = m_position.y;
  if (m_ignoreAnchorPointForPosition) {
    // Makes the position name the bottom-left corner of an unscaled, unrotated node, while scale
    // and rotation still turn about the anchor. With position x 10 and anchor x 100 the anchor
    // sits at 110: the left edge is at 10 at scale 1 and at -90 at scale 2.
    x += m_anchorPointInPoints.x;
    y += m_anchorPointInPoints.y;
  }
  // Clockwise degrees; the x rotation turns the y axis and the y rotation the x axis.
  float cx = 1, sx = 0, cy = 1, sy = 0;
  if (m_rotationX != 0.f || m_rotationY != 0.f) {
    float rx = -degreesToRadians(m_rotationX), ry = -degreesToRadians(m_rotationY);
    cx = std::cos(rx), sx = std::sin(rx);
    cy = std::cos(ry), sy = std::sin(ry);
  }
  const float ax = m_anchorPointInPoints.x, ay = m_anchorPointInPoints.y;
  if (ax != 0.f || ay != 0.f) {
    // Shifts the origin so that the anchor lands on the position after scaling and rotation.
    // Position (300, 200), anchor (100, 50), scale 2 and no rotation give the origin (100, 100),
    // and the anchor is back at 100 + 2 * 100 = 300.
    x += cy * -ax * m_scaleX + -sx * -ay * m_scaleY;
    y += sy * -ax * m_scaleX + cx * -ay * m_scaleY;
  }
  m_transform = {cy * m_scaleX, sy * m_scaleX, -sx * m_scaleY, cx * m_scaleY, x, y};
  m_transformDirty = false;
  return m_transform;
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // Each ancestor goes on the left, so the node's own transform applies first and the root's last.
  // The product is built anew on each call.
  for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform().concat(t);
  return t;
}

Rect Node::getBoundingBox() const {
  return nodeToParentTransform().apply(Rect{0, 0, m_contentSize.width, m_contentSize.height});
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  // Measures from the anchor instead of the bottom-left corner: in a 200 x 100 node anchored at
  // its centre, the corner becomes (-100, -50).
  return convertToNodeSpace(worldPoint) - m_anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + m_anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  // A null touch gives (0, 0), the same as a real touch on the node's origin.
  return touch ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
  return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2{};
}

// --- stage -----------------------------------------------------------------------------------

void Node::onEnter() {
  // Set before the children enter, so one added to this node during the walk is entered by
  // addChild; the snapshot does not hold it.
  m_running = true;
  resumeSchedulerAndActions();
  // A child's onEnter may add or remove siblings; walk a retained snapshot.
  RefVector<Node> children(m_children.begin(), m_children.end());
  for (Node* child : children)
    if (child->m_parent == this) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
  RefVector<Node> children(m_children.begin(), m_children.end());
  for (Node* child : children)
    if (child->m_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
  pauseSchedulerAndActions();
  // Cleared before the children exit, so a child added during the walk is not entered on a node
  // that is leaving.
  m_running = false;
  RefVector<Node> children(m_children.begin(), m_children.end());
  // The parent test skips children removed by a sibling's onExit, and the running test keeps a
  // child from exiting twice.
  for (Node* child : children)
    if (child->m_parent == this && child->m_running) child->onExit();
}

// Drops actions and timers for the whole subtree. A node removed without it keeps them paused, and
// its next onEnter resumes them.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  unscheduleUpdate();
  RefVector<Node> children(m_children.begin(), m_children.end());
  for (Node* child : children)
    if (child->m_parent == this) child->cleanup();
}

// --- drawing ---------------------------------------------------------------------------------

void Node::visit() {
  // Skips the whole subtree; m_modelView keeps its value from the last visible visit.
  if (!m_visible) return;
  const AffineTransform* parent = g_currentModelView;
  AffineTransform world = parent ? parent->concat(nodeToParentTransform()) : nodeToParentTransform();
  m_modelView = Mat4::fromAffine(world);
  // Points to a local of this call, so it must be put back before returning, or the next sibling
  // would read a dead matrix.
  g_currentModelView = &world;
  std::size_t i = 0;
  // Both loops share i: negative z draws behind the node, the rest in front. For z values -1, 0, 3
  // the order is -1, the node itself, 0, 3.
  if (m_visitChildren)
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) m_children[i]->visit();
  // Set after the children behind have drawn, since each of their visits sets its own MVP.
  if (gl::hasContext()) gl::setCurrentMVP(gl::projection() * m_modelView);
  draw();
  if (m_visitChildren)
    for (; i < m_children.size(); ++i) m_children[i]->visit();
  g_currentModelView = parent;
}

// --- actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) {
    logError("runAction: null action");
    PF_ASSERT(action != nullptr,
              "check the action's create() result: it is null when its arguments were refused");
    return nullptr;
  }
  // Off stage the action is added paused, and onEnter starts it.
  actionManager()->addAction(action, this, !m_running);
  return action;
}

void Node::stopAllActions() {
  actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  // Goes by the action alone, whereas stopActionByTag also passes this node as the target.
  actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
  actionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  return actionManager()->getActionByTag(tag, this);
}

std::size_t Node::numberOfRunningActions() const {
  return actionManager()->numberOfRunningActionsInTarget(this);
}

void Node::pauseSchedulerAndActions() {
  scheduler()->pauseTarget(this);
  actionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
  scheduler()->resumeTarget(this);
  actionManager()->resumeTarget(this);
}

// --- scheduling ------------------------------------------------------------------------------

void Node::update(float) {}

void Node::scheduleUpdateWithPriority(int priority) {
  // The lambda holds a bare pointer to the node; cleanup() and the destructor unschedule it. Off
  // stage it starts paused, like an action.
  scheduler()->scheduleUpdate(this, priority, !m_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
  scheduler()->unscheduleUpdate(this);
}

bool Node::checkSelectorOwner(bool owned) const {
  if (!owned) {
    logError("schedule: selector does not belong to node %p's class", static_cast<const void*>(this));
    PF_ASSERT(owned, "schedule a member function of this node's own class (or a base of it)");
  }
  return owned;
}

void Node::scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
  scheduler()->scheduleSelector(selector, this, interval, repeat, delay, !m_running);
}

void Node::unscheduleSelector(SEL_SCHEDULE selector) {
  scheduler()->unscheduleSelector(selector, this);
}

bool Node::isSelectorScheduled(SEL_SCHEDULE selector) const {
  return scheduler()->isScheduled(selector, this);
}

void Node::unscheduleAllSelectors() {
  scheduler()->unscheduleAllSelectorsForTarget(this);
}

}  // namespace eng
