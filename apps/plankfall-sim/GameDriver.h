#pragma once

// Runs the real game layer under the real director without a window: starts a level,
// steps frames of exactly 1/60 s, swipes through the director's touch input and tells
// when the board has come to rest. Shared by the simulator and the end-to-end tests.

#include <string>
#include <vector>

#include "engine/base/Types.h"

class HelloWorld;

namespace pf::sim {

// A cut in the coordinates of the level file's hint cuts.
struct Cut {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class GameDriver {
 public:
  // Resets the director to a fresh 640 × 960 headless view. The data root and the
  // settings store must be set before.
  GameDriver();
  ~GameDriver();
  GameDriver(const GameDriver&) = delete;
  GameDriver& operator=(const GameDriver&) = delete;

  // Builds the level's scene and runs its first frame. False when the level cannot be read.
  bool start(int level);
  HelloWorld* game() const;

  void step(int frames = 1);
  int frames() const { return m_frameCount; }

  // The board is at rest by the game's own rule (gameplay/BoardRest.h).
  bool atRest() const;
  // Steps until atRest(), the outcome is decided or `frameLimit` total frames have run.
  void runUntilRest(int frameLimit);
  bool decided() const;

  // A finger from `from` to `to` (game-layer points): down, `moves` moves, up, all
  // between two frames.
  void swipe(const eng::Vec2& from, const eng::Vec2& to, int moves = 4);
  void tap(const eng::Vec2& at);
  // Where a hint-cut point lies on the game layer (the hint replay's offsets).
  eng::Vec2 hintToLayer(float x, float y) const;
  void performCut(const Cut& cut);

  void pressBack();

 private:
  void touch(int phase, const eng::Vec2& point);
  int m_frameCount = 0;
  int m_nextTouchId = 1;
};

// Reads "x1 y1 x2 y2" lines; '#' starts a comment, blank lines are skipped. False with
// `error` naming the line for anything else.
bool parseCuts(const std::string& text, std::vector<Cut>& cuts, std::string& error);

// The simulator's run: each cut once the board has come to rest or pf::rest::kPatienceFrames after the
// last, then on until the outcome is decided, the board rests with nothing left to cut, or
// `maxFrames` frames have passed.
void playCuts(GameDriver& driver, const std::vector<Cut>& cuts, int maxFrames);

// The level's own hint cuts, in replay order (by cut number, then file order).
std::vector<Cut> hintCutsOf(const HelloWorld& game);

// The settings store of one run: a fresh folder under /tmp named after `tag`, removed at the
// end, so the tools neither read nor touch the player's progress and every run starts alike.
class ScratchStore {
 public:
  explicit ScratchStore(const std::string& tag);
  ~ScratchStore();
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

 private:
  std::string m_path;
};

// The simulator's one-line JSON report of the game's current state.
std::string reportJson(const HelloWorld& game, int frames);

}  // namespace pf::sim
