/*
 * Keeps the key delegates in a list and calls them in turn. Removal only marks an entry dead, and
 * compact() later drops it. While m_locked is set, m_entries neither grows nor shrinks, so the
 * index loop in dispatch() stays valid even if a delegate registers or removes others.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/director/Director.h"

namespace eng {

KeypadDelegate::~KeypadDelegate() {
  if (Director::hasInstance()) Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
}

KeypadDispatcher::~KeypadDispatcher() {
  removeAllDelegates();
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
  if (!delegate || isRegistered(delegate)) return;
  Ref* ref = dynamic_cast<Ref*>(delegate);
  if (ref) ref->retain();
  (m_locked ? m_added : m_entries).push_back({delegate, ref});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
  for (auto* list : {&m_entries, &m_added})
    for (Entry& e : *list)
      if (e.delegate == delegate && !e.dead) e.dead = true;
  if (!m_locked) compact();
}

void KeypadDispatcher::removeAllDelegates() {
  for (auto* list : {&m_entries, &m_added})
    for (Entry& e : *list) e.dead = true;
  if (!m_locked) compact();
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
  for (auto* list : {&m_entries, &m_added})
    for (const Entry& e : *list)
      if (e.delegate == delegate && !e.dead) return true;
  return false;
}

void KeypadDispatcher::dispatch(bool menu) {
  // A key dispatched from inside a key callback is dropped.
  if (m_locked) return;
  m_locked = true;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].dead) continue;
    KeypadDelegate* d = m_entries[i].delegate;
    if (menu)
      d->keyMenuClicked();
    else
      d->keyBackClicked();
  }
  m_locked = false;
  compact();
}

// Merges the queued entries, then drops the dead ones. Releases come last, because the final
// release may destroy a delegate whose destructor calls removeDelegate() and so re-enters here; by
// then the lists are consistent.
void KeypadDispatcher::compact() {
  for (Entry& e : m_added) m_entries.push_back(e);
  m_added.clear();
  std::vector<Ref*> released;
  std::erase_if(m_entries, [&](const Entry& e) {
    if (e.dead && e.ref) released.push_back(e.ref);
    return e.dead;
  });
  for (Ref* r : released) r->release();
}

}  // namespace eng
