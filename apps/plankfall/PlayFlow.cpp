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
#include "engine/scene/Scene.h"
#include "gameplay/GameLayerParts.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/LevelTable.h"
#include "services/ZVInApp.h"

namespace pf::play {

namespace {

// Stands in for the level-complete and level-failed screens: when the game hands over, it
// goes on with the next level or plays this one again, at the next frame (not inside the
// game's own hand-over callback, which the level change unschedules).
class StandInResult : public ResultOverlay {
 public:
  static StandInResult* create(HelloWorld* game, bool won) {
    auto* result = new StandInResult();
    result->m_game = game;
    result->m_won = won;
    return eng::autoreleased(result, result->init());
  }

  void Show(bool) override { scheduleOnce(&StandInResult::goOn, 0.0f); }

 private:
  void goOn(float) {
    setTouchEnabled(false);
    if (m_game == nullptr) return;
    if (!m_won) {
      m_game->RestartGame();
      return;
    }
    const int finished = HelloWorld::getLevel();
    HelloWorld::setLevel(finished + 1);
    if (!m_game->GoToNextLevel()) {
      eng::log("PlayFlow: level %d was the last one; back to level 1", finished);
      HelloWorld::setLevel(1);
      if (!m_game->GoToNextLevel()) {
        m_game->RestartGame();
        return;
      }
    }
    GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  }

  HelloWorld* m_game = nullptr;
  bool m_won = false;
};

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

  void touch(Phase phase, const eng::Vec2& point, int id) {
    eng::Director* director = eng::Director::getInstance();
    const eng::Vec2 window = director->convertToUI(point);
    const std::vector<eng::TouchPoint> points = {{id, window.x, window.y}};
    if (phase == kBegan) director->handleTouchesBegin(points);
    if (phase == kMoved) director->handleTouchesMove(points);
    if (phase == kEnded) director->handleTouchesEnd(points);
  }

  void tick() {
    ++m_frame;
    for (size_t i = 0; i < m_swipes.size(); ++i) {
      const ScriptedSwipe& s = m_swipes[i];
      const int id = kTouchId + static_cast<int>(i);
      const int along = m_frame - s.frame;
      if (along < 0 || along > s.frames) continue;
      const float t = static_cast<float>(along) / static_cast<float>(s.frames);
      const eng::Vec2 at = s.from + (s.to - s.from) * t;
      if (along == 0) {
        touch(kBegan, at, id);
      } else if (along < s.frames) {
        touch(kMoved, at, id);
      } else {
        touch(kMoved, at, id);
        touch(kEnded, at, id);
      }
    }
  }

  std::vector<ScriptedSwipe> m_swipes;
  int m_frame = 0;
};

bool parseInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < 0 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

bool parseFloats(const std::string& text, std::vector<float>& out) {
  out.clear();
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string part =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    char* end = nullptr;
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
      if (!parseInt(value, options.level) || options.level < 1 || options.level > pf::LevelTable::kLevelCount) {
        error = "--level needs a level number from 1 to " + std::to_string(pf::LevelTable::kLevelCount) +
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
  GameLayerParts& parts = gameLayerParts();
  parts.levelComplete = [](HelloWorld* game) -> ResultOverlay* { return StandInResult::create(game, true); };
  parts.levelFailed = [](HelloWorld* game) -> ResultOverlay* { return StandInResult::create(game, false); };
}

PlayApp::~PlayApp() {
  gameLayerParts() = GameLayerParts();
}

bool PlayApp::applicationDidFinishLaunching() {
  const bool launched = PlankfallApp::applicationDidFinishLaunching();
  return launched && !m_noLevel;
}

eng::Scene* PlayApp::createFirstScene() {
  ZVInApp::getinstance()->LoadUserDefaults();
  // The logo screen's start-up work: the fonts (which also take the coin total).
  GameEngine::getinstance()->LoadFont();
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
    eng::logError("PlayFlow: level 1 cannot be read from the data folder %s; it is missing or damaged "
                  "(build the data folder, or pass --data DIR)",
                  eng::FileUtils::getInstance()->getDataRoot().c_str());
    m_noLevel = true;
    return nullptr;
  }
  if (!m_options.swipes.empty()) {
    // Lives as long as the process: the scheduler keeps calling it.
    auto* script = new SwipeScript(m_options.swipes);
    script->start();
  }
  return scene;
}

}  // namespace pf::play
