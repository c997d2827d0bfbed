#pragma once

// Touch delivery.
//
// Targeted delegates get one touch at a time, in ascending priority; among equal priorities the
// one registered last comes first (an overlay opened later sits over the screen under it). A
// delegate claims a touch by returning true from onTouchBegan and alone (with other claimers)
// gets its moved/ended/cancelled; a swallowing claimer hides the touch from everyone after it.
// Standard delegates then get, in the same priority order, all touches nobody swallowed.
//
// Adding, removing and re-prioritising during a dispatch take effect when it ends; a removed
// delegate gets no further calls at once. A delegate that is a Ref is retained while registered.

#include <vector>

#include "engine/input/Touch.h"

namespace eng {

class TouchDelegate {
 public:
  virtual ~TouchDelegate();

  // Targeted.
  virtual bool onTouchBegan(Touch*) { return false; }
  virtual void onTouchMoved(Touch*) {}
  virtual void onTouchEnded(Touch*) {}
  virtual void onTouchCancelled(Touch*) {}

  // Standard.
  virtual void onTouchesBegan(const TouchList&) {}
  virtual void onTouchesMoved(const TouchList&) {}
  virtual void onTouchesEnded(const TouchList&) {}
  virtual void onTouchesCancelled(const TouchList&) {}
};

class TouchDispatcher {
 public:
  TouchDispatcher() = default;
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;
  ~TouchDispatcher();

  // Registering an already registered delegate replaces its kind, priority and swallowing.
  void addStandardDelegate(TouchDelegate* delegate, int priority);
  void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
  void removeDelegate(TouchDelegate* delegate);
  void removeAllDelegates();
  void setPriority(int priority, TouchDelegate* delegate);

  // Pending changes included.
  bool isRegistered(const TouchDelegate* delegate) const;
  // Null when not registered.
  const int* findPriority(const TouchDelegate* delegate) const;

  // Off during scene transitions.
  void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }
  bool isDispatchEvents() const { return m_dispatchEvents; }

  void touchesBegan(const TouchList& touches) { dispatch(touches, Phase::Began); }
  void touchesMoved(const TouchList& touches) { dispatch(touches, Phase::Moved); }
  void touchesEnded(const TouchList& touches) { dispatch(touches, Phase::Ended); }
  void touchesCancelled(const TouchList& touches) { dispatch(touches, Phase::Cancelled); }
  // The touch is gone (its end was not dispatched, e.g. during a transition): drop every claim.
  void forgetTouch(const Touch* touch);

 private:
  enum class Phase { Began, Moved, Ended, Cancelled };
  struct Handler {
    TouchDelegate* delegate;
    Ref* ref;  // retained, or null
    int priority;
    unsigned order;
    bool targeted;
    bool swallows;
    bool dead = false;
    std::vector<Touch*> claimed;
  };
  struct Change {
    enum Kind { Add, Remove, Priority } kind;
    TouchDelegate* delegate;
    Ref* ref;  // retained for a queued Add
    int priority;
    bool targeted;
    bool swallows;
  };

  void dispatch(const TouchList& touches, Phase phase);
  void apply(const Change& change);
  void sort(std::vector<Handler>& list);
  Handler* find(const TouchDelegate* delegate);
  const Handler* find(const TouchDelegate* delegate) const;
  void releaseHandler(Handler& h);

  std::vector<Handler> m_targeted;
  std::vector<Handler> m_standard;
  std::vector<Change> m_pending;
  unsigned m_order = 0;
  bool m_locked = false;
  bool m_dispatchEvents = true;
};

}  // namespace eng
