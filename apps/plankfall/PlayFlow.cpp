#include "apps/plankfall/PlayFlow.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "services/GameEngine.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "app/BridgeSetup.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameLayerParts.h"
#include "gameplay/HelloWorld.h"
#include "level/LevelReader.h"
#include "overlays/OverlayKit.h"
#include "overlays/RegisterOverlays.h"
#include "screens/results/RegisterResultScreens.h"
#include "screens/results/ResultKit.h"
#include "screens/front/LevelScene.h"
#include "screens/front/LogoScene.h"
#include "screens/front/MenuScene.h"
#include "screens/front/ZoneScene.h"
#include "screens/front/FrontKit.h"
#include "gameplay/LevelTable.h"
#include "services/ZVInApp.h"
#include "formats/DataLayout.h"

namespace pf::play {

namespace {

// Feeds the scripted swipes to the director, counting frames from the first one.
class SwipeScript : public eng::Ref {
 public:
  explicit SwipeScript(std::vector<ScriptedSwipe> list) : m_swipes(std::move(list)) {}

  void start() {
    eng::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false, [this](float) { tick(); });
  }

 private:
  static constexpr int kTouchId = 90;

  enum Phase { kBegan, kMoved, kEnded };

  // Swipe points are board points with a lower-left origin, while the director's touch handlers
  // take window points, hence the conversion.
  void touch(Phase phase, const eng::Vec2& point, int id) {
    eng::Director* director = eng::Director::getInstance();
    const eng::Vec2 window = director->convertToUI(point);
    const std::vector<eng::TouchPoint> points = {{id, window.x, window.y}};
    if (phase == kBegan) director->handleTouchesBegin(points);
    if (phase == kMoved) director->handleTouchesMove(points);
    if (phase == kEnded) director->handleTouchesEnd(points);
  }

  // Works out each swipe afresh from the frame counter, so several can overlap. With frame 10 and
  // 12 frames, the finger goes down at 10, is halfway at 16 (t = 0.5), and lifts at 22.
  void tick() {
    ++m_frame;
    for (size_t i = 0; i < m_swipes.size(); ++i) {
      const ScriptedSwipe& s = m_swipes[i];
      // One touch id per list position keeps overlapping swipes apart as separate fingers.
      const int id = kTouchId + static_cast<int>(i);
      const int along = m_frame - s.frame;
      if (along < 0 || along > s.frames) continue;
      // parseSwipe refuses a length below 1, which keeps this division valid and puts the first
      // and last touch in different frames.
      const float t = static_cast<float>(along) / static_cast<float>(s.frames);
      const eng::Vec2 at = s.from + (s.to - s.from) * t;
      if (along == 0) {
        touch(kBegan, at, id);
      } else if (along < s.frames) {
        touch(kMoved, at, id);
      } else {
        // The finger is moved to the exact end point before it lifts there.
        touch(kMoved, at, id);
        touch(kEnded, at, id);
      }
    }
  }

  std::vector<ScriptedSwipe> m_swipes;
  int m_frame = 0;
};

// Accepts 0 to 1000000 and leaves the output alone on failure. Text without digits stops at its
// first character and is refused; a number too big for long is clamped by strtol and then fails
// the range check.
bool parseInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < 0 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

// Splits at commas and needs a number in every part, so "1,,2" and "1," both fail on an empty
// part. After a failure the vector may hold the numbers read so far.
bool parseFloats(const std::string& text, std::vector<float>& out) {
  out.clear();
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string part =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const float v = std::strtof(part.c_str(), &end);
    // As the simulator's cuts: finite single-precision numbers only ("inf", "nan" and 1e39
    // would reach the touch input and the ray cast).
    if (part.empty() || *end != '\0' || !std::isfinite(v) || errno == ERANGE) return false;
    out.push_back(v);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

// "10:100,200,300,400:20" gives frame 10, from (100,200), to (300,400) and 20 frames. Without the
// second colon the length stays at its default of 12; with the colon but no number the text is
// refused. The result is built in a local, so the caller's swipe changes only on success.
bool parseSwipe(const std::string& text, ScriptedSwipe& swipe) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  const size_t second = text.find(':', colon + 1);
  ScriptedSwipe s;
  if (!parseInt(text.substr(0, colon), s.frame) || s.frame < 1) return false;
  std::vector<float> v;
  const std::string points =
      text.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
  if (!parseFloats(points, v) || v.size() != 4) return false;
  s.from = {v[0], v[1]};
  s.to = {v[2], v[3]};
  if (second != std::string::npos && (!parseInt(text.substr(second + 1), s.frames) || s.frames < 1))
    return false;
  swipe = s;
  return true;
}

bool takePlayArguments(std::vector<std::string>& args, PlayOptions& options, std::string& error) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg != "--level" && arg != "--swipe") {
      rest.push_back(arg);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return false;
    }
    const std::string& value = args[++i];
    if (arg == "--level") {
      options.levelGiven = true;
      if (!parseInt(value, options.level) || options.level < 1 || options.level > pf::formats::kLevelCount) {
        error = "--level needs a level number from 1 to " + std::to_string(pf::formats::kLevelCount) +
                ", got " + value;
        return false;
      }
    } else {
      ScriptedSwipe swipe;
      if (!parseSwipe(value, swipe)) {
        error = "--swipe needs FRAME:X1,Y1,X2,Y2[:FRAMES], got " + value;
        return false;
      }
      options.swipes.push_back(swipe);
    }
  }
  args = std::move(rest);
  return true;
}

