/*
 * Runs an inner interval action along a bent time curve. The wrapper takes the inner action's
 * duration, and each update sends t through ease() and hands the result to the inner action, which
 * starts and stops together with the wrapper. Copy and reverse build a new wrapper around the
 * inner action's copy or reverse.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/base/Assert.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {
constexpr float kBackOvershoot = 1.70158f;

}  // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
  if (!action) {
    logError("ease: null action");
    PF_ASSERT(action != nullptr, "check the inner action's create() result");
    return false;
  }
  m_inner = action;
  return ActionInterval::initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_inner->startWithTarget(target);
}

void ActionEase::stop() {
  m_inner->stop();
  ActionInterval::stop();
}

// The last update hands over exactly 1 whatever rounding the curve has, because inner actions such
// as Sequence and Repeat finish on t >= 1.
void ActionEase::update(float t) {
  m_inner->update(t >= 1.f ? 1.f : ease(t));
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
  auto* a = new EaseBackOut;
  return autoreleased(a, a->initWithAction(action));
}

float EaseBackOut::ease(float t) const {
  t -= 1.f;
  return t * t * ((kBackOvershoot + 1.f) * t + kBackOvershoot) + 1.f;
}

EaseBackOut* EaseBackOut::copy() const {
  ActionInterval* c = m_inner->copy();
  return c ? create(c) : nullptr;
}

ActionInterval* EaseBackOut::reverse() const {
  ActionInterval* r = m_inner->reverse();
  return r ? EaseBackIn::create(r) : nullptr;
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
  auto* a = new EaseBackIn;
  return autoreleased(a, a->initWithAction(action));
}

// Mirror image of EaseBackOut: t = 0.5 gives about -0.088, so the inner action receives values
// below 0.
float EaseBackIn::ease(float t) const {
  return t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot);
}

EaseBackIn* EaseBackIn::copy() const {
  ActionInterval* c = m_inner->copy();
  return c ? create(c) : nullptr;
}

ActionInterval* EaseBackIn::reverse() const {
  ActionInterval* r = m_inner->reverse();
  return r ? EaseBackOut::create(r) : nullptr;
}

// The null checks keep a failed inner copy or reverse away from create(), which would log and
// assert. The rate carries over unchanged.
#define PF_RATE_EASE(Name, Reverse)                        \
  Name* Name::create(ActionInterval* action, float rate) { \
    auto* a = new Name;                                    \
    a->m_rate = rate;                                      \
    return autoreleased(a, a->initWithAction(action));     \
  }                                                        \
  Name* Name::copy() const {                               \
    ActionInterval* c = m_inner->copy();                   \
    return c ? create(c, m_rate) : nullptr;                \
  }                                                        \
  ActionInterval* Name::reverse() const {                  \
    ActionInterval* r = m_inner->reverse();                \
    return r ? Reverse::create(r, m_rate) : nullptr;       \
  }

PF_RATE_EASE(EaseIn, EaseOut)
PF_RATE_EASE(EaseOut, EaseIn)
PF_RATE_EASE(EaseInOut, EaseInOut)
#undef PF_RATE_EASE

float EaseIn::ease(float t) const {
  return std::pow(t, m_rate);
}
float EaseOut::ease(float t) const {
  return std::pow(t, 1.f / m_rate);
}

// Each half covers half the distance. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875;
// both halves meet at 0.5.
float EaseInOut::ease(float t) const {
  t *= 2.f;
  if (t < 1.f) return 0.5f * std::pow(t, m_rate);
  return 1.f - 0.5f * std::pow(2.f - t, m_rate);
}

}  // namespace eng
