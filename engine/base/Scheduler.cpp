/*
 * Steps the per-frame callbacks and then the interval timers, both held in flat lists of entries
 * keyed by target. The main lists must not grow, shrink or reorder while update() walks them, so
 * new entries wait in side lists and removed ones are only marked dead. compact() then erases the
 * dead and merges the waiting ones. Lookups search main and side lists alike and skip the dead.
 * m_entries counts each target's live entries across the four lists, so code that adds or retires
 * an entry must adjust it too.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

namespace eng {

namespace {
// Float frame times add up to a hair under the interval (60 x 1/60 s < 1 s); allow for it.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// The pointer leads into a vector, so it is good only until the lists next grow or are compacted.
Scheduler::Timer* Scheduler::findTimer(SEL_SCHEDULE selector, const Ref* target) {
  for (auto* list : {&m_timers, &m_newTimers})
    for (Timer& t : *list)
      if (!t.dead && t.target == target && t.selector == selector) return &t;
  return nullptr;
}

Scheduler::Update* Scheduler::findUpdate(const Ref* target) {
  for (auto* list : {&m_updates, &m_newUpdates})
    for (Update& u : *list)
      if (!u.dead && u.target == target) return &u;
  return nullptr;
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat,
                                 float delay, bool paused) {
  if (!selector || !target) return;
  if (Timer* t = findTimer(selector, target)) {
    // The timer restarts from zero in place; its current paused state is kept and the argument is
    // not used.
    t->interval = std::max(0.f, interval);
    t->delay = std::max(0.f, delay);
    t->repeat = repeat;
    t->elapsed = 0;
    t->timesExecuted = 0;
    return;
  }
  Timer t{target, selector, std::max(0.f, interval), std::max(0.f, delay), 0, repeat, 0, paused};
  (m_updating ? m_newTimers : m_timers).push_back(t);
  ++m_entries[target];
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
  if (Timer* t = findTimer(selector, target)) {
    t->dead = true;
    m_needsCompact = true;
    if (--m_entries[target] == 0) m_entries.erase(target);
  }
  if (!m_updating) compact();
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
  return const_cast<Scheduler*>(this)->findTimer(selector, target) != nullptr;
}

void Scheduler::insertUpdate(Update entry) {
  // upper_bound lands after entries of equal priority, which keeps the order of scheduling: with
  // priorities 0, 0, 5, a new 0 goes in at index 2.
  auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), entry.priority,
                              [](int p, const Update& u) { return p < u.priority; });
  m_updates.insert(pos, std::move(entry));
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback) {
  if (!target || !callback) return;
  if (Update* u = findUpdate(target)) {
    if (u->priority == priority) {
      u->callback = std::move(callback);
      return;
    }
    // New priority: drop the old entry and queue a fresh one.
    paused = u->paused;
    u->dead = true;
    m_needsCompact = true;
    --m_entries[target];
  }
  Update entry{target, priority, paused, false, std::move(callback)};
  if (m_updating)
    m_newUpdates.push_back(std::move(entry));
  else
    insertUpdate(std::move(entry));
  ++m_entries[target];
  if (!m_updating) compact();
}

void Scheduler::unscheduleUpdate(Ref* target) {
  if (Update* u = findUpdate(target)) {
    u->dead = true;
    m_needsCompact = true;
    if (--m_entries[target] == 0) m_entries.erase(target);
  }
  if (!m_updating) compact();
}

bool Scheduler::isUpdateScheduled(const Ref* target) const {
  return const_cast<Scheduler*>(this)->findUpdate(target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
  auto it = m_entries.find(target);
  if (it == m_entries.end()) return;
  m_entries.erase(it);
  for (auto* list : {&m_timers, &m_newTimers})
    for (Timer& t : *list)
      if (t.target == target) t.dead = true;
  for (auto* list : {&m_updates, &m_newUpdates})
    for (Update& u : *list)
      if (u.target == target) u.dead = true;
  m_needsCompact = true;
  if (!m_updating) compact();
}

void Scheduler::unscheduleAllSelectorsForTarget(Ref* target) {
  auto it = m_entries.find(target);
  if (it == m_entries.end()) return;
  for (auto* list : {&m_timers, &m_newTimers})
    for (Timer& t : *list)
      if (!t.dead && t.target == target) {
        t.dead = true;
        --it->second;
      }
  // What is left counts the per-frame update: two timers and an update go from 3 to 1 and the key
  // stays, while two timers alone reach 0 and it goes.
  if (it->second <= 0) m_entries.erase(it);
  m_needsCompact = true;
  if (!m_updating) compact();
}

void Scheduler::unscheduleAll() {
  for (auto* list : {&m_timers, &m_newTimers})
    for (Timer& t : *list) t.dead = true;
  for (auto* list : {&m_updates, &m_newUpdates})
    for (Update& u : *list) u.dead = true;
  m_entries.clear();
  m_needsCompact = true;
  if (!m_updating) compact();
}

// The flag sits on the entries, not on the target: something scheduled afterwards starts with the
// paused value passed in.
void Scheduler::pauseTarget(Ref* target) {
  if (!m_entries.contains(target)) return;
  for (auto* list : {&m_timers, &m_newTimers})
    for (Timer& t : *list)
      if (t.target == target) t.paused = true;
  for (auto* list : {&m_updates, &m_newUpdates})
    for (Update& u : *list)
      if (u.target == target) u.paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
  if (!m_entries.contains(target)) return;
  for (auto* list : {&m_timers, &m_newTimers})
    for (Timer& t : *list)
      if (t.target == target) t.paused = false;
  for (auto* list : {&m_updates, &m_newUpdates})
    for (Update& u : *list)
      if (u.target == target) u.paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
  // The first live entry answers for the target, timers ahead of the per-frame update.
  for (auto* list : {&m_timers, &m_newTimers})
    for (const Timer& t : *list)
      if (!t.dead && t.target == target) return t.paused;
  for (auto* list : {&m_updates, &m_newUpdates})
    for (const Update& u : *list)
      if (!u.dead && u.target == target) return u.paused;
  return false;
}

// Fires at most once per step, however long dt is, and hands the callback the whole time since the
// last firing. With interval 0.5 and steps of 0.2, it fires on the third step with 0.6.
void Scheduler::tick(Timer& t, float dt) {
  t.elapsed += dt;
  bool first = t.timesExecuted == 0;
  // A delay replaces the interval for the first call instead of adding to it: delay 2 and interval
  // 0.5 give calls at about 2, 2.5 and 3 seconds.
  double due = (first && t.delay > 0) ? t.delay : t.interval;
  if (t.elapsed + kTimeSlack < due) return;
  float elapsed = static_cast<float>(t.elapsed);
  t.elapsed = 0;
  ++t.timesExecuted;
  // With repeat 2 the third call is the last, as timesExecuted is then 3; with repeat 0 it is the
  // first.
  bool last = t.repeat != kRepeatForever && t.timesExecuted > t.repeat;
  Ref* target = t.target;
  SEL_SCHEDULE selector = t.selector;
  if (last) {
    // Retire before the call so the callback may schedule the same selector anew.
    t.dead = true;
    m_needsCompact = true;
    if (--m_entries[target] == 0) m_entries.erase(target);
  }
  // The callback may drop the last other reference to its target, so this one keeps the object
  // alive until the member call returns.
  target->retain();
  (target->*selector)(elapsed);
  target->release();
}

void Scheduler::update(float dt) {
  if (m_updating) return;
  m_updating = true;
  for (std::size_t i = 0; i < m_updates.size(); ++i) {
    Update& u = m_updates[i];
    if (u.dead || u.paused) continue;
    Ref* target = u.target;
    target->retain();
    // Copy: the callback may replace itself.
    auto callback = u.callback;
    callback(dt);
    target->release();
  }
  for (std::size_t i = 0; i < m_timers.size(); ++i) {
    Timer& t = m_timers[i];
    if (t.dead || t.paused) continue;
    tick(t, dt);
  }
  // The flag must drop first, or compact() would return at once and leave the new entries waiting.
  m_updating = false;
  compact();
}

void Scheduler::compact() {
  if (m_updating) return;
  if (m_needsCompact) {
    std::erase_if(m_timers, [](const Timer& t) { return t.dead; });
    std::erase_if(m_updates, [](const Update& u) { return u.dead; });
    m_needsCompact = false;
  }
  // Timers both added and removed within one update() are dropped here without ever reaching the
  // main list.
  for (Timer& t : m_newTimers)
    if (!t.dead) m_timers.push_back(t);
  m_newTimers.clear();
  for (Update& u : m_newUpdates)
    if (!u.dead) insertUpdate(std::move(u));
  m_newUpdates.clear();
}

std::size_t Scheduler::getTimerCount() const {
  std::size_t n = 0;
  for (auto* list : {&m_timers, &m_newTimers})
    for (const Timer& t : *list) n += !t.dead;
  return n;
}

std::size_t Scheduler::getUpdateCount() const {
  std::size_t n = 0;
  for (auto* list : {&m_updates, &m_newUpdates})
    for (const Update& u : *list) n += !u.dead;
  return n;
}

}  // namespace eng
