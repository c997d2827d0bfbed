/*
 * Turns frame time into progress for actions: an interval's step passes the elapsed fraction of
 * its duration to update, while an instant's step passes 1 straight away. Starting an interval
 * rewinds its elapsed time. The copy and reverse defaults log an error and return null, so callers
 * must check the result.
 */
#include "engine/actions/Action.h"

#include <typeinfo>

#include "engine/platform/Log.h"

namespace eng {

namespace {
// Frame times add up in floats; a duration reached within this counts as reached.
constexpr float kElapsedSlack = 1e-5f;
}  // namespace

Action* Action::copy() const {
  logError("action %s cannot be copied", typeid(*this).name());
  return nullptr;
}

void Action::startWithTarget(Node* target) {
  m_originalTarget = target;
  m_target = target;
}

// Leaves m_originalTarget set, so only the current target is forgotten.
void Action::stop() {
  m_target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

FiniteTimeAction* FiniteTimeAction::reverse() const {
  logError("action %s cannot be reversed", typeid(*this).name());
  return nullptr;
}

FiniteTimeAction* FiniteTimeAction::copy() const {
  return static_cast<FiniteTimeAction*>(Action::copy());
}

bool ActionInterval::initWithDuration(float duration) {
  m_duration = duration > 0.f ? duration : 0.f;
  m_elapsed = 0.f;
  return true;
}

bool ActionInterval::isDone() const {
  return m_elapsed + kElapsedSlack >= m_duration;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_elapsed = 0.f;
}

// With duration 0.5, 0.25 elapsed gives t = 0.5, and any overshoot gives exactly 1. A zero
// duration counts as done at dt 0, which avoids 0 / 0.
void ActionInterval::step(float dt) {
  m_elapsed += dt;
  float t = isDone() ? 1.f : m_elapsed / m_duration;
  update(t < 0.f ? 0.f : t);
}

ActionInterval* ActionInterval::copy() const {
  return static_cast<ActionInterval*>(Action::copy());
}

ActionInterval* ActionInterval::reverse() const {
  return static_cast<ActionInterval*>(FiniteTimeAction::reverse());
}

void ActionInstant::step(float) {
  update(1.f);
}

ActionInstant* ActionInstant::copy() const {
  return static_cast<ActionInstant*>(Action::copy());
}

ActionInstant* ActionInstant::reverse() const {
  return static_cast<ActionInstant*>(FiniteTimeAction::reverse());
}

}  // namespace eng
