#pragma once

// The desktop game starts at the logo screen and walks the real flow (main menu, zone and level
// selection); --level N opens that level straight away. A win shows the level-complete screen and a
// loss the level-failed screen.
//
// Scripted swipes (--swipe) drive the game for screenshots and demonstrations: a finger goes
// down at the given frame, moves to the end point over the following frames and lifts.

#include <string>
#include <vector>

#include "app/PlankfallApp.h"
#include "engine/base/Types.h"

namespace pf::play {

struct ScriptedSwipe {
  int frame = 0;       // frame at which the finger goes down (the first frame is 1)
  eng::Vec2 from, to;  // board points, origin at the lower-left corner
  int frames = 12;     // frames until it lifts
};

// "FRAME:X1,Y1,X2,Y2" or "FRAME:X1,Y1,X2,Y2:FRAMES"; false for anything else.
bool parseSwipe(const std::string& text, ScriptedSwipe& swipe);

struct PlayOptions {
  int level = 1;
  bool levelGiven = false;  // --level N: straight into the level, past the logo and the menus
  std::vector<ScriptedSwipe> swipes;
};

// Takes the play flow's own arguments (--level N, --swipe S) out of argv; the rest is left for
// the host. False with a message for a bad value.
bool takePlayArguments(std::vector<std::string>& args, PlayOptions& options, std::string& error);

// The application object of the desktop game: its first screen is the logo (or the level), the
// overlays and the result screens are registered with the game layer, and the scripted swipes are
// scheduled.
class PlayApp : public PlankfallApp {
 public:
  explicit PlayApp(PlayOptions options);
  ~PlayApp() override;

  // False when no level can be opened (the data folder has no readable level 1): the host then
  // exits with an error instead of showing an empty window.
  bool applicationDidFinishLaunching() override;

 protected:
  // The fonts' and the backgrounds' pictures decode while the host makes the window.
  void applicationWillStart() override;
  eng::Scene* createFirstScene() override;

 private:
  PlayOptions m_options;
  bool m_noLevel = false;
};

}  // namespace pf::play
