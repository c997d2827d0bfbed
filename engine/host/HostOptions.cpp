/*
 * Reads the arguments from left to right in one pass and writes each one straight into the
 * caller's options, so the last of a repeated flag wins. The first bad argument ends the pass with
 * a message, and whatever was stored before it stays stored. Numbers go through one strict parser,
 * and rules that join two flags wait until the pass is over.
 */
#include "engine/host/HostOptions.h"

#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

// Takes 0 to 1000000 and leaves `out` alone on failure. The whole string must be used up, so "12a"
// fails at the 'a'; a number too big for long is clamped by strtol and then fails the upper limit.
bool parseInt(const char* s, int& out) {
  if (!s || !*s) return false;
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (*end != '\0' || v < 0 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

bool parseHostOptions(int argc, const char* const* argv, HostOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Moves `i` onto the value, so the loop's own step lands on the next flag.
    auto value = [&](const char* flag) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(flag) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--data") {
      const char* v = value("--data");
      if (!v) return false;
      if (!*v) {
        error = "--data needs a folder, got an empty name";
        return false;
      }
      o.dataDir = v;
    } else if (arg == "--save-dir") {
      const char* v = value("--save-dir");
      if (!v) return false;
      // An empty name would quietly mean the player's own store.
      if (!*v) {
        error = "--save-dir needs a folder, got an empty name";
        return false;
      }
      o.saveDir = v;
    } else if (arg == "--screenshot") {
      const char* v = value("--screenshot");
      if (!v) return false;
      o.screenshotPath = v;
    } else if (arg == "--frames") {
      const char* v = value("--frames");
      if (!v) return false;
      // parseInt lets 0 through, but 0 frames is the state of an absent flag, hence the second
      // test.
      if (!parseInt(v, o.frames) || o.frames < 1) {
        error = "--frames needs a whole number of at least 1, got " + std::string(v);
        return false;
      }
    } else if (arg == "--size") {
      const char* v = value("--size");
      if (!v) return false;
      const char* x = std::strchr(v, 'x');
      // "640x960" splits at the first x into "640" and "960"; in "1x2x3" the rest, "2x3", fails as
      // a number.
      std::string w = x ? std::string(v, x) : "";
      if (!x || !parseInt(w.c_str(), o.width) || !parseInt(x + 1, o.height) || o.width < 1 || o.height < 1) {
        error = "--size needs WIDTHxHEIGHT, got " + std::string(v);
        return false;
      }
    } else if (arg == "--mute") {
      o.mute = true;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else {
      error = "unknown argument " + arg;
      return false;
    }
  }
  // Done after the loop so that --frames counts whether it comes before or after --screenshot.
  if (!o.screenshotPath.empty() && o.frames == 0) o.frames = 1;
  return true;
}

std::string hostUsage(const char* program) {
  return std::string("usage: ") + program +
         " [--data DIR] [--save-dir DIR] [--mute] [--verbose] [--headless]\n"
         "       [--screenshot FILE --frames N] [--frames N] [--size WxH]\n";
}

}  // namespace eng
