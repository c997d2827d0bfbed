/*
 * Keeps a mutex-guarded map from handles to callbacks, stored as a variant of four function types.
 * The add overloads meet in insert, which issues the next number; the call overloads go through
 * lookup, which checks the handle and its kind, copies the callback out and gives up the lock
 * before it runs. Refused handles go into a bounded set that decides what is still logged.
 */
#include "bridge/NativeCallbacks.h"

#include <utility>

#include "engine/platform/Log.h"

namespace {
// Distinct bad handles remembered for "log once"; past this a last line says that further ones
// go unlogged, so a flood of forged values cannot grow memory.
constexpr size_t kMaxLoggedHandles = 64;
}  // namespace

NativeCallbacks& NativeCallbacks::shared() {
  // C++ makes the initialisation of a local static thread-safe, so two threads arriving first get
  // the same table.
  static NativeCallbacks* table = new NativeCallbacks();  // lives as long as the process
  return *table;
}

NativeCallbacks::Handle NativeCallbacks::insert(Entry entry) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Taking the number and storing the entry under one lock keeps two threads from getting the same
  // handle. Erasing an entry does not turn m_next back.
  Handle handle = m_next++;
  m_entries.emplace(handle, std::move(entry));
  return handle;
}

NativeCallbacks::Handle NativeCallbacks::add(IntCallback callback) {
  // An empty std::function tests false, so it gives 0 without using up a number.
  return callback ? insert(std::move(callback)) : 0;
}
NativeCallbacks::Handle NativeCallbacks::add(TextCallback callback) {
  return callback ? insert(std::move(callback)) : 0;
}
NativeCallbacks::Handle NativeCallbacks::add(IntTextCallback callback) {
  return callback ? insert(std::move(callback)) : 0;
}
NativeCallbacks::Handle NativeCallbacks::add(IntThreeTextsCallback callback) {
  return callback ? insert(std::move(callback)) : 0;
}

// A call that has already passed lookup works on its own copy, so the callback can still run after
// its handle was released.
bool NativeCallbacks::release(Handle handle) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_entries.erase(handle) > 0;
}

bool NativeCallbacks::isLive(Handle handle) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_entries.count(handle) > 0;
}

size_t NativeCallbacks::liveCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_entries.size();
}

// It must not lock again: std::mutex is not recursive.
void NativeCallbacks::ignore(Handle handle, const char* why) {
  // Called with the lock held.
  if (m_logged.count(handle)) return;
  // Handles already logged have returned above, so the limit counts distinct values: the 65th
  // gives the overflow line and the 66th gives none.
  if (m_logged.size() >= kMaxLoggedHandles) {
    if (!m_loggedOverflow) {
      m_loggedOverflow = true;
      eng::logError("NativeCallbacks: more ignored callback handles; no longer logged");
    }
    return;
  }
  m_logged.insert(handle);
  eng::logError("NativeCallbacks: callback handle %lld ignored (%s)", static_cast<long long>(handle), why);
}

template <class F>
bool NativeCallbacks::lookup(Handle handle, F& out, const char* kind) {
  if (handle == 0) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_entries.find(handle);
  if (it == m_entries.end()) {
    // A number from kFirstHandle up to, but not including, m_next was issued once, so its absence
    // means it was released. After two adds, kFirstHandle + 2 is still unknown.
    ignore(handle, handle >= kFirstHandle && handle < m_next ? "released" : "unknown");
    return false;
  }
  // get_if gives null for another kind where std::get would throw.
  const F* f = std::get_if<F>(&it->second);
  if (f == nullptr) {
    ignore(handle, kind);
    return false;
  }
  out = *f;  // a copy: the callback may release its own handle
  return true;
}

bool NativeCallbacks::call(Handle handle, int value) {
  IntCallback f;
  if (!lookup(handle, f, "not a callback taking a number")) return false;
  // The lock is gone by now, so the callback may add, release or call handles without deadlock.
  f(value);
  return true;
}

bool NativeCallbacks::call(Handle handle, const std::string& text) {
  TextCallback f;
  if (!lookup(handle, f, "not a callback taking a text")) return false;
  f(text);
  return true;
}

bool NativeCallbacks::call(Handle handle, int value, const std::string& text) {
  IntTextCallback f;
  if (!lookup(handle, f, "not a callback taking a number and a text")) return false;
  f(value, text);
  return true;
}

bool NativeCallbacks::call(Handle handle, int value, const std::string& a, const std::string& b,
                           const std::string& c) {
  IntThreeTextsCallback f;
  if (!lookup(handle, f, "not a callback taking a number and three texts")) return false;
  f(value, a, b, c);
  return true;
}

void NativeCallbacks::resetForTests() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_entries.clear();
  m_logged.clear();
  m_loggedOverflow = false;
}
