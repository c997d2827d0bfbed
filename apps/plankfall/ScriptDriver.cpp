/*
 * Turns a text script into a list of commands sorted by frame, then plays it against the running
 * game, one scheduler update per frame. Each update moves the fingers already down, runs the
 * commands now due and sends their input through the director, as the host's own input goes. Shots
 * and expectations are not run at once: they queue in atFrameEnd until a node drawn last in the
 * scene hands control back to the driver. The first failure is kept with an exit code and ends the
 * director, and no further command runs.
 */
#include "apps/plankfall/ScriptDriver.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "services/GameEngine.h"
#include "engine/director/Director.h"
#include "engine/host/Application.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "gameplay/HelloWorld.h"
#include "services/ZVInApp.h"

namespace script {

namespace {

// Accepts a word only when strtoll consumes all of it, so "12x" and "1.5" are refused. `out` keeps
// its old value on failure.
bool wholeNumber(const std::string& word, long long& out, long long limit = 1000000000LL) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(word.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || v < -limit || v > limit) return false;
  out = v;
  return true;
}

// The default limit of 1000000000 fits an int, so the narrowing cast cannot overflow.
bool wholeNumber(const std::string& word, int& out) {
  long long v = 0;
  if (!wholeNumber(word, v)) return false;
  out = static_cast<int>(v);
  return true;
}

// The range test also refuses "nan", which fails both comparisons, and "inf" or 1e39, which come
// out infinite. Unlike wholeNumber, this writes `out` even when it returns false.
bool point(const std::string& word, float& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  out = std::strtof(word.c_str(), &end);
  return *end == '\0' && out > -100000.0f && out < 100000.0f;
}

// Drawn last in the frame it is added in: checks that frame's expectations, then writes its
// shots, so an expect and a shot of one frame see the same moment (the frame as drawn, after
// its updates and the script's input). Then it goes.
class FrameEndNode : public eng::Node {
 public:
  static FrameEndNode* create(ScriptDriver* driver) {
    auto* node = new FrameEndNode(driver);
    return eng::autoreleased(node, node->init());
  }
  // `done` keeps a second draw from reporting the same frame again. The node does not remove
  // itself here; the next tick() does, once drawing is over.
  void draw() override {
    if (done) return;
    done = true;
    driver->frameEnded();
  }
  bool done = false;

 private:
  explicit FrameEndNode(ScriptDriver* d) : driver(d) {}
  ScriptDriver* driver;
};

// tick() finds the node by this tag, both to drop one already drawn and to replace one still
// waiting.
constexpr int kFrameEndTag = 0x5c0157;

}  // namespace

