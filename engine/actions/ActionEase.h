/*
 * Declares time-bending wrappers for interval actions. The base class forwards start, stop and
 * update to one inner action, and each subclass supplies only the curve, plus creation, copy and
 * reverse. Back-in and back-out reverse into each other, as do ease-in and ease-out, while
 * ease-in-out reverses into its own kind.
 */
#pragma once

// Easing: runs the given inner action (kept as it is, not cloned) with a reshaped time.

#include "engine/actions/Action.h"

namespace eng {

class ActionEase : public ActionInterval {
 public:
  bool initWithAction(ActionInterval* action);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  ActionInterval* getInnerAction() const { return m_inner.get(); }

 protected:
  ActionEase() = default;
  // Maps plain time to curve time. update() asks for it only while t is below 1, and the result
  // may leave [0, 1], as the back curves do.
  virtual float ease(float t) const = 0;
  // Set by initWithAction and used without a null check afterwards, so initialise before starting,
  // stopping, copying or reversing.
  RefPtr<ActionInterval> m_inner;
};

// Overshoots past the end and settles back.
class EaseBackOut : public ActionEase {
 public:
  static EaseBackOut* create(ActionInterval* action);
  EaseBackOut* copy() const override;
  ActionInterval* reverse() const override;

 protected:
  EaseBackOut() = default;
  float ease(float t) const override;
};

// Pulls back before it starts.
class EaseBackIn : public ActionEase {
 public:
  static EaseBackIn* create(ActionInterval* action);
  EaseBackIn* copy() const override;
  ActionInterval* reverse() const override;

 protected:
  EaseBackIn() = default;
  float ease(float t) const override;
};

// t^rate: slow start.
class EaseIn : public ActionEase {
 public:
  static EaseIn* create(ActionInterval* action, float rate);
  EaseIn* copy() const override;
  ActionInterval* reverse() const override;

 protected:
  EaseIn() = default;
  float ease(float t) const override;
  float m_rate = 2.f;
};

// t^(1/rate): slow end.
class EaseOut : public ActionEase {
 public:
  static EaseOut* create(ActionInterval* action, float rate);
  EaseOut* copy() const override;
  ActionInterval* reverse() const override;

 protected:
  EaseOut() = default;
  float ease(float t) const override;
  float m_rate = 2.f;
};

// Slow at both ends: a power curve up to the middle, then the same curve turned round.
class EaseInOut : public ActionEase {
 public:
  static EaseInOut* create(ActionInterval* action, float rate);
  EaseInOut* copy() const override;
  ActionInterval* reverse() const override;

 protected:
  EaseInOut() = default;
  float ease(float t) const override;
  float m_rate = 2.f;
};

}  // namespace eng
