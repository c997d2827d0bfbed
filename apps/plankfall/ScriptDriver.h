#pragma once

// Scripted input for the desktop game (--script FILE): one command a line, each at a
// frame counted from the start (the first frame is 1), in design points of the 640 x 960
// design with the origin at the bottom left. '#' starts a comment.
//
//   FRAME tap X Y                      a finger down and up
//   FRAME swipe X1 Y1 X2 Y2 [FRAMES]   down, moving to the end over FRAMES frames (12), up
//   FRAME back                         the back key
//   FRAME background | foreground      the app leaves or comes back to the foreground
//   FRAME shot FILE                    a PNG of this frame
//   FRAME expect state CODE            the screen-state code
//   FRAME expect level N               the level in play
//   FRAME expect coins N               the coin balance
//   FRAME quit                         ends the game
//
// Input commands act at the start of their frame; `expect` and `shot` look at the end of it,
// as it is drawn, so both see the same moment.
//
// Exit status: 0 when every expect held; 3 at the first that did not, with one line
// naming the script line, the expected and the actual value; 2 for a malformed script,
// with "FILE:LINE: message", and for a shot that could not be written.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {
class Application;
}

namespace script {

struct Command {
  enum Kind {
    kTap,
    kSwipe,
    kBack,
    kBackground,
    kForeground,
    kShot,
    kExpectState,
    kExpectLevel,
    kExpectCoins,
    kQuit
  };
  int frame = 0;
  int line = 0;
  Kind kind = kTap;
  eng::Vec2 from, to;
  int frames = 12;
  long long value = 0;  // an expect's number (a coin balance is 64-bit)
  std::string file;
};

// False with `error` as "NAME:LINE: message" for the first malformed line.
bool parseScript(const std::string& text, const std::string& name, std::vector<Command>& commands,
                 std::string& error);
// Reads and parses the file; the error names it the same way. A script is a few pages of text:
// a larger file, a folder, a FIFO or a device is refused (/dev/zero would be read without end).
constexpr size_t kMaxScriptBytes = 1024 * 1024;
bool loadScript(const std::string& path, std::vector<Command>& commands, std::string& error);

// Takes "--script FILE" out of the arguments; `path` stays empty without one.
bool takeScriptArgument(std::vector<std::string>& args, std::string& path, std::string& error);

// Plays the commands frame by frame through the director's input and the application's
// lifecycle calls.
class ScriptDriver : public eng::Ref {
 public:
  ScriptDriver(std::string name, std::vector<Command> commands, eng::Application* app);
  void start();
  // Called once a frame.
  void tick();
  // 3 once an expect failed, 2 once a shot could not be written, else the host's own status.
  int exitCode(int hostStatus) const { return failed ? failedCode : hostStatus; }
  bool hasFailed() const { return failed; }
  const std::string& failure() const { return failureLine; }
  // The expectations and shots of the current frame, once it is drawn.
  void frameEnded();

 private:
  void run(const Command& c);
  void expect(const Command& c, const char* what, long long actual);
  void shoot(const Command& c);
  void stop(int code, const std::string& line);
  void touch(int phase, const eng::Vec2& point, int id);

  struct Swipe {
    Command command;
    int id;
  };
  std::string name;
  std::vector<Command> commands;
  eng::Application* app;
  std::vector<Swipe> swipes;
  std::vector<Command> atFrameEnd;
  size_t next = 0;
  int frame = 0;
  int nextTouchId = 300;
  bool failed = false;
  int failedCode = 0;
  std::string failureLine;
};

}  // namespace script
