#pragma once

// Named broadcasts. Observers are not retained: remove them (removeAllObservers) before they go.
// Adding or removing observers while a notification is posted is safe: a removed observer is not
// called any more, an added one first hears the next post.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// Posted by the application when it comes back to the foreground.
inline constexpr const char* kEventComeToForeground = "event_come_to_foreground";

class NotificationCenter {
 public:
  static NotificationCenter* getInstance();

  // `sender`, when given, limits the observer to posts with that object.
  void addObserver(Ref* target, std::function<void(Ref*)> callback, const std::string& name,
                   Ref* sender = nullptr);
  template <class T>
  void addObserver(T* target, void (T::*selector)(Ref*), const std::string& name, Ref* sender = nullptr) {
    static_assert(std::is_base_of_v<Ref, T>, "observer must be a Ref");
    addObserver(
        target, [target, selector](Ref* object) { (target->*selector)(object); }, name, sender);
  }
  void removeObserver(Ref* target, const std::string& name);
  int removeAllObservers(Ref* target);
  void removeAll() { m_observers.clear(); }

  void postNotification(const std::string& name, Ref* object = nullptr);
  std::size_t getObserverCount(const std::string& name) const;

 private:
  struct Observer {
    Ref* target;
    std::function<void(Ref*)> callback;
    std::string name;
    Ref* sender;
  };
  std::vector<Observer> m_observers;
};

}  // namespace eng
