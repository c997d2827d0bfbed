/*
 * Routes touches to two sorted handler lists, targeted first and then standard, and remembers
 * which targeted handler claimed which touch. While dispatch() runs, m_locked keeps both lists
 * fixed: changes go to m_pending and are applied in order afterwards by apply(), the same function
 * that serves immediate changes. A removed handler is also marked dead at once, so the running
 * loops skip it.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/director/Director.h"

namespace eng {

TouchDelegate::~TouchDelegate() {
  // Only reachable while registered for delegates that are not Refs (Refs are retained).
  if (Director::hasInstance()) Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

TouchDispatcher::~TouchDispatcher() {
  removeAllDelegates();
}

// Skips dead handlers. The pointer goes into a vector, so it holds only until that list next
// changes.
TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* delegate) {
  for (auto* list : {&m_targeted, &m_standard})
    for (Handler& h : *list)
      if (h.delegate == delegate && !h.dead) return &h;
  return nullptr;
}

const TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* delegate) const {
  return const_cast<TouchDispatcher*>(this)->find(delegate);
}

// Adding A at 0, B at 0 and C at -1 gives the order C, B, A.
void TouchDispatcher::sort(std::vector<Handler>& list) {
  std::stable_sort(list.begin(), list.end(), [](const Handler& a, const Handler& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.order > b.order;  // newest first
  });
}

void TouchDispatcher::releaseHandler(Handler& h) {
  if (h.ref) h.ref->release();
  h.ref = nullptr;
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
  if (!delegate) return;
  // Retained even when the change is only queued, so the delegate outlives the wait. The reference
  // then passes to the Handler, or is released if the add is cancelled.
  Ref* ref = dynamic_cast<Ref*>(delegate);
  if (ref) ref->retain();
  Change c{Change::Add, delegate, ref, priority, false, false};
  if (m_locked)
    m_pending.push_back(c);
  else
    apply(c);
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
  if (!delegate) return;
  Ref* ref = dynamic_cast<Ref*>(delegate);
  if (ref) ref->retain();
  Change c{Change::Add, delegate, ref, priority, true, swallowsTouches};
  if (m_locked)
    m_pending.push_back(c);
  else
    apply(c);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
  if (!delegate) return;
  if (!m_locked) {
    apply({Change::Remove, delegate, nullptr, 0, false, false});
    return;
  }
  // No further calls in this dispatch; the entry goes when it ends.
  if (Handler* h = find(delegate)) h->dead = true;
  // Queued even if no handler was found, since an add of the same delegate may be waiting earlier
  // in the queue.
  m_pending.push_back({Change::Remove, delegate, nullptr, 0, false, false});
}

void TouchDispatcher::removeAllDelegates() {
  if (m_locked) {
    for (auto* list : {&m_targeted, &m_standard})
      for (Handler& h : *list)
        if (!h.dead) {
          h.dead = true;
          m_pending.push_back({Change::Remove, h.delegate, nullptr, 0, false, false});
        }
    for (Change& c : m_pending)
      if (c.kind == Change::Add) c.kind = Change::Remove;  // apply() drops its retain
    return;
  }
  for (Change& c : m_pending)
    if (c.ref) c.ref->release();
  m_pending.clear();
  for (auto* list : {&m_targeted, &m_standard}) {
    // The lists are emptied before any release, so a delegate destroyed here finds nothing left to
    // remove when its destructor calls back.
    std::vector<Handler> handlers;
    handlers.swap(*list);
    for (Handler& h : handlers) releaseHandler(h);
  }
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
  if (!delegate) return;
  Change c{Change::Priority, delegate, nullptr, priority, false, false};
  if (m_locked)
    m_pending.push_back(c);
  else
    apply(c);
}

void TouchDispatcher::apply(const Change& c) {
  // The handler leaves the list before its delegate is released: releasing may destroy the
  // delegate, whose destructor comes back here.
  auto eraseFrom = [&](std::vector<Handler>& list) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->delegate == c.delegate) {
        Ref* ref = it->ref;
        list.erase(it);
        if (ref) ref->release();
        return true;
      }
    return false;
  };
  switch (c.kind) {
    case Change::Add: {
      // Replacing: take the new settings, and count as registered now.
      eraseFrom(m_targeted) || eraseFrom(m_standard);
      auto& list = c.targeted ? m_targeted : m_standard;
      // The new reference was retained before the old one was released, so re-registering cannot
      // destroy the delegate. Claims start empty: a touch claimed under the old entry is no longer
      // delivered to the new one.
      list.push_back({c.delegate, c.ref, c.priority, ++m_order, c.targeted, c.swallows, false, {}});
      sort(list);
      break;
    }
    case Change::Remove:
      if (c.ref) c.ref->release();  // a queued add turned into a removal
      eraseFrom(m_targeted) || eraseFrom(m_standard);
      break;
    case Change::Priority:
      for (auto* list : {&m_targeted, &m_standard})
        for (Handler& h : *list)
          if (h.delegate == c.delegate) {
            h.priority = c.priority;
            // The order number is kept, so among equal priorities the delegate still ranks by when
            // it was registered. Sorting moves the elements h refers to, hence the immediate
            // return; a delegate has at most one entry.
            sort(*list);
            return;
          }
      break;
  }
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
  // Read backwards because the latest queued add or remove decides: a remove followed by an add
  // counts as registered. Priority changes do not matter here.
  for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it)
    if (it->delegate == delegate && it->kind != Change::Priority) return it->kind == Change::Add;
  return find(delegate) != nullptr;
}

// Reads the current lists only, so a queued add or priority change shows up once the dispatch has
// ended.
const int* TouchDispatcher::findPriority(const TouchDelegate* delegate) const {
  const Handler* h = find(delegate);
  return h ? &h->priority : nullptr;
}

void TouchDispatcher::forgetTouch(const Touch* touch) {
  for (auto* list : {&m_targeted, &m_standard})
    for (Handler& h : *list) std::erase(h.claimed, touch);
}

void TouchDispatcher::dispatch(const TouchList& touches, Phase phase) {
  // A dispatch started from inside a touch callback is dropped, as is everything while events are
  // switched off.
  if (!m_dispatchEvents || touches.empty() || m_locked) return;
  m_locked = true;
  TouchList unswallowed = touches;

  for (Touch* touch : touches) {
    for (Handler& h : m_targeted) {
      if (h.dead) continue;
      bool claimed;
      if (phase == Phase::Began) {
        claimed = h.delegate->onTouchBegan(touch);
        // A delegate that removed itself inside onTouchBegan gets no claim, but its true result
        // still counts for swallowing below.
        if (claimed && !h.dead) h.claimed.push_back(touch);
      } else {
        auto it = std::find(h.claimed.begin(), h.claimed.end(), touch);
        claimed = it != h.claimed.end();
        if (claimed) {
          // The claim goes before the callback runs, because the callback may reach forgetTouch()
          // and invalidate the iterator.
          if (phase != Phase::Moved) h.claimed.erase(it);
          if (phase == Phase::Moved)
            h.delegate->onTouchMoved(touch);
          else if (phase == Phase::Ended)
            h.delegate->onTouchEnded(touch);
          else
            h.delegate->onTouchCancelled(touch);
        }
      }
      // With a swallowing claimer at -1, a handler at 0 does not see the touch, while one at -2
      // has already had its turn. Moves and ends are hidden from the standard delegates in the
      // same way.
      if (claimed && h.swallows) {
        std::erase(unswallowed, touch);
        break;
      }
    }
  }

  if (!unswallowed.empty()) {
    for (Handler& h : m_standard) {
      if (h.dead) continue;
      switch (phase) {
        case Phase::Began:
          h.delegate->onTouchesBegan(unswallowed);
          break;
        case Phase::Moved:
          h.delegate->onTouchesMoved(unswallowed);
          break;
        case Phase::Ended:
          h.delegate->onTouchesEnded(unswallowed);
          break;
        case Phase::Cancelled:
          h.delegate->onTouchesCancelled(unswallowed);
          break;
      }
    }
  }

  // Unlocked first, so a delegate destroyed while changes are applied is removed immediately by
  // its destructor. The queue is swapped out so that nothing called from apply() can alter the
  // list being walked.
  m_locked = false;
  std::vector<Change> pending;
  pending.swap(m_pending);
  for (const Change& c : pending) apply(c);
}

}  // namespace eng
