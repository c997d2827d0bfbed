/*
 * Keeps observers in one flat list and broadcasts by scanning it for the posted name. Target and
 * name together identify an entry when adding, removing and checking that it still exists during a
 * post. Entries are appended, so the observers of a name are called in the order they registered.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter* NotificationCenter::getInstance() {
  static NotificationCenter* instance = new NotificationCenter;
  return instance;
}

void NotificationCenter::addObserver(Ref* target, std::function<void(Ref*)> callback, const std::string& name,
                                     Ref* sender) {
  if (!target || !callback) return;
  // A repeat call changes nothing: the callback and sender given first stay in force.
  for (const Observer& o : m_observers)
    if (o.target == target && o.name == name) return;  // already observing
  m_observers.push_back({target, std::move(callback), name, sender});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
  std::erase_if(m_observers, [&](const Observer& o) { return o.target == target && o.name == name; });
}

int NotificationCenter::removeAllObservers(Ref* target) {
  return static_cast<int>(std::erase_if(m_observers, [&](const Observer& o) { return o.target == target; }));
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  // A snapshot: callbacks may add or remove observers.
  std::vector<Observer> observers = m_observers;
  for (Observer& o : observers) {
    if (o.name != name || (o.sender && o.sender != object)) continue;
    // An earlier callback in this loop may have removed this entry and destroyed its target, so
    // the live list is searched again before the call.
    bool stillThere = std::any_of(m_observers.begin(), m_observers.end(), [&](const Observer& cur) {
      return cur.target == o.target && cur.name == o.name;
    });
    if (stillThere) o.callback(object);
  }
}

std::size_t NotificationCenter::getObserverCount(const std::string& name) const {
  return static_cast<std::size_t>(std::count_if(m_observers.begin(), m_observers.end(),
                                                [&](const Observer& o) { return o.name == name; }));
}

}  // namespace eng
