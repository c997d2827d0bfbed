#pragma once

// Command line of the desktop game:
//   --data DIR         packaged data folder (default: PF_DATA_DIR, else the installed
//                      <exe>/../share/<app name>, else <exe>/../data)
//   --save-dir DIR     folder of the settings store (default: $XDG_DATA_HOME/<app name>)
//   --mute             no sound device; audio stays silent
//   --verbose          print the info log (touches, keys and lifecycle included)
//   --headless         no window on screen (SDL's offscreen video driver)
//   --screenshot FILE  write the frame to FILE (PNG) after --frames frames, then quit
//   --frames N         frames to run (fixed 1/60 s steps); without --screenshot, quit after them
//   --size WxH         window size in pixels instead of the kept one or fitting the display

#include <string>

namespace eng {

struct HostOptions {
  std::string dataDir;
  std::string saveDir;
  std::string screenshotPath;
  bool mute = false;
  bool verbose = false;
  bool headless = false;
  int frames = 0;
  // Every frame a fixed 1/60 s step, however long it took (implied by --frames). An app that plays
  // input by frame number sets it, so that timed screens meet the same frames on any machine.
  bool fixedSteps = false;
  int width = 0;
  int height = 0;
  bool help = false;
};

// False, with a message in `error`, for an unknown flag or a bad value.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);
std::string hostUsage(const char* program);

}  // namespace eng
