/*
 * Actions that set a node's position or visibility, or call a function, in a single update
 * whatever t is. The ones that change a node do nothing once the target link is cleared. Show and
 * Hide reverse into each other. CallFunc holds counted references to the objects its function uses
 * and gives them back in its destructor.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/platform/Log.h"
#include "engine/scene/Node.h"

namespace eng {

Place* Place::create(const Vec2& position) {
  auto* a = new Place;
  a->m_position = position;
  return autoreleased(a, true);
}

void Place::update(float) {
  if (m_target) m_target->setPosition(m_position);
}

Place* Place::copy() const {
  return create(m_position);
}

Show* Show::create() {
  return autoreleased(new Show, true);
}

void Show::update(float) {
  if (m_target) m_target->setVisible(true);
}

ActionInstant* Show::reverse() const {
  return Hide::create();
}

Hide* Hide::create() {
  return autoreleased(new Hide, true);
}

void Hide::update(float) {
  if (m_target) m_target->setVisible(false);
}

ActionInstant* Hide::reverse() const {
  return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
  return autoreleased(new ToggleVisibility, true);
}

void ToggleVisibility::update(float) {
  if (m_target) m_target->setVisible(!m_target->isVisible());
}

CallFunc* CallFunc::create(std::function<void()> fn) {
  if (!fn) {
    logError("CallFunc: no function");
    return nullptr;
  }
  // Wrapped to take and ignore a node, so update() has just one kind of function to call.
  return createWithNode([fn = std::move(fn)](Node*) { fn(); });
}

CallFunc* CallFunc::createWithNode(std::function<void(Node*)> fn, Ref* retainedTarget) {
  if (!fn) {
    logError("CallFunc: no function");
    return nullptr;
  }
  auto* a = new CallFunc;
  a->m_function = std::move(fn);
  // The stored function may hold only a raw pointer to this object; the reference keeps that
  // pointer valid as long as the action lives.
  if (retainedTarget) {
    retainedTarget->retain();
    a->m_retained = retainedTarget;
  }
  return autoreleased(a, true);
}

CallFunc::~CallFunc() {
  if (m_retained) m_retained->release();
  if (m_retainedObject) m_retainedObject->release();
}

void CallFunc::update(float) {
  // The call-back may stop this action or remove its node; the manager keeps both alive.
  Node* node = m_target;
  if (m_function) m_function(node);
}

// The copy needs its own reference to each object, since both destructors release.
CallFunc* CallFunc::copy() const {
  CallFunc* c = createWithNode(m_function, m_retained);
  if (c && m_retainedObject) {
    m_retainedObject->retain();
    c->m_retainedObject = m_retainedObject;
  }
  return c;
}

}  // namespace eng
