// Linked into every test: headless SDL unless the runner says otherwise. (A list in the discovered
// tests' ENVIRONMENT property is split into separate properties, so only one variable survives
// there.)
#include <cstdlib>

namespace {
struct HeadlessDefaults {
  HeadlessDefaults() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} g_headlessDefaults;
}  // namespace
