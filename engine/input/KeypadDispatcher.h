#pragma once

// Back (and menu) key delivery: every registered delegate gets the key, in order of
// registration. Registering and removing during delivery take effect when it ends; a removed
// delegate gets no further call at once. A delegate that is a Ref is retained while registered.

#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class KeypadDelegate {
 public:
  virtual ~KeypadDelegate();
  virtual void keyBackClicked() {}
  virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
 public:
  KeypadDispatcher() = default;
  KeypadDispatcher(const KeypadDispatcher&) = delete;
  KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;
  ~KeypadDispatcher();

  void addDelegate(KeypadDelegate* delegate);
  void removeDelegate(KeypadDelegate* delegate);
  void removeAllDelegates();
  bool isRegistered(const KeypadDelegate* delegate) const;

  void dispatchBackClicked() { dispatch(false); }
  void dispatchMenuClicked() { dispatch(true); }

 private:
  struct Entry {
    KeypadDelegate* delegate;
    Ref* ref;
    bool dead = false;
  };
  void dispatch(bool menu);
  void compact();

  std::vector<Entry> m_entries;
  std::vector<Entry> m_added;
  bool m_locked = false;
};

}  // namespace eng
