/*
 * Logs a failed check and aborts the process if the shared flag says so; otherwise it returns
 * false to the caller.
 */
#include "engine/base/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/Log.h"

namespace eng {
namespace {

#ifdef NDEBUG
std::atomic<bool> g_aborts{false};
#else
std::atomic<bool> g_aborts{true};
#endif

// "a/b.cpp" gives "b.cpp"; a path without a slash is returned whole.
const char* baseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

void setAssertAborts(bool aborts) {
  g_aborts = aborts;
}

bool assertAborts() {
  return g_aborts;
}

bool assertFailed(const char* condition, const char* file, int line, const char* howToFix) {
  logError("assert failed: %s (%s:%d): %s", condition, baseName(file), line, howToFix);
  if (g_aborts) {
    // abort() need not flush streams, so this comes first.
    std::fflush(stderr);
    std::abort();
  }
  return false;
}

}  // namespace eng
