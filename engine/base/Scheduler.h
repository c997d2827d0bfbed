#pragma once

// Timers and per-frame updates, stepped once per frame by the director.
//
// A target is any Ref; it is retained only while one of its callbacks runs, so a callback may
// remove or release its own node. Scheduling, unscheduling, pausing and resuming are all safe
// from inside callbacks: entries added during update() first run on the next frame, entries
// removed during update() never run again.

#include <climits>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

using SEL_SCHEDULE = void (Ref::*)(float);

template <class T>
SEL_SCHEDULE toScheduleSelector(void (T::*fn)(float)) {
  static_assert(std::is_base_of_v<Ref, T>, "selector must belong to a Ref class");
  return static_cast<SEL_SCHEDULE>(fn);
}

inline constexpr unsigned kRepeatForever = UINT_MAX - 1;

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Calls (target->*selector)(elapsed) every `interval` seconds (0 = every frame), after an
  // optional first `delay`; `repeat` more times after the first call (kRepeatForever = no end).
  // Scheduling a selector that is already scheduled for the target replaces its timing.
  void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay,
                        bool paused);
  void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
  bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

  // One per-frame callback per target; lower priority values run first, equal ones in order of
  // scheduling. Scheduling again replaces priority and callback.
  void scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback);
  void unscheduleUpdate(Ref* target);
  bool isUpdateScheduled(const Ref* target) const;

  // Timers only; the per-frame update stays.
  void unscheduleAllSelectorsForTarget(Ref* target);
  void unscheduleAllForTarget(Ref* target);
  void unscheduleAll();

  // A paused target's timers keep their elapsed time and resume where they stopped.
  void pauseTarget(Ref* target);
  void resumeTarget(Ref* target);
  bool isTargetPaused(const Ref* target) const;

  void update(float dt);

  std::size_t getTimerCount() const;
  std::size_t getUpdateCount() const;

 private:
  struct Timer {
    Ref* target;
    SEL_SCHEDULE selector;
    double interval;
    double delay;
    double elapsed = 0;
    unsigned repeat;
    unsigned timesExecuted = 0;
    bool paused;
    bool dead = false;
  };
  struct Update {
    Ref* target;
    int priority;
    bool paused;
    bool dead = false;
    std::function<void(float)> callback;
  };

  Timer* findTimer(SEL_SCHEDULE selector, const Ref* target);
  Update* findUpdate(const Ref* target);
  void insertUpdate(Update entry);
  void compact();
  void tick(Timer& timer, float dt);

  std::vector<Timer> m_timers;
  std::vector<Update> m_updates;  // sorted by priority, stable
  std::vector<Timer> m_newTimers;
  std::vector<Update> m_newUpdates;
  // Entries per target (live ones, pending included), so pausing a target with nothing
  // scheduled costs one lookup.
  std::unordered_map<const Ref*, int> m_entries;
  bool m_updating = false;
  bool m_needsCompact = false;
};

}  // namespace eng
