/*
 * Keeps one element per target node, holding that node's actions in the order they were added, and
 * steps them from update(). m_elements (for order) and m_index (for lookup) point to the same
 * elements. Each listed action holds one reference, and each element holds one on its target.
 * While update() runs, detach() only nulls slots, so indexes and element pointers stay valid;
 * compact() later drops null slots, empty elements and their hold on the target.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace eng {

ActionManager::~ActionManager() {
  removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
  auto it = m_index.find(target);
  return it == m_index.end() ? nullptr : it->second;
}

// The paused argument counts only when the target has no element yet; an existing element keeps
// its own flag. An action already managed is stopped and taken out first, then started afresh.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  action->retain();  // held across the move below
  if (action->m_managedBy) removeAction(action);
  Element* e = find(target);
  if (!e) {
    e = new Element{target, {}, paused};
    target->retain();
    m_elements.push_back(e);
    m_index[target] = e;
  }
  e->actions.push_back(action);  // keeps the retain taken above
  action->m_managedBy = target;
  action->startWithTarget(target);
}

// The caller releases the returned action once it no longer touches the element: releasing may
// destroy nodes, which come back into the manager.
Action* ActionManager::detach(Element& e, std::size_t index) {
  Action* a = e.actions[index];
  a->m_managedBy = nullptr;
  // Erasing here would shift the slots that update() is walking by index.
  if (m_updating)
    e.actions[index] = nullptr;
  else
    e.actions.erase(e.actions.begin() + static_cast<std::ptrdiff_t>(index));
  return a;
}

// A removed action is stopped (Blink puts visibility back, wrappers stop their inner action).
void ActionManager::finish(Action* action) {
  action->stop();
  action->release();
}

void ActionManager::removeAction(Action* action) {
  if (!action || !action->m_managedBy) return;
  Element* e = find(action->m_managedBy);
  if (!e) return;
  auto it = std::find(e->actions.begin(), e->actions.end(), action);
  if (it == e->actions.end()) return;
  Action* a = detach(*e, static_cast<std::size_t>(it - e->actions.begin()));
  compact();
  finish(a);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Element* e = find(target);
  if (!e) return;
  Action* removed = nullptr;
  for (std::size_t i = 0; i < e->actions.size(); ++i)
    if (e->actions[i] && e->actions[i]->getTag() == tag) {
      removed = detach(*e, i);
      break;
    }
  compact();
  if (removed) finish(removed);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Element* e = find(target);
  if (!e) return;
  std::vector<Action*> removed;
  // Backwards, so an erase outside update() shifts only slots already visited. The actions are
  // therefore stopped in reverse order.
  for (std::size_t i = e->actions.size(); i-- > 0;)
    if (e->actions[i]) removed.push_back(detach(*e, i));
  // May delete e, so only the collected actions are used from here on.
  compact();
  for (Action* a : removed) finish(a);
}

void ActionManager::removeAllActions() {
  // Copied first, as each removal can shrink m_elements.
  std::vector<Node*> targets;
  for (Element* e : m_elements) targets.push_back(e->target);
  for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  if (Element* e = find(target))
    for (Action* a : e->actions)
      if (a && a->getTag() == tag) return a;
  return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
  Element* e = find(target);
  if (!e) return 0;
  return static_cast<std::size_t>(
      std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
  if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  Element* e = find(target);
  return e && e->paused;
}

void ActionManager::update(float dt) {
  if (m_updating) return;
  m_updating = true;
  // Elements added during the loop lie beyond this count and wait for the next update, as do
  // actions beyond actionCount. With 2 actions and a third added by the first, j still ends after
  // 1.
  const std::size_t elementCount = m_elements.size();
  for (std::size_t i = 0; i < elementCount; ++i) {
    Element* e = m_elements[i];
    const std::size_t actionCount = e->actions.size();
    // The pause flag is read before each step, so an action that pauses its own target holds back
    // those after it.
    for (std::size_t j = 0; j < actionCount && !e->paused; ++j) {
      Action* a = e->actions[j];
      if (!a) continue;
      // Keeps a alive for the checks below even if its own step removes it.
      a->retain();
      a->step(dt);
      // The step may have removed the action (stopAllActions from a call-back) or moved it.
      if (j < e->actions.size() && e->actions[j] == a && a->isDone()) {
        a->stop();
        // stop() may have removed the action too, so the slot is compared again.
        if (j < e->actions.size() && e->actions[j] == a) detach(*e, j)->release();  // still held by a
      }
      a->release();
    }
  }
  m_updating = false;
  compact();
}

void ActionManager::compact() {
  if (m_updating) return;
  std::vector<Node*> released;
  for (Element*& e : m_elements) {
    std::erase(e->actions, nullptr);
    if (e->actions.empty()) {
      m_index.erase(e->target);
      released.push_back(e->target);
      delete e;
      e = nullptr;
    }
  }
  std::erase(m_elements, nullptr);
  // Released last: a node destructor may come back into the manager.
  for (Node* n : released) n->release();
}

std::size_t ActionManager::getRunningActionCount() const {
  std::size_t n = 0;
  for (Element* e : m_elements) n += numberOfRunningActionsInTarget(e->target);
  return n;
}

}  // namespace eng