PlayApp::PlayApp(PlayOptions options) : m_options(std::move(options)) {
  installBridgeParts();
  registerOverlays();
  registerResultScreens();
  // The screens the result and pause overlays lead to: level selection in the theme of the
  // level just played, zone selection, the main menu.
  auto levelSelection = [] {
    LevelScene::setThemeData(HelloWorld::getThemeData());
    return LevelScene::scene();
  };
  // The result screens and the overlays share one levelSelection function, so both set the theme
  // before the scene is made.
  results::Destinations& to = results::destinations();
  to.levelSelection = levelSelection;
  // Zone selection opens the door of the highest unlocked level, which a win has just raised.
  to.zoneSelection = [] {
    LogoScene::getMaxUnlockedLevel();
    return ZoneScene::scene();
  };
  to.mainMenu = [] { return MenuScene::scene(); };
  overlay::levelSelectionScene() = levelSelection;
}

// Puts the shared game-layer parts back to their default state, so that what was registered for
// this application does not outlast it.
PlayApp::~PlayApp() {
  gameLayerParts() = GameLayerParts();
}

void PlayApp::applicationWillStart() {
  GameEngine::PrefetchFonts();
  HelloWorld::PrefetchAssets();
}

bool PlayApp::applicationDidFinishLaunching() {
  // The base call comes first because m_noLevel is set by createFirstScene during start-up; read
  // earlier, it would still be false.
  const bool launched = PlankfallApp::applicationDidFinishLaunching();
  return launched && !m_noLevel;
}

namespace {

// What every screen needs from the data folder: without the menus and the fonts the game shows
// a black screen. The first one missing, or empty when all are there.
std::string missingDataPart() {
  eng::FileUtils* files = eng::FileUtils::getInstance();
  if (!files->isDirectoryExist("Menu_HD/Menus")) return "the menus (Menu_HD/Menus)";
  if (!files->isDirectoryExist("Menu_HD/Clips")) return "the menu pictures (Menu_HD/Clips)";
  for (const char* font : {GameEngine::kCreditFont, GameEngine::kLevelFont, GameEngine::kPopupFont}) {
    for (const char* part : {"/ZVFont", "/ZVFont.png"}) {
      if (!files->isFileExist(std::string(font) + part)) return std::string("the font ") + font + part;
    }
  }
  return {};
}

// False, with one line, when the data folder lacks what every screen needs.
bool dataFolderComplete() {
  const std::string missing = missingDataPart();
  if (missing.empty()) return true;
  eng::logError(
      "PlayFlow: the data folder %s is incomplete: %s is missing (build the data folder, or pass "
      "--data DIR)",
      eng::FileUtils::getInstance()->getDataRoot().c_str(), missing.c_str());
  return false;
}

}  // namespace

eng::Scene* PlayApp::createFirstScene() {
  if (!m_options.levelGiven) {
    // The menus work without levels, but there would be nothing to play.
    if (LevelReader::create(pf::formats::kLevelRoot, 1) == nullptr) {
      eng::logError(
          "PlayFlow: level 1 cannot be read from the data folder %s; it is missing or damaged "
          "(build the data folder, or pass --data DIR)",
          eng::FileUtils::getInstance()->getDataRoot().c_str());
      m_noLevel = true;
      return nullptr;
    }
    if (!dataFolderComplete()) {
      m_noLevel = true;
      return nullptr;
    }
    return LogoScene::scene();
  }
  if (!dataFolderComplete()) {
    m_noLevel = true;
    return nullptr;
  }
  // Straight into a level: the logo screen's start-up work at once, without its pictures.
  LogoScene::runStartUpAtOnce();
  const int first = m_options.level;
  HelloWorld::setLevel(first);
  eng::Scene* scene = HelloWorld::scene();
  if (scene == nullptr && first != 1) {
    eng::logError("PlayFlow: level %d cannot be opened; opening level 1", first);
    HelloWorld::setLevel(1);
    scene = HelloWorld::scene();
  }
  if (scene == nullptr) {
    // Nothing to play: say so and stop, rather than show an empty window.
    eng::logError(
        "PlayFlow: level 1 cannot be read from the data folder %s; it is missing or damaged "
        "(build the data folder, or pass --data DIR)",
        eng::FileUtils::getInstance()->getDataRoot().c_str());
    m_noLevel = true;
    return nullptr;
  }
  front::applySideFill(HelloWorld::getThemeData());
  if (!m_options.swipes.empty()) {
    // Lives as long as the process: the scheduler keeps calling it.
    auto* script = new SwipeScript(m_options.swipes);
    script->start();
  }
  return scene;
}

}  // namespace pf::play