// Stops at the first bad line with "name:line: message". `commands` then still holds the lines
// read before it, unsorted, so use the list only when this returns true.
bool parseScript(const std::string& text, const std::string& name, std::vector<Command>& commands,
                 std::string& error) {
  commands.clear();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  auto fail = [&](const std::string& message) {
    error = name + ":" + std::to_string(number) + ": " + message;
    return false;
  };
  while (std::getline(in, raw)) {
    ++number;
    // A '#' starts a comment anywhere in the line, so a shot's file name can contain neither that
    // character nor a space.
    const size_t hash = raw.find('#');
    if (hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    Command c;
    c.line = number;
    if (!wholeNumber(w[0], c.frame) || c.frame < 1)
      return fail("a line starts with a frame number (1 or more), got '" + w[0] + "'");
    if (w.size() < 2) return fail("a command follows the frame number");
    const std::string& verb = w[1];
    // Words after the verb, the first of them at w[2]. "10 swipe 1 2 3 4 20" has seven words, so
    // args is 5 and the frame count is w[6].
    const size_t args = w.size() - 2;
    // Does not check that the words exist: callers test `args` first, and the short-circuit keeps
    // w[first + i] in range.
    auto coordinates = [&](size_t first, size_t count, std::vector<float>& out) {
      out.clear();
      for (size_t i = 0; i < count; ++i) {
        float v = 0.0f;
        if (!point(w[first + i], v)) return false;
        out.push_back(v);
      }
      return true;
    };
    std::vector<float> v;
    if (verb == "tap") {
      if (args != 2 || !coordinates(2, 2, v)) return fail("tap takes X Y");
      c.kind = Command::kTap;
      c.from = c.to = eng::Vec2(v[0], v[1]);
    } else if (verb == "swipe") {
      if ((args != 4 && args != 5) || !coordinates(2, 4, v)) return fail("swipe takes X1 Y1 X2 Y2 [FRAMES]");
      c.kind = Command::kSwipe;
      c.from = eng::Vec2(v[0], v[1]);
      c.to = eng::Vec2(v[2], v[3]);
      // At least 1 frame is required because tick() divides by this count.
      if (args == 5 && (!wholeNumber(w[6], c.frames) || c.frames < 1 || c.frames > 600))
        return fail("swipe FRAMES is a whole number from 1 to 600, got '" + w[6] + "'");
    } else if (verb == "back" || verb == "background" || verb == "foreground" || verb == "quit") {
      if (args != 0) return fail(verb + " takes nothing more");
      c.kind = verb == "back"         ? Command::kBack
               : verb == "background" ? Command::kBackground
               : verb == "foreground" ? Command::kForeground
                                      : Command::kQuit;
    } else if (verb == "shot") {
      if (args != 1) return fail("shot takes one FILE");
      c.kind = Command::kShot;
      c.file = w[2];
    } else if (verb == "expect") {
      if (args != 2) return fail("expect takes state CODE, level N or coins N");
      if (w[2] == "state")
        c.kind = Command::kExpectState;
      else if (w[2] == "level")
        c.kind = Command::kExpectLevel;
      else if (w[2] == "coins")
        c.kind = Command::kExpectCoins;
      else
        return fail("expect takes state, level or coins, got '" + w[2] + "'");
      // The one bound serves state and level as well as coins; negative values down to its
      // opposite are accepted too.
      if (!wholeNumber(w[3], c.value, ZVInApp::kMaxCoins))
        return fail("expect " + w[2] + " needs a whole number, got '" + w[3] + "'");
    } else {
      return fail("unknown command '" + verb + "'");
    }
    commands.push_back(c);
  }
  // Lines may come in any order; those of one frame run in file order.
  std::stable_sort(commands.begin(), commands.end(),
                   [](const Command& a, const Command& b) { return a.frame < b.frame; });
  return true;
}

bool loadScript(const std::string& path, std::vector<Command>& commands, std::string& error) {
  std::string text, why;
  if (!eng::readBoundedFile(path, kMaxScriptBytes, text, why)) {
    error = path + ":0: " + why;
    return false;
  }
  // An editor's UTF-8 byte-order mark is not part of the first line.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return parseScript(text, path, commands, error);
}

// `args` is replaced only on success. If --script is repeated, the last FILE wins.
bool takeScriptArgument(std::vector<std::string>& args, std::string& path, std::string& error) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--script") {
      rest.push_back(args[i]);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = "--script needs a FILE";
      return false;
    }
    path = args[++i];
  }
  args = std::move(rest);
  return true;
}

ScriptDriver::ScriptDriver(std::string scriptName, std::vector<Command> list, eng::Application* application)
    : name(std::move(scriptName)), commands(std::move(list)), app(application) {}

// The callback captures a bare `this`, so the driver must live for as long as the scheduler may
// call it.
void ScriptDriver::start() {
  eng::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false, [this](float) { tick(); });
}

// Phase 0 is down, 1 is move, 2 is lift. A finger must keep one id through all three.
void ScriptDriver::touch(int phase, const eng::Vec2& at, int id) {
  eng::Director* director = eng::Director::getInstance();
  const eng::Vec2 window = director->convertToUI(at);
  const std::vector<eng::TouchPoint> points = {{id, window.x, window.y}};
  if (phase == 0) director->handleTouchesBegin(points);
  if (phase == 1) director->handleTouchesMove(points);
  if (phase == 2) director->handleTouchesEnd(points);
}

