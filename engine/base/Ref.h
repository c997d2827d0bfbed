#pragma once

// Intrusive reference counting with an autorelease pool.
//
// A new Ref starts with a count of 1, owned by whoever called `new`. `create()` factories call
// autorelease() before returning, so the object survives until the pool drains (once per frame,
// and once per test step); anyone who keeps it must retain() it, or hold it in a RefPtr.

#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  // Deletes the object when the last reference goes. Releasing a reference the pending
  // autoreleases still hold is an over-release: it is logged and ignored.
  void release();
  // Hands one reference to the current autorelease pool; it is released when the pool drains.
  Ref* autorelease();

  unsigned getReferenceCount() const { return m_referenceCount; }
  unsigned getPendingAutoreleases() const { return m_pendingAutoreleases; }

 protected:
  Ref() = default;

 private:
  friend class AutoreleasePool;
  unsigned m_referenceCount = 1;
  unsigned m_pendingAutoreleases = 0;
};

// The one factory idiom for reference-counted objects:
//
//   Sprite* Sprite::create(const std::string& file) {
//     auto* s = new Sprite;
//     return autoreleased(s, s->initWithFile(file));
//   }
//
// After a successful init the object is autoreleased and returned; after a failed one the
// creator's reference is released (never `delete`: init may have handed the object to someone who
// retained it) and null is returned.
template <class T>
T* autoreleased(T* object, bool ok) {
  if (!ok) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

class AutoreleasePool {
 public:
  AutoreleasePool() = default;
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;
  ~AutoreleasePool();

  void addObject(Ref* object);
  // Releases every object once per time it was added. Objects autoreleased while draining
  // (from destructors) stay in the pool for the next drain.
  void clear();
  bool contains(const Ref* object) const;
  std::size_t size() const { return m_objects.size(); }

 private:
  friend class Ref;
  void forget(const Ref* object);
  std::vector<Ref*> m_objects;
  std::vector<Ref*>* m_draining = nullptr;
};

// One pool for the whole process (all engine code runs on one thread).
class PoolManager {
 public:
  static PoolManager* getInstance();
  AutoreleasePool* getCurrentPool() { return &m_pool; }
  void drain() { m_pool.clear(); }

 private:
  AutoreleasePool m_pool;
};

// Owning pointer for members: retains what it is given, releases on reset or destruction.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* p) : m_p(p) {
    if (m_p) m_p->retain();
  }
  RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
  RefPtr(RefPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
  template <class U>
  RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
  ~RefPtr() { reset(); }

  RefPtr& operator=(const RefPtr& o) {
    reset(o.m_p);
    return *this;
  }
  RefPtr& operator=(RefPtr&& o) noexcept {
    if (this != &o) {
      T* old = std::exchange(m_p, std::exchange(o.m_p, nullptr));
      if (old) old->release();
    }
    return *this;
  }
  RefPtr& operator=(T* p) {
    reset(p);
    return *this;
  }

  // Retains the new object before releasing the old one, so self-assignment is safe.
  void reset(T* p = nullptr) {
    if (p) p->retain();
    T* old = std::exchange(m_p, p);
    if (old) old->release();
  }

  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  operator T*() const { return m_p; }

 private:
  T* m_p = nullptr;
};

// A retaining array: every element is kept alive until removed or the vector goes.
template <class T>
using RefVector = std::vector<RefPtr<T>>;

}  // namespace eng
