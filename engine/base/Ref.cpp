#include "engine/base/Ref.h"

#include <algorithm>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/platform/Log.h"

namespace eng {

Ref::~Ref() {
  // A Ref destroyed while the pool still holds it (e.g. deleted by hand after autorelease):
  // drop the pool's entries so the drain does not touch freed memory.
  if (m_pendingAutoreleases > 0) {
    logError("Ref %p destroyed with %u pending autoreleases", static_cast<void*>(this),
             m_pendingAutoreleases);
    PF_ASSERT(m_pendingAutoreleases == 0 && "deleted while autoreleased",
              "never delete a Ref: call release() (or let the RefPtr holding it go)");
    PoolManager::getInstance()->getCurrentPool()->forget(this);
  }
}

void Ref::retain() {
  ++m_referenceCount;
}

void Ref::release() {
  if (m_referenceCount == 0 || m_referenceCount <= m_pendingAutoreleases) {
    logError("Ref %p over-released (count %u, pending autoreleases %u)", static_cast<void*>(this),
             m_referenceCount, m_pendingAutoreleases);
    PF_ASSERT(false && "over-release",
              "release only references you own: an object from create() is the pool's until someone "
              "retains it (keep it in a RefPtr)");
    return;
  }
  if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
  PoolManager::getInstance()->getCurrentPool()->addObject(this);
  return this;
}

AutoreleasePool::~AutoreleasePool() {
  clear();
}

void AutoreleasePool::addObject(Ref* object) {
  if (!object) return;
  ++object->m_pendingAutoreleases;
  m_objects.push_back(object);
}

void AutoreleasePool::clear() {
  if (m_draining) return;  // re-entered from a destructor: the outer drain goes on
  std::vector<Ref*> draining;
  draining.swap(m_objects);
  m_draining = &draining;
  for (Ref*& object : draining) {
    if (!object) continue;  // destroyed by hand while draining
    Ref* o = std::exchange(object, nullptr);
    --o->m_pendingAutoreleases;
    o->release();
  }
  m_draining = nullptr;
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

void AutoreleasePool::forget(const Ref* object) {
  std::replace(m_objects.begin(), m_objects.end(), const_cast<Ref*>(object), static_cast<Ref*>(nullptr));
  m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), nullptr), m_objects.end());
  if (m_draining)
    std::replace(m_draining->begin(), m_draining->end(), const_cast<Ref*>(object),
                 static_cast<Ref*>(nullptr));
}

PoolManager* PoolManager::getInstance() {
  // Never destroyed: draining at process exit would run node destructors after other
  // singletons are gone.
  static PoolManager* instance = new PoolManager;
  return instance;
}

}  // namespace eng