// The counter goes up first, so the first update is frame 1, the lowest a script may name. Moving
// fingers advance before new commands run, so a swipe begun in this frame makes its first move in
// the next.
void ScriptDriver::tick() {
  ++frame;
  if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene()) {
    if (auto* end = dynamic_cast<FrameEndNode*>(scene->getChildByTag(kFrameEndTag));
        end != nullptr && end->done)
      end->removeFromParentAndCleanup(true);
  }
  // Fingers already moving.
  for (size_t i = 0; i < swipes.size();) {
    const Swipe& s = swipes[i];
    // A swipe at frame 10 over 4 frames, from x 100 to x 300, is at 150 in frame 11 (t = 0.25) and
    // reaches 300 and lifts in frame 14.
    const int along = frame - s.command.frame;
    const float t = static_cast<float>(along) / static_cast<float>(s.command.frames);
    const eng::Vec2 at = s.command.from + (s.command.to - s.command.from) * t;
    touch(1, at, s.id);
    if (along >= s.command.frames) {
      touch(2, at, s.id);
      // Erasing shifts the next swipe into slot i, so i stays put; `s` must not be used after
      // this.
      swipes.erase(swipes.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  while (!failed && next < commands.size() && commands[next].frame <= frame) run(commands[next++]);
  if (atFrameEnd.empty()) return;
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  // With no scene there is no draw to wait for, so the queued commands are handled now.
  if (scene == nullptr) {
    frameEnded();
    return;
  }
  // A node still here was never drawn. Its commands remain in atFrameEnd, so the new node takes
  // them over and none is checked twice.
  scene->removeChildByTag(kFrameEndTag, true);
  scene->addChild(FrameEndNode::create(this), 1 << 30, kFrameEndTag);
}

// The queue is emptied before anything runs, and commands left after a failure are dropped, so the
// first failure is the one reported.
void ScriptDriver::frameEnded() {
  std::vector<Command> due;
  due.swap(atFrameEnd);
  for (const Command& c : due) {
    if (failed) return;
    switch (c.kind) {
      case Command::kShot:
        shoot(c);
        break;
      case Command::kExpectState:
        expect(c, "state", GameEngine::getinstance()->getCurrentScene());
        break;
      case Command::kExpectLevel:
        expect(c, "level", HelloWorld::getLevel());
        break;
      case Command::kExpectCoins:
        expect(c, "coins", ZVInApp::getinstance()->getTotalCoinsEarned());
        break;
      default:
        break;
    }
  }
}

void ScriptDriver::shoot(const Command& c) {
  const eng::Size size = eng::Director::getInstance()->getFrameSize();
  if (eng::gl::saveFramebufferToPng(c.file, static_cast<int>(size.width), static_cast<int>(size.height))) {
    eng::log("script: wrote %s", c.file.c_str());
    return;
  }
  // A screenshot run that cannot write its picture has failed, whatever else held.
  stop(2, name + ":" + std::to_string(c.line) + ": shot " + c.file + " could not be written");
}

// Code 2 means a picture could not be written, 3 an expectation that did not hold. Setting
// `failed` keeps tick() from starting more commands.
void ScriptDriver::stop(int code, const std::string& line) {
  failed = true;
  failedCode = code;
  failureLine = line;
  std::fprintf(stderr, "%s\n", line.c_str());
  eng::Director::getInstance()->end();
}

void ScriptDriver::expect(const Command& c, const char* what, long long actual) {
  if (actual == c.value || failed) return;
  char line[256];
  std::snprintf(line, sizeof line, "%s:%d: expect %s %lld, got %lld", name.c_str(), c.line, what, c.value,
                actual);
  stop(3, line);
}

// Input takes effect at once; shots and expectations wait for the end of the frame, even when they
// stand before a tap of the same frame.
void ScriptDriver::run(const Command& c) {
  eng::Director* director = eng::Director::getInstance();
  switch (c.kind) {
    case Command::kTap: {
      // Each tap or swipe gets a fresh id, so gestures that overlap stay separate fingers.
      const int id = nextTouchId++;
      touch(0, c.from, id);
      touch(2, c.from, id);
      break;
    }
    case Command::kSwipe: {
      const int id = nextTouchId++;
      touch(0, c.from, id);
      swipes.push_back({c, id});
      break;
    }
    case Command::kBack:
      director->handleKeyBack();
      break;
    case Command::kBackground:
      if (app != nullptr) app->applicationDidEnterBackground();
      break;
    case Command::kForeground:
      if (app != nullptr) app->applicationWillEnterForeground();
      break;
    case Command::kShot:
    case Command::kExpectState:
    case Command::kExpectLevel:
    case Command::kExpectCoins:
      atFrameEnd.push_back(c);
      break;
    case Command::kQuit:
      // `failed` stays false here, so commands listed after quit for the same frame are still run.
      director->end();
      break;
  }
}

}  // namespace script
