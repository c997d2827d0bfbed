/*
 * Turns printf-style calls into one line of text for stderr and an optional sink. The three public
 * loggers format first, without a lock, then pass the text to emit, which reads the shared state
 * under its mutex and writes after releasing it. That state is built on first use.
 */
#include "engine/platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;
  bool verbose = false;
  LogSink sink;
  unsigned long long unclaimedErrors = 0;
  LogState() {
    const char* env = std::getenv("PF_VERBOSE");
    // Unset, empty and exactly "0" mean quiet; another value, even "false", turns info lines on.
    verbose = env && *env && std::strcmp(env, "0") != 0;
  }
};

LogState& state() {
  static LogState s;
  return s;
}

// The first pass consumes a copy, leaving args whole for a second. A text of 511 characters fits
// the buffer with its terminator; one of 512 takes the second pass.
std::string format(const char* fmt, va_list args) {
  char small[512];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return fmt;
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), fmt, args);
  big.resize(static_cast<size_t>(n));
  return big;
}

void emit(LogLevel level, const std::string& text) {
  LogState& s = state();
  LogSink sink;
  bool print;
  {
    // The sink is copied and called unlocked, because a sink that calls setLogSink would otherwise
    // lock this mutex twice.
    std::lock_guard lock(s.mutex);
    sink = s.sink;
    print = level != LogLevel::Info || s.verbose;
    if (level == LogLevel::Error && !sink) ++s.unclaimedErrors;
  }
  if (print) {
    const char mark = level == LogLevel::Error ? 'E' : (level == LogLevel::Warning ? 'W' : 'I');
    std::fprintf(stderr, "%c/%s: %s\n", mark, kLogTag, text.c_str());
  }
  if (sink) sink(level, text);
}

}  // namespace

void log(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = format(fmt, args);
  va_end(args);
  emit(LogLevel::Info, text);
}

void logWarning(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = format(fmt, args);
  va_end(args);
  emit(LogLevel::Warning, text);
}

void logError(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = format(fmt, args);
  va_end(args);
  emit(LogLevel::Error, text);
}

void setLogVerbose(bool verbose) {
  std::lock_guard lock(state().mutex);
  state().verbose = verbose;
}

bool isLogVerbose() {
  std::lock_guard lock(state().mutex);
  return state().verbose;
}

void setLogSink(LogSink sink) {
  std::lock_guard lock(state().mutex);
  state().sink = std::move(sink);
}

unsigned long long unclaimedErrorCount() {
  std::lock_guard lock(state().mutex);
  return state().unclaimedErrors;
}

}  // namespace eng
