#pragma once

// The native callbacks handed to the Java side. Java gets a handle (a long) into this table,
// never a code address, and hands it back with the completion; a completion can then only ever
// reach a callback the library registered itself, with the arguments that callback takes.
//
// Handles are never reused within a process: a released handle stays invalid ("stale"). A handle
// of 0 means "no callback" and is ignored in silence; an unknown or stale handle, or one whose
// callback takes other arguments, is ignored with one log line per handle value.
//
// Completions come from the Java side on the render thread; the table itself is also safe to
// reach from other threads (the callback runs on the calling thread, outside the lock).

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

class NativeCallbacks {
 public:
  using Handle = int64_t;
  using IntCallback = std::function<void(int)>;
  using TextCallback = std::function<void(const std::string&)>;
  using IntTextCallback = std::function<void(int, const std::string&)>;
  using IntThreeTextsCallback =
      std::function<void(int, const std::string&, const std::string&, const std::string&)>;

  static NativeCallbacks& shared();

  // Registers a callback and returns its handle (never 0). An empty function gives 0.
  Handle add(IntCallback callback);
  Handle add(TextCallback callback);
  Handle add(IntTextCallback callback);
  Handle add(IntThreeTextsCallback callback);
  // The handle becomes stale; false when it was not live.
  bool release(Handle handle);
  bool isLive(Handle handle) const;
  size_t liveCount() const;

  // Run the callback behind `handle`; false (and nothing run) when the handle is 0, unknown,
  // stale or of another kind.
  bool call(Handle handle, int value);
  bool call(Handle handle, const std::string& text);
  bool call(Handle handle, int value, const std::string& text);
  bool call(Handle handle, int value, const std::string& a, const std::string& b, const std::string& c);

  // Only for tests: forget every callback and every logged handle (handles stay unique).
  void resetForTests();

 private:
  using Entry = std::variant<IntCallback, TextCallback, IntTextCallback, IntThreeTextsCallback>;
  Handle insert(Entry entry);
  template <class F>
  bool lookup(Handle handle, F& out, const char* kind);
  void ignore(Handle handle, const char* why);

  mutable std::mutex m_mutex;
  std::unordered_map<Handle, Entry> m_entries;
  // Handles are counted up from a base well away from small numbers and from code addresses
  // cut to 32 bits, so that a stray value is very unlikely to name a live callback.
  static constexpr Handle kFirstHandle = Handle{0x50460000} << 24;
  Handle m_next = kFirstHandle;
  std::unordered_set<Handle> m_logged;
  bool m_loggedOverflow = false;
};
