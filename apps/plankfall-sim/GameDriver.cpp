/*
 * Runs a level through the process-wide director in fixed steps: start() puts the scene up,
 * swipe() and tap() feed synthetic touches between frames, and step() lets the game react to them.
 * Waiting loops stop on a decided outcome, on rest or on a frame limit. The free functions read
 * cut lists, replay them with a driver and report the board as JSON, and ScratchStore gives a run
 * its own settings folder. Since the director is shared, constructing or destroying a driver
 * resets whatever scene another one is showing.
 */
#include "apps/plankfall-sim/GameDriver.h"
#include "apps/plankfall-sim/Workers.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/director/Director.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "gameplay/BoardRest.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/Tutorial.h"
#include "gameplay/LevelProgress.h"
#include "geometry/PolygonSprite.h"
#include "level/FakeCuts.h"

namespace pf::sim {

namespace {

constexpr float kStep = 1.0f / 60.0f;
enum Phase { kBegan, kMoved, kEnded };

}  // namespace

GameDriver::GameDriver() {
  eng::Director* director = eng::Director::getInstance();
  director->reset();
  director->setFrameSize(640.0f, 960.0f);
  director->setDesignResolutionSize(640.0f, 960.0f, eng::ResolutionPolicy::NoBorder);
}

GameDriver::~GameDriver() {
  // Tear the scene down now, while everything it points at still exists.
  eng::Director::getInstance()->reset();
}

// The level travels through a static, so it is set before the scene is built. The frame stepped
// here counts, so frames() reads 1 after a first successful start.
bool GameDriver::start(int level) {
  HelloWorld::setLevel(level);
  eng::Scene* scene = HelloWorld::scene();
  if (scene == nullptr) return false;
  eng::Director::getInstance()->runWithScene(scene);
  step(1);
  return game() != nullptr;
}

// Looks the layer up afresh among the running scene's direct children, so callers should not keep
// the pointer across a step that may change scenes.
HelloWorld* GameDriver::game() const {
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (scene == nullptr) return nullptr;
  for (eng::Node* child : scene->getChildren()) {
    if (auto* layer = dynamic_cast<HelloWorld*>(child)) return layer;
  }
  return nullptr;
}

void GameDriver::step(int n) {
  for (int i = 0; i < n; ++i) {
    eng::Director::getInstance()->step(kStep);
    ++m_frameCount;
  }
  // The guard keeps a negative n from turning into a huge unsigned count.
  if (n > 0) countSteppedFrames(static_cast<unsigned>(n));
}

// A missing game counts as decided, which ends the waiting loops and lets callers use game()
// unchecked once this is false.
bool GameDriver::decided() const {
  const HelloWorld* g = game();
  return g == nullptr || g->isLevelWon() || g->isLevelFailed();
}

bool GameDriver::atRest() const {
  HelloWorld* g = game();
  if (g == nullptr || g->getWorld() == nullptr) return true;
  return pf::rest::boardAtRest(*g->getWorld(), -g->getWindowCentre().y);
}

// The limit is on the driver's total: at frame 300 with a limit of 400, at most 100 more run.
void GameDriver::runUntilRest(int frameLimit) {
  // One frame first: a cut's pieces are made between frames and only move in the next.
  if (m_frameCount < frameLimit && !decided()) step(1);
  while (m_frameCount < frameLimit && !decided() && !atRest()) step(1);
}

// The same touch id must serve a whole gesture, so swipe() and tap() raise it after the finger is
// up.
void GameDriver::touch(int phase, const eng::Vec2& point) {
  eng::Director* director = eng::Director::getInstance();
  const eng::Vec2 window = director->convertToUI(point);
  const std::vector<eng::TouchPoint> points = {{m_nextTouchId, window.x, window.y}};
  if (phase == kBegan) director->handleTouchesBegin(points);
  if (phase == kMoved) director->handleTouchesMove(points);
  if (phase == kEnded) director->handleTouchesEnd(points);
}

void GameDriver::swipe(const eng::Vec2& from, const eng::Vec2& to, int moves) {
  touch(kBegan, from);
  for (int i = 1; i <= moves; ++i) {
    // Four moves land at 1/4, 1/2, 3/4 and the end itself; with none the loop is skipped and
    // nothing is divided by zero.
    touch(kMoved, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
  }
  touch(kEnded, to);
  ++m_nextTouchId;
}

void GameDriver::tap(const eng::Vec2& at) {
  touch(kBegan, at);
  touch(kEnded, at);
  ++m_nextTouchId;
}

// With the centre at (320, 480) and a visible minimum y of 0, (-100, 50) becomes (220, 530).
eng::Vec2 GameDriver::hintToLayer(float x, float y) const {
  const HelloWorld* g = game();
  if (g == nullptr) return {x, y};
  const eng::Vec2 c = g->getWindowCentre();
  return {x + c.x, y + c.y + g->getVisibleRect().getMinY()};
}

void GameDriver::performCut(const Cut& cut) {
  swipe(hintToLayer(cut.x1, cut.y1), hintToLayer(cut.x2, cut.y2));
}

void GameDriver::pressBack() {
  eng::Director::getInstance()->handleKeyBack();
}

// Appends to cuts, and on an error the cuts of earlier lines stay in it.
bool parseCuts(const std::string& text, std::vector<Cut>& cuts, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    Cut cut;
    std::string rest;
    if (!(fields >> cut.x1)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      error = "line " + std::to_string(number) + ": expected \"x1 y1 x2 y2\"";
      return false;
    }
    // Reading a further field must fail: a fifth value on the line is an error.
    if (!(fields >> cut.y1 >> cut.x2 >> cut.y2) || (fields >> rest)) {
      error = "line " + std::to_string(number) + ": expected \"x1 y1 x2 y2\"";
      return false;
    }
    cuts.push_back(cut);
  }
  return true;
}

void playCuts(GameDriver& driver, const std::vector<Cut>& cuts, int maxFrames) {
  // A frame, tapping through the first-level tutorial's pause as a player would.
  auto stepOne = [&driver] {
    driver.step(1);
    const HelloWorld* g = driver.game();
    if (g != nullptr && g->getTutorialStep() == static_cast<int>(pf::TutorialStep::ExplainCuts) &&
        HelloWorld::getTimeStamp() == 0.0f)
      driver.tap({320.0f, 120.0f});
  };
  auto runUntilRest = [&](int patience) {
    const int since = driver.frames();
    if (driver.frames() < maxFrames && !driver.decided()) stepOne();
    while (driver.frames() < maxFrames && !driver.decided() && !driver.atRest() &&
           driver.frames() - since < patience)
      stepOne();
  };
  for (const Cut& cut : cuts) {
    runUntilRest(pf::rest::kPatienceFrames);
    if (driver.decided() || driver.frames() >= maxFrames) break;
    driver.performCut(cut);
  }
  // Passing maxFrames as the patience leaves the total limit as the effective bound.
  runUntilRest(maxFrames);
  // Out of cuts on a resting board is decided by the game itself a frame later.
  if (!driver.decided() && driver.frames() < maxFrames) stepOne();
}

std::vector<Cut> hintCutsOf(const HelloWorld& game) {
  std::vector<FakeCuts> ordered = game.getHintCuts();
  // Cuts numbered 2, 1, 1 come out as second, third, first.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const FakeCuts& a, const FakeCuts& b) { return a.getCutNumber() < b.getCutNumber(); });
  std::vector<Cut> cuts;
  for (const FakeCuts& f : ordered) {
    cuts.push_back({f.getStartPoint().x, f.getStartPoint().y, f.getEndPoint().x, f.getEndPoint().y});
  }
  return cuts;
}

std::string reportJson(const HelloWorld& game, int frames) {
  const char* outcome = game.isLevelWon() ? "won" : game.isLevelFailed() ? "failed" : "undecided";
  const int stars = game.isLevelWon() ? pf::progress::starsForRemainingCuts(game.getRemainingCuts()) : 0;
  const double total = game.getTotalArea();
  // An area of 2000 with 500 left gives 75; a level without area counts as fully fallen.
  const double fallen = total > 0.0 ? (total - game.getAreaOnBoard()) * 100.0 / total : 100.0;

  std::string json;
  char buffer[256];
  std::snprintf(
      buffer, sizeof buffer,
      "{\"outcome\":\"%s\",\"out_of_cuts\":%s,\"stars\":%d,\"fallen_percent\":%.2f,\"cuts_used\":%d,"
      "\"frames\":%d,\"pieces\":[",
      outcome, game.isOutOfCuts() ? "true" : "false", stars, fallen, game.getCutsUsed(), frames);
  json += buffer;
  bool first = true;
  const float bottom = -game.getWindowCentre().y;
  for (b2Body* body = game.getWorld() ? game.getWorld()->GetBodyList() : nullptr; body != nullptr;
       body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr || body->GetType() == b2_staticBody ||
        sprite->getBodyType() == pf::Property::ConveyorWheel)
      continue;
    const b2Vec2 p = body->GetPosition();
    // Pieces below the lower bound have left the board and are not listed.
    if (p.y * pf::kPointsPerMeter < bottom) continue;
    std::snprintf(buffer, sizeof buffer,
                  "%s{\"colour\":%d,\"x\":%.2f,\"y\":%.2f,\"angle\":%.2f,\"area\":%.2f}", first ? "" : ",",
                  sprite->getColor(), p.x * pf::kPointsPerMeter, p.y * pf::kPointsPerMeter,
                  body->GetAngle() * pf::kRadiansToDegrees, sprite->getArea());
    json += buffer;
    first = false;
  }
  json += "]}";
  return json;
}

ScratchStore::ScratchStore(const std::string& tag) {
  std::string pattern = "/tmp/plankfall-" + tag + "-XXXXXX";
  // mkdtemp fills in the X's in place. On failure m_path stays empty, so the destructor removes
  // nothing.
  if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  eng::UserDefault::setStoreDirectory(m_path.empty() ? "/tmp/plankfall-" + tag : m_path);
}

ScratchStore::~ScratchStore() {
  // Closed before its folder goes; the error_code overload keeps a failed removal from throwing
  // out of the destructor.
  eng::UserDefault::getInstance()->close();
  std::error_code ignored;
  if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

}  // namespace pf::sim
