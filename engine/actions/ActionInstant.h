#pragma once

// Instant actions: they do their work in one update(1).
//
// Call-backs: the member-function forms retain their target object until the action goes, so a
// call-back can never reach a destroyed target. Give them a Ref; release it, never delete it.

#include <functional>
#include <type_traits>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace eng {

class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  void update(float t) override;
  Place* copy() const override;

 protected:
  Place() = default;
  Vec2 m_position;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  void update(float t) override;
  Show* copy() const override { return create(); }
  ActionInstant* reverse() const override;

 protected:
  Show() = default;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  void update(float t) override;
  Hide* copy() const override { return create(); }
  ActionInstant* reverse() const override;

 protected:
  Hide() = default;
};

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  void update(float t) override;
  ToggleVisibility* copy() const override { return create(); }
  ToggleVisibility* reverse() const override { return create(); }

 protected:
  ToggleVisibility() = default;
};

// Calls a function with the node the action runs on.
class CallFunc : public ActionInstant {
 public:
  // No arguments.
  static CallFunc* create(std::function<void()> fn);
  template <class T>
  static CallFunc* create(T* target, void (T::*selector)()) {
    static_assert(std::is_base_of_v<Ref, T>, "call-back target must be a Ref");
    if (!target || !selector) return create(std::function<void()>{});
    return createWithNode([target, selector](Node*) { (target->*selector)(); }, target);
  }
  // The node the action runs on.
  static CallFunc* createWithNode(std::function<void(Node*)> fn, Ref* retainedTarget = nullptr);

  ~CallFunc() override;
  void update(float t) override;
  CallFunc* copy() const override;
  CallFunc* reverse() const override { return copy(); }

 protected:
  CallFunc() = default;
  std::function<void(Node*)> m_function;
  Ref* m_retained = nullptr;  // the call-back's target and/or object
  Ref* m_retainedObject = nullptr;
  friend class CallFuncN;
  friend class CallFuncND;
  friend class CallFuncO;
};

// (target->*selector)(node)
class CallFuncN {
 public:
  template <class T>
  static CallFunc* create(T* target, void (T::*selector)(Node*)) {
    static_assert(std::is_base_of_v<Ref, T>, "call-back target must be a Ref");
    if (!target || !selector) return CallFunc::create(std::function<void()>{});
    return CallFunc::createWithNode([target, selector](Node* node) { (target->*selector)(node); }, target);
  }
};

// (target->*selector)(node, data); the data pointer is passed as it is.
class CallFuncND {
 public:
  template <class T>
  static CallFunc* create(T* target, void (T::*selector)(Node*, void*), void* data) {
    static_assert(std::is_base_of_v<Ref, T>, "call-back target must be a Ref");
    if (!target || !selector) return CallFunc::create(std::function<void()>{});
    return CallFunc::createWithNode([target, selector, data](Node* node) { (target->*selector)(node, data); },
                                    target);
  }
};

// (target->*selector)(object); the object is retained too.
class CallFuncO {
 public:
  template <class T>
  static CallFunc* create(T* target, void (T::*selector)(Ref*), Ref* object) {
    static_assert(std::is_base_of_v<Ref, T>, "call-back target must be a Ref");
    if (!target || !selector) return CallFunc::create(std::function<void()>{});
    CallFunc* a =
        CallFunc::createWithNode([target, selector, object](Node*) { (target->*selector)(object); }, target);
    if (a && object) {
      object->retain();
      a->m_retainedObject = object;
    }
    return a;
  }
};

}  // namespace eng
