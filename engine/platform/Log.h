#pragma once

// Diagnostic log. Info lines carry the tag "libimageprocessing" and are printed only when verbose
// (setLogVerbose(true) or env PF_VERBOSE=1); warnings and errors are always printed. All go to
// stderr, one line each, in the form "I/libimageprocessing: text" (W/, E/ likewise).
// Warnings are for data the caller copes without (a missing or damaged picture, sound or file):
// the player or packager must see them, but they do not fail a test as an error line does.

#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Info, Warning, Error };

inline constexpr const char* kLogTag = "libimageprocessing";

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

void setLogVerbose(bool verbose);
bool isLogVerbose();

// Sees every line (info lines too, verbose or not), without the tag prefix. Pass {} to remove.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

// Error lines logged while no sink was set: errors nobody expected. The test listener fails a test
// during which this grows.
unsigned long long unclaimedErrorCount();

}  // namespace eng
