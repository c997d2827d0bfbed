#pragma once

// API-misuse checks that say how to fix the call.
//
//   PF_ASSERT(child->getParent() == nullptr, "remove it from its parent first");
//
// A failed check logs "assert failed: COND (FILE:LINE): HOW" as an error. Where checks abort
// (debug builds, and every test executable, which turns it on) the process then aborts, so the
// misuse is found at its source; otherwise (release) the caller goes on with its defence: the
// macro is an expression that is true when the condition holds, so
//
//   if (!PF_ASSERT(action != nullptr, "pass an action")) return nullptr;
//
// reads as "check, and refuse the call in release".

namespace eng {

// Debug builds (no NDEBUG) abort by default; the test main turns it on for every test.
void setAssertAborts(bool aborts);
bool assertAborts();

// Logs the failure and aborts when checks abort. Returns false (for the release defence).
bool assertFailed(const char* condition, const char* file, int line, const char* howToFix);

}  // namespace eng

#define PF_ASSERT(cond, howToFix) \
  (static_cast<bool>(cond) ? true : ::eng::assertFailed(#cond, __FILE__, __LINE__, howToFix))
