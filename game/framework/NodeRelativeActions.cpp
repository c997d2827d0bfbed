/*
 * Runs actions that put a second node under their target and take it off again at the end.
 * Starting attaches the node and starts a carried action, if there is one, on that same node;
 * updates move, rotate or scale the node where the variant does so, then pass the progress to the
 * carried action. The node is detached when the progress reaches 1, and also by stop, which covers
 * an action cut short. Start values are recorded when the action is created, not when it starts.
 */
#include "framework/NodeRelativeActions.h"

#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"

using eng::ActionInterval;
using eng::Node;
using eng::Vec2;

namespace {

// Whether `node` is `target` or one of its ancestors: attaching it would make a loop.
bool WouldContainItself(const Node* node, const Node* target) {
  // The walk begins at the target itself. With C under B under A, attaching A to C is found at the
  // third step.
  for (const Node* n = target; n != nullptr; n = n->getParent()) {
    if (n == node) return true;
  }
  return false;
}

}  // namespace

// ---- shared ------------------------------------------------------------------------------------

bool NodeRelativeAction::initWithNode(Node* node, ActionInterval* carried, float duration, bool keep) {
  // The derived init functions return as soon as this gives false, before they read the node's
  // position, rotation or scale; a null node must therefore fail here.
  if (node == nullptr || !initWithDuration(duration)) return false;
  m_node = node;
  m_carried = carried;
  m_keepNode = keep;
  return true;
}

void NodeRelativeAction::attachToTarget(Node* target, bool keepIfChild) {
  Node* node = m_node.get();
  if (target == nullptr) return;
  // Moves, rotations and scales pass true, so a node already under the target is not removed and
  // added again. The key frames pass false and add it anew.
  if (keepIfChild && node->getParent() == target) return;
  // A refusal leaves the node where it is, and the action still runs for its full time.
  if (WouldContainItself(node, target)) {
    eng::logError("animation frame not shown: it would be placed inside itself");
    return;
  }
  // The node must leave its old parent before addChild. There is no clean-up, since it goes
  // straight back under the target.
  if (node->getParent() != nullptr) node->removeFromParentAndCleanup(false);
  target->addChild(node);
}

void NodeRelativeAction::startCarried() {
  // The carried action works on the attached node, not on this action's target. It is driven from
  // finishUpdate.
  if (m_carried) m_carried->startWithTarget(m_node.get());
}

void NodeRelativeAction::finishUpdate(float t) {
  // The carried action gets this action's progress, so its own duration plays no part: carried by
  // a 2 s action, a 1 s one is half done after 1 s. It runs after the node's own change, so it has
  // the last word on a shared property, and before the detach.
  if (m_carried) m_carried->update(t);
  // The comparison is exact. If the progress ends on another value, the detach is left to stop.
  if (t == 1.f) detachMovedNode();
}

void NodeRelativeAction::detachMovedNode() {
  // The parent test makes a second call do nothing, as when stop follows an update that reached 1.
  if (m_node && m_node->getParent() != nullptr) m_node->removeFromParentAndCleanup(false);
}

void NodeRelativeAction::stop() {
  detachMovedNode();
  ActionInterval::stop();
}

// ---- KeyFrame ----------------------------------------------------------------------------------

KeyFrame* KeyFrame::create(Node* node, float duration, bool keep) {
  auto* a = new KeyFrame();
  return eng::autoreleased(a, a->initWithNode(node, nullptr, duration, keep));
}

void KeyFrame::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  attachToTarget(target, false);
}

// Nothing changes between start and end; the update serves to detach the node on time. In a
// sequence of frames, each node is thus shown for its own duration.
void KeyFrame::update(float t) {
  finishUpdate(t);
}

KeyFrame* KeyFrame::copy() const {
  // The copy refers to the same node, not to a clone. A node has one parent, so two copies running
  // at once would take it from each other.
  return create(m_node.get(), m_duration, m_keepNode);
}

KeyFrame* KeyFrame::reverse() const {
  // Showing a node looks the same in either direction, so the reverse is another KeyFrame with the
  // same node and duration.
  return create(m_node.get(), m_duration, false);
}

// ---- KeyFrameAction ----------------------------------------------------------------------------

KeyFrameAction* KeyFrameAction::create(Node* node, ActionInterval* carried, float duration, bool keep) {
  auto* a = new KeyFrameAction();
  return eng::autoreleased(a, a->initWithNode(node, carried, duration, keep));
}

void KeyFrameAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Attached first, so the carried action starts on a node that already has its parent.
  attachToTarget(target, false);
  startCarried();
}

void KeyFrameAction::update(float t) {
  finishUpdate(t);
}

KeyFrameAction* KeyFrameAction::copy() const {
  // Node and carried action are both shared with the copy, so the two must not run at the same
  // time.
  return create(m_node.get(), m_carried.get(), m_duration, m_keepNode);
}

KeyFrame* KeyFrameAction::reverse() const {
  // The result is a plain KeyFrame: it shows the node for the same time without the carried
  // action.
  return KeyFrame::create(m_node.get(), m_duration, m_keepNode);
}

// ---- moves -------------------------------------------------------------------------------------

bool MoveByWithNode::initMove(Node* node, ActionInterval* carried, float duration, const Vec2& delta,
                              bool keep) {
  if (!initWithNode(node, carried, duration, keep)) return false;
  m_delta = delta;
  // Taken at creation: the node's position at that moment is the start of every run of this
  // action.
  m_recordedStart = node->getPosition();
  m_startPosition = m_previousPosition = m_recordedStart;
  return true;
}

MoveByWithNode* MoveByWithNode::create(Node* node, float duration, const Vec2& delta, bool keep) {
  auto* a = new MoveByWithNode();
  return eng::autoreleased(a, a->initMove(node, nullptr, duration, delta, keep));
}

void MoveByWithNode::startMove(Node* target, bool resetPosition) {
  ActionInterval::startWithTarget(target);
  attachToTarget(target, true);
  m_startPosition = m_previousPosition = m_recordedStart;
  // Without the reset the node stays put, and the first update adds its distance from the recorded
  // start. Recorded at x 10 but now at x 30 with a delta of 100, it runs from 30 to 130; with the
  // reset it runs from 10 to 110.
  if (resetPosition) m_node->setPosition(m_recordedStart);
  startCarried();
}

void MoveByWithNode::startWithTarget(Node* target) {
  startMove(target, true);
}

void MoveByWithNode::update(float t) {
  // Moves made by other actions on the same node during the step are kept.
  m_startPosition += m_node->getPosition() - m_previousPosition;
  const Vec2 position = m_startPosition + m_delta * t;
  m_node->setPosition(position);
  m_previousPosition = position;
  finishUpdate(t);
}

MoveByWithNode* MoveByWithNode::copy() const {
  // create records the node's position again, so the copy starts from where the node is when
  // copied, not from this action's start.
  return create(m_node.get(), m_duration, m_delta, m_keepNode);
}

MoveByWithNode* MoveByWithNode::reverse() const {
  // The start is recorded when reverse is called. To lead back along the same path, call it while
  // the node is at the end of the move.
  return create(m_node.get(), m_duration, -m_delta, m_keepNode);
}

MoveByWithAction* MoveByWithAction::create(Node* node, ActionInterval* carried, float duration,
                                           const Vec2& delta, bool keep) {
  auto* a = new MoveByWithAction();
  return eng::autoreleased(a, a->initMove(node, carried, duration, delta, keep));
}

void MoveByWithAction::startWithTarget(Node* target) {
  // No reset: the move goes on from where the node is when the action starts.
  startMove(target, false);
}

MoveByWithAction* MoveByWithAction::reverse() const {
  return create(m_node.get(), m_carried.get(), m_duration, -m_delta, m_keepNode);
}

// ---- rotations ---------------------------------------------------------------------------------

bool RotateByWithNode::initRotate(Node* node, ActionInterval* carried, float duration, float angleX,
                                  float angleY, bool keep) {
  if (!initWithNode(node, carried, duration, keep)) return false;
  m_deltaX = angleX;
  m_deltaY = angleY;
  m_startX = node->getRotationX();
  m_startY = node->getRotationY();
  return true;
}

RotateByWithNode* RotateByWithNode::create(Node* node, float duration, float angle, bool keep) {
  // Equal angles on both axes turn the node as a whole; unequal ones skew it.
  return create(node, duration, angle, angle, keep);
}

RotateByWithNode* RotateByWithNode::create(Node* node, float duration, float angleX, float angleY,
                                           bool keep) {
  auto* a = new RotateByWithNode();
  return eng::autoreleased(a, a->initRotate(node, nullptr, duration, angleX, angleY, keep));
}

