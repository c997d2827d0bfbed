#pragma once

// Actions change a node over time. The action manager steps every running action once per
// frame with the frame time; an interval action turns its elapsed time into t in [0, 1] and calls
// update(t), with exactly t = 1 on its last step. An action can be started again at any time
// (startWithTarget resets it); there is no "already running" check.
//
// Writing an interval action: override startWithTarget (call the base first) and update(t);
// override copy() and reverse() if they are needed. Wrappers (Sequence, Spawn, Repeat, easing...)
// keep the very actions they are given; they never clone them.

#include "engine/base/Ref.h"

namespace eng {

class Node;

inline constexpr int kActionTagInvalid = -1;

class Action : public Ref {
 public:
  // A fresh, autoreleased action with the same parameters; null (with a log line) for an action
  // that cannot be copied.
  virtual Action* copy() const;
  virtual bool isDone() const { return true; }
  virtual void startWithTarget(Node* target);
  // Called by the manager when the action finishes or is removed. The target link is cleared.
  virtual void stop();
  virtual void step(float dt);
  virtual void update(float t);

  Node* getTarget() const { return m_target; }
  void setTarget(Node* target) { m_target = target; }
  Node* getOriginalTarget() const { return m_originalTarget; }
  int getTag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }

 protected:
  Action() = default;
  Node* m_target = nullptr;
  Node* m_originalTarget = nullptr;
  int m_tag = kActionTagInvalid;

 private:
  friend class ActionManager;
  Node* m_managedBy = nullptr;  // the node whose action list holds this action
};

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return m_duration; }
  void setDuration(float duration) { m_duration = duration; }
  // A fresh, autoreleased action doing the opposite; null (with a log line) if there is none.
  virtual FiniteTimeAction* reverse() const;
  FiniteTimeAction* copy() const override;

 protected:
  float m_duration = 0.f;
};

class ActionInterval : public FiniteTimeAction {
 public:
  bool initWithDuration(float duration);
  bool isDone() const override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  float getElapsed() const { return m_elapsed; }
  ActionInterval* copy() const override;
  ActionInterval* reverse() const override;

 protected:
  float m_elapsed = 0.f;
};

class ActionInstant : public FiniteTimeAction {
 public:
  bool isDone() const override { return true; }
  void step(float dt) override;
  ActionInstant* copy() const override;
  ActionInstant* reverse() const override;
};

}  // namespace eng