void RotateByWithNode::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  attachToTarget(target, true);
  // Each run begins at the recorded angles. A node recorded at 10 degrees with a delta of 90 ends
  // at 100, and a second run first sets it back to 10.
  m_node->setRotationX(m_startX);
  m_node->setRotationY(m_startY);
  startCarried();
}

void RotateByWithNode::update(float t) {
  // Computed from the start each time, so rounding does not add up. Unlike the moves, it
  // overwrites rotation set by others between updates.
  m_node->setRotationX(m_startX + m_deltaX * t);
  m_node->setRotationY(m_startY + m_deltaY * t);
  finishUpdate(t);
}

RotateByWithNode* RotateByWithNode::copy() const {
  return create(m_node.get(), m_duration, m_deltaX, m_deltaY, m_keepNode);
}

ActionInterval* RotateByWithNode::reverse() const {
  // The engine's own RotateBy turns the target it is run on and attaches no node.
  return eng::RotateBy::create(m_duration, -m_deltaX, -m_deltaY);
}

RotateByWithAction* RotateByWithAction::create(Node* node, ActionInterval* carried, float duration,
                                               float angle, bool keep) {
  return create(node, carried, duration, angle, angle, keep);
}

RotateByWithAction* RotateByWithAction::create(Node* node, ActionInterval* carried, float duration,
                                               float angleX, float angleY, bool keep) {
  auto* a = new RotateByWithAction();
  return eng::autoreleased(a, a->initRotate(node, carried, duration, angleX, angleY, keep));
}

void RotateByWithAction::startWithTarget(Node* target) {
  // The base start also starts the carried action; starting it here too would start it twice.
  RotateByWithNode::startWithTarget(target);
}

// ---- scales ------------------------------------------------------------------------------------

bool ScaleToWithNode::initScale(Node* node, ActionInterval* carried, float duration, float scaleX,
                                float scaleY, bool keep) {
  if (!initWithNode(node, carried, duration, keep)) return false;
  m_startX = node->getScaleX();
  m_startY = node->getScaleY();
  m_endX = scaleX;
  m_endY = scaleY;
  // The end scale is absolute, so the change depends on the starting scale: from 0.5 to 2 it is
  // 1.5, and t 0.5 gives 1.25.
  m_deltaX = m_endX - m_startX;
  m_deltaY = m_endY - m_startY;
  return true;
}

ScaleToWithNode* ScaleToWithNode::create(Node* node, float duration, float scaleX, float scaleY, bool keep) {
  auto* a = new ScaleToWithNode();
  return eng::autoreleased(a, a->initScale(node, nullptr, duration, scaleX, scaleY, keep));
}

void ScaleToWithNode::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  attachToTarget(target, true);
  // A run begins at the recorded scale, whatever the node's scale has become since creation.
  m_node->setScaleX(m_startX);
  m_node->setScaleY(m_startY);
  m_deltaX = m_endX - m_startX;
  m_deltaY = m_endY - m_startY;
  startCarried();
}

void ScaleToWithNode::update(float t) {
  m_node->setScaleX(m_startX + m_deltaX * t);
  m_node->setScaleY(m_startY + m_deltaY * t);
  finishUpdate(t);
}

ScaleToWithNode* ScaleToWithNode::copy() const {
  // The end scale carries over, but create reads the start anew. A copy made when the node is at
  // 1.25 runs from 1.25 to the same end.
  return create(m_node.get(), m_duration, m_endX, m_endY, m_keepNode);
}

ScaleToWithAction* ScaleToWithAction::create(Node* node, ActionInterval* carried, float duration,
                                             float scaleX, float scaleY, bool keep) {
  auto* a = new ScaleToWithAction();
  return eng::autoreleased(a, a->initScale(node, carried, duration, scaleX, scaleY, keep));
}

void ScaleToWithAction::startWithTarget(Node* target) {
  // As with the rotation, the base start covers the carried action.
  ScaleToWithNode::startWithTarget(target);
}

ScaleToWithAction* ScaleToWithAction::copy() const {
  // The inherited copy passes on no carried action, so this class needs its own. The carried
  // action is shared with the copy, not duplicated.
  return create(m_node.get(), m_carried.get(), m_duration, m_endX, m_endY, m_keepNode);
}
