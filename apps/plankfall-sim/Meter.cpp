/*
 * Measures how levels hold up under many automatic plays and judges the figures against fixed
 * limits. rateLevels() turns each play into a job, runs the jobs phase by phase in worker copies
 * and folds their text results into one LevelRating a level, later phases building on the outcomes
 * of earlier ones. The ratings go out as a table or CSV, and checkGates() works on such rows and
 * the level sources without playing anything. checkMeterForVerify() joins both halves by measuring
 * the cheap figures again and comparing them with a stored table. Because results travel as text
 * and are matched by position, writers, readers and job order have to change together.
 */
#include "apps/plankfall-sim/Meter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>

#include "apps/plankfall-sim/GameDriver.h"
#include "apps/plankfall-sim/Verifier.h"
#include "apps/plankfall-sim/Workers.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/textures/TextureCache.h"
#include "formats/Codes.h"
#include "formats/ZvhSourceText.h"
#include "gameplay/BoardRest.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/LevelProgress.h"
#include "gameplay/Tutorial.h"
#include "geometry/PolygonSprite.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"

namespace pf::sim {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A single cut's outcome is awaited this long at most (the board usually rests much sooner).
constexpr int kFramesPerCut = 1200;
// An aimed swipe starts this far before the box and ends this far past it.
constexpr float kSwipeMargin = 20.0f;
// The depth-one grid, and the coarser one of the search beyond and of the random sequences.
constexpr int kAngleStep = 5, kCoarseAngleStep = 15;
// Points between neighbouring parallel cuts. The fine phase moves a near-miss by half of
// kOffsetStep, so changing it moves those cuts too.
constexpr float kOffsetStep = 8.0f, kCoarseOffsetStep = 16.0f;
// A cut that drops at least this share less than the target is a near-miss worth finer cuts.
constexpr double kNearMissPercent = 15.0;
// Checked before a near-miss adds its four finer cuts, so 160 means the best 40 near-misses of a
// level are refined.
constexpr int kMaxRefinements = 160;
// Cuts played by one job. A larger chunk replays the opening less often but leaves fewer jobs to
// spread over the workers.
constexpr int kCandidateChunk = 24;
// Five cuts have 5! = 120 orders, so hints of up to five cuts are covered completely; a hint of
// six has 720, of which the first 120 are played.
constexpr int kMaxOrders = 120;
// A timing's early cut comes this soon after the previous one, a late one this long after rest.
constexpr int kEarlyFrames = 30, kLateFrames = 120;
// A spent cut after which nothing moves more than this within a second is a jam.
constexpr float kJamPoints = 1.0f;

// Decides which pieces the aimed cuts go through. The colour alone counts here; boxesOf() adds the
// tests for static bodies and for boxes that have fallen off.
bool isBox(const PolygonSprite* sprite) {
  const int c = sprite->getColor();
  return c == code(Colour::Target) || c == code(Colour::Risky) || c == code(Colour::Neutral);
}

// A game played by the rules of play: each cut once the board rests or 6 s after the last.
class Player {
 public:
  // The driver member is constructed before this body runs, so its reset of the director cannot
  // undo the switch set here.
  Player() { eng::Director::getInstance()->setVisitWithoutContext(false); }
  bool start(int level) { return driver.start(level); }
  HelloWorld* game() const { return driver.game(); }
  bool decided() const { return driver.decided(); }
  int frames() const { return driver.frames(); }

  // Used for all stepping in this class, because the first-level tutorial holds the clock at zero
  // until it is tapped and a plain driver.step() would leave the board paused.
  void stepOne() {
    driver.step(1);
    const HelloWorld* g = driver.game();
    if (g != nullptr && g->getTutorialStep() == static_cast<int>(pf::TutorialStep::ExplainCuts) &&
        HelloWorld::getTimeStamp() == 0.0f)
      driver.tap({320.0f, 120.0f});
  }
  // Until the board rests, the outcome is decided or `patience` frames have passed.
  void waitForRest(int patience = pf::rest::kPatienceFrames) {
    // The patience counts from this call, not from the start of the game. One frame is stepped
    // before atRest() is asked, since pieces made by a cut between frames have not moved yet and
    // could pass for a resting board.
    const int since = frames();
    if (!decided()) stepOne();
    while (!decided() && !driver.atRest() && frames() - since < patience) stepOne();
  }
  void wait(int frameCount) {
    // Ends early on an outcome, so fewer frames than asked may have passed.
    for (int i = 0; i < frameCount && !decided(); ++i) stepOne();
  }

  // Makes the cut; true when it split something. Watches a second for a jam when asked.
  bool cut(const Cut& c, bool watchJam = false) {
    // Needs a running game: callers check decided() first, which is also true when there is no
    // game to ask.
    const int before = game()->getCutsUsed();
    driver.performCut(c);
    // Taken before the jam watch, so the second spent watching is part of the time to the outcome.
    lastCutFrame = frames();
    // The swipe itself reports nothing, so a rise in the game's own count tells a cut that split
    // something from a miss.
    const bool spent = game()->getCutsUsed() > before;
    if (spent && watchJam && !decided()) {
      std::map<b2Body*, b2Vec2> at;
      // The new pieces get one frame before their positions are noted; with the 59 frames below
      // the watch covers 60 frames, one second.
      stepOne();
      forEachLoose([&](b2Body* b) { at[b] = b->GetPosition(); });
      wait(59);
      // An outcome reached within the second counts as movement, so a winning or losing cut is not
      // taken for a jam.
      bool moved = decided();
      forEachLoose([&](b2Body* b) {
        auto it = at.find(b);
        // Box2D works in metres, so the distance is scaled to points before the comparison. A body
        // that was not there at the first look counts as moved.
        if (it == at.end() || (b->GetPosition() - it->second).Length() * kPointsPerMeter > kJamPoints)
          moved = true;
      });
      if (!moved) ++jams;
    }
    return spent;
  }
  // After the last cut: on until the outcome, or the board rests with nothing more to happen.
  void finish(int limit = kFramesPerCut) {
    const int since = frames();
    if (!decided()) stepOne();
    while (!decided() && !driver.atRest() && frames() - since < limit) stepOne();
    // Out of cuts on a resting board is decided by the game a frame later.
    if (!decided()) stepOne();
    // Set whether or not the game was decided: for an undecided play it is the frame at which
    // waiting ended.
    decidedFrame = frames();
  }

  template <class F>
  void forEachLoose(F f) const {
    // Visits the moving pieces and leaves out conveyor wheels and belt links, whose own motion
    // would hide a jam. The callback must not destroy the body it gets, because the loop reads the
    // next pointer from it afterwards.
    const HelloWorld* g = game();
    if (g == nullptr || g->getWorld() == nullptr) return;
    for (b2Body* body = g->getWorld()->GetBodyList(); body != nullptr; body = body->GetNext()) {
      PolygonSprite* sprite = spriteOf(body);
      if (sprite == nullptr || body->GetType() == b2_staticBody) continue;
      if (sprite->getBodyType() == code(Property::ConveyorWheel) ||
          sprite->getColor() == code(Colour::BeltLink))
        continue;
      f(body);
    }
  }

  int lastCutFrame = 0;
  int decidedFrame = 0;
  int jams = 0;

 private:
  GameDriver driver;
};

// The line one play hands back.
struct Outcome {
  bool won = false;
  bool failed = false;
  int stars = 0;
  int cutsUsed = 0;
  // Percent of the level's total area that is no longer on the board, from 0 for nothing fallen to
  // 100.
  double fallen = 0.0;
  // Frames from the last cut to the end of finish(); rateLevels() divides it by 60 to get seconds.
  int framesToOutcome = 0;
  int jams = 0;
};

// Packs a finished play into the line decode() reads. Call it after finish(), which sets
// decidedFrame, and while the game layer still exists.
std::string encode(const Player& p) {
  const HelloWorld* g = p.game();
  const bool won = g->isLevelWon();
  const int stars = won ? pf::progress::starsForRemainingCuts(g->getRemainingCuts()) : 0;
  const double total = g->getTotalArea();
  const double fallen = total > 0.0 ? (total - g->getAreaOnBoard()) * 100.0 / total : 100.0;
  char buffer[128];
  // The order of the seven fields is shared with decode(). A play won with three stars by one cut,
  // 72.5 percent fallen and decided after 180 frames reads "1 0 3 1 72.500 180 0".
  std::snprintf(buffer, sizeof buffer, "%d %d %d %d %.3f %d %d", won, g->isLevelFailed() ? 1 : 0, stars,
                g->getCutsUsed(), fallen, p.decidedFrame - p.lastCutFrame, p.jams);
  return buffer;
}

// Anything but seven readable fields from a worker that succeeded is a failed play. This covers
// the "x" playTimed() returns for a level that does not start.
Outcome decode(const WorkerResult& r) {
  Outcome o;
  int won = 0, failed = 0;
  if (!r.ok || std::sscanf(r.text.c_str(), "%d %d %d %d %lf %d %d", &won, &failed, &o.stars, &o.cutsUsed,
                           &o.fallen, &o.framesToOutcome, &o.jams) != 7) {
    o.failed = true;
    return o;
  }
  o.won = won != 0;
  o.failed = failed != 0;
  return o;
}

// An aimed cut: through box `box` of the board at angle step `angle`, offset step `offset`.
struct Candidate {
  // The three numbers are indices, not degrees or points, and serve distinctIdeas() as grid
  // coordinates: on the five-degree grid an angle of 3 stands for 15 degrees.
  int box = 0;
  int angle = 0;
  int offset = 0;
  bool fine = false;  // a finer cut near a near-miss, off the grid
  Cut cut;
};

// Clips the line p + d * t to the board by narrowing [t0, t1] on one axis after the other. A level
// line through (0, 100) with t from -400 to 50 is cut to -319..50 and runs from (-319, 100) to
// (50, 100).
Cut clipToBoard(double px, double py, double dx, double dy, double t0, double t1) {
  // The board in hint coordinates, shrunk by a point: touches at its edge are ignored.
  const double lo[2] = {-319.0, -479.0}, hi[2] = {319.0, 479.0};
  const double p[2] = {px, py}, d[2] = {dx, dy};
  for (int k = 0; k < 2; ++k) {
    // A line parallel to this axis' edges does not cross them, and dividing by its near-zero
    // component would give useless limits.
    if (std::fabs(d[k]) < 1e-12) continue;
    double a = (lo[k] - p[k]) / d[k], b = (hi[k] - p[k]) / d[k];
    // With a negative direction the upper edge is reached first, so the two crossings are put in
    // order before they narrow the range.
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  Cut c{static_cast<float>(px + dx * t0), static_cast<float>(py + dy * t0), static_cast<float>(px + dx * t1),
        static_cast<float>(py + dy * t1)};
  // The game never casts a cut whose ends share an x.
  if (std::lround(c.x1) == std::lround(c.x2)) c.x2 += 1.5f;
  return c;
}

struct BoxShape {
  std::vector<b2Vec2> points;  // hint coordinates (points from the board's middle)
};

// Collects the outline points of the boxes still on the board. A box's place in this list is its
// index in Candidate, so it follows Box2D's body order and matches between workers as long as the
// same opening is replayed the same way.
std::vector<BoxShape> boxesOf(const HelloWorld& game) {
  std::vector<BoxShape> boxes;
  if (game.getWorld() == nullptr) return boxes;
  const float bottom = -game.getWindowCentre().y;
  // World points are layer points; hint coordinates count from the board's middle.
  const eng::Vec2 middle{game.getWindowCentre().x,
                         game.getWindowCentre().y + game.getVisibleRect().getMinY()};
  for (b2Body* body = game.getWorld()->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr || body->GetType() == b2_staticBody || !isBox(sprite)) continue;
    // Compared in layer points, before the shift to hint coordinates, against the same lower bound
    // atRest() hands on.
    if (body->GetPosition().y * kPointsPerMeter < bottom) continue;
    BoxShape shape;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      if (f->GetShape()->GetType() != b2Shape::e_polygon) continue;
      const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
      for (int i = 0; i < poly->m_count; ++i) {
        // The vertices are stored relative to the body, so the world point brings in its position
        // and its turn. Subtracting the middle undoes what hintToLayer() adds.
        const b2Vec2 w = body->GetWorldPoint(poly->m_vertices[i]);
        shape.points.push_back({w.x * kPointsPerMeter - middle.x, w.y * kPointsPerMeter - middle.y});
      }
    }
    // A box without polygon fixtures is dropped here, so aimed() can rely on having at least one
    // point to measure.
    if (!shape.points.empty()) boxes.push_back(std::move(shape));
  }
  return boxes;
}

// Lays a cut across a box at a given angle and distance from the box's low side. For a box from
// (0, 0) to (40, 20), 0 degrees and an offset of 4 give a line at y = 4 from x = -20 to x = 60,
// the margin of 20 added at both ends.
Candidate aimed(const BoxShape& box, int boxIndex, double degrees, double offsetFromLow, int angleIndex,
                int offsetIndex, double* lowOut = nullptr, double* highOut = nullptr) {
  const double a = degrees * kPi / 180.0;
  const double dx = std::cos(a), dy = std::sin(a), nx = -dy, ny = dx;
  // n measures across the cut and t along it. The bounds start inverted so that the first point
  // sets all four.
  double nlo = 1e9, nhi = -1e9, tlo = 1e9, thi = -1e9;
  for (const b2Vec2& p : box.points) {
    const double n = p.x * nx + p.y * ny, t = p.x * dx + p.y * dy;
    nlo = std::min(nlo, n);
    nhi = std::max(nhi, n);
    tlo = std::min(tlo, t);
    thi = std::max(thi, t);
  }
  if (lowOut) *lowOut = nlo;
  if (highOut) *highOut = nhi;
  // The line's base point is nx * o, ny * o, the foot of the perpendicular from the origin. There
  // t is 0, just as in the projections above, so tlo and thi can be used as limits directly.
  const double o = nlo + offsetFromLow;
  Candidate c;
  c.box = boxIndex;
  c.angle = angleIndex;
  c.offset = offsetIndex;
  c.cut = clipToBoard(nx * o, ny * o, dx, dy, tlo - kSwipeMargin, thi + kSwipeMargin);
  return c;
}

// Every aimed cut on the board: each box, every `angleStep` degrees, every `offsetStep` points
// across the box (the first half a step in).
std::vector<Candidate> aimedCuts(const HelloWorld& game, int angleStep, float offsetStep) {
  // Order matters here: box, then angle, then offset. Jobs refer to cuts by their position in this
  // list, and rateLevels() pairs outcomes with a list made by another worker.
  std::vector<Candidate> out;
  const std::vector<BoxShape> boxes = boxesOf(game);
  for (size_t b = 0; b < boxes.size(); ++b) {
    // Angles stop short of 180 degrees, where the line of 0 degrees would come again; steps of 5
    // give 36 angles.
    for (int ai = 0; ai * angleStep < 180; ++ai) {
      double lo = 0, hi = 0;
      // This first call is made for the box's extent across the cut, and its candidate is thrown
      // away.
      aimed(boxes[b], static_cast<int>(b), ai * angleStep, 0, ai, 0, &lo, &hi);
      // An extent of 40 with steps of 8 gives offsets 4, 12, 20, 28 and 36; the next, 44, lies
      // outside. An extent of half a step or less gives no cut at this angle.
      for (int oi = 0; offsetStep * (oi + 0.5) < hi - lo; ++oi) {
        out.push_back(aimed(boxes[b], static_cast<int>(b), ai * angleStep, offsetStep * (oi + 0.5), ai, oi));
      }
    }
  }
  return out;
}

// Plays `cuts` by the rules of play from a fresh start, `timing` choosing when each comes.
// timing: -1 every cut on time; 0 the first at once; k > 0 cut k early (k > 0) or, with `late`, late.
std::string playTimed(int level, const std::vector<Cut>& cuts, int timing, bool late, bool watchJams) {
  // For a hint of three cuts, timing 2 early plays the first two on resting boards and the third
  // 30 frames after the second; timing 2 late waits for rest and 120 frames more before the third.
  Player p;
  // Not a valid line for decode(), which therefore counts the play as failed.
  if (!p.start(level)) return "x";
  for (size_t i = 0; i < cuts.size() && !p.decided(); ++i) {
    const int k = static_cast<int>(i);
    if (timing == 0 && k == 0) {
      // At once: the first frame after the start.
    } else if (timing == k && !late && k > 0) {
      p.wait(kEarlyFrames);
    } else {
      p.waitForRest();
      if (timing == k && late) p.wait(kLateFrames);
    }
    // The waiting itself can decide the game, and cut() needs one that is still running.
    if (p.decided()) break;
    p.cut(cuts[i], watchJams);
  }
  p.finish();
  return encode(p);
}

// Starts a game of its own, which resets the director, so no other driver's game may be in use in
// the same process.
std::vector<Cut> hintOf(int level) {
  GameDriver d;
  return d.start(level) ? hintCutsOf(*d.game()) : std::vector<Cut>();
}

// Folds each byte in by xor and then multiplies, wrapping at 64 bits. Results are stored in the
// rating table and compared in later runs, so a changed constant makes all stored source hashes
// and fingerprints differ.
uint64_t fnv1a(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char ch : bytes) {
    h ^= ch;
    h *= 1099511628211ull;
  }
  return h;
}

// Pads with zeros to at least this many digits but does not shorten: 0x1f with 8 digits gives
// "0000001f", so callers mask a value that must fit.
std::string hex(uint64_t v, int digits) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%0*llx", digits, static_cast<unsigned long long>(v));
  return buffer;
}

// The settled opening board's structure, so that boards that differ only in where things
// stand, how far they are turned or how big they are within a factor of two share it: every
// element's meaning and kind, its size class, whether it is tilted, and the kind of what it
// rests on.
std::string fingerprintOf(const HelloWorld& game) {
  if (game.getWorld() == nullptr) return {};
  // One element of the board with its bounding box in layer points. The bounds serve to tell which
  // of two touching parts is lower and do not enter the fingerprint themselves.
  struct Part {
    const PolygonSprite* sprite;
    b2Body* body;
    float minX, maxX, minY, maxY;
    std::string kind;
  };
  std::vector<Part> parts;
  const float bottom = -game.getWindowCentre().y;
  for (b2Body* body = game.getWorld()->GetBodyList(); body != nullptr; body = body->GetNext()) {
    const PolygonSprite* s = spriteOf(body);
    if (s == nullptr || s->getColor() == code(Colour::BeltLink)) continue;
    // Moving pieces that have dropped off the board are left out, while static bodies are kept
    // wherever they stand.
    if (body->GetType() != b2_staticBody && body->GetPosition().y * kPointsPerMeter < bottom) continue;
    // The bounds start inverted. A body without polygon fixtures leaves them so and is skipped
    // after the loop.
    Part part{s, body, 1e9f, -1e9f, 1e9f, -1e9f, {}};
    for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      if (f->GetShape()->GetType() != b2Shape::e_polygon) continue;
      const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
      for (int i = 0; i < poly->m_count; ++i) {
        const b2Vec2 w = body->GetWorldPoint(poly->m_vertices[i]);
        part.minX = std::min(part.minX, w.x * kPointsPerMeter);
        part.maxX = std::max(part.maxX, w.x * kPointsPerMeter);
        part.minY = std::min(part.minY, w.y * kPointsPerMeter);
        part.maxY = std::max(part.maxY, w.y * kPointsPerMeter);
      }
    }
    if (part.minX > part.maxX) continue;
    // The floor of 1 keeps the logarithm finite for an element with no area.
    const double area = std::max(1.0, static_cast<double>(s->getArea()));
    // Each class spans a doubling of the area: 1024 up to just below 2048 is class 0, 3000 is
    // class 1 and 600 is class -1.
    const int sizeClass = static_cast<int>(std::floor(std::log2(area / 1024.0)));
    // Reduces the angle to the distance from the nearest half turn. 183 degrees becomes 3 and
    // counts as straight, 90 stays 90 and counts as tilted.
    float turn = std::fmod(std::fabs(body->GetAngle() * kRadiansToDegrees), 180.0f);
    turn = std::min(turn, 180.0f - turn);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d.%d.%d.s%d%s", s->getColor(), s->getBodyType(),
                  body->GetType() == b2_staticBody ? 0 : 1, sizeClass, turn > 5.0f ? ".t" : "");
    part.kind = buffer;
    parts.push_back(part);
  }
  // Filled after parts is complete, because these are pointers into the vector and a later
  // push_back could move its elements.
  std::map<const b2Body*, const Part*> partOf;
  for (const Part& p : parts) partOf[p.body] = &p;
  std::vector<std::string> lines;
  for (const Part& p : parts) {
    // What it rests on: the parts it touches whose middle is lower than its own.
    std::set<std::string> on;
    // Static parts get no list of supports: they hold their place whatever they touch.
    if (p.body->GetType() != b2_staticBody) {
      for (const b2ContactEdge* e = p.body->GetContactList(); e != nullptr; e = e->next) {
        // Box2D also lists contacts whose bounding boxes merely overlap, so real touching is
        // tested.
        if (!e->contact->IsTouching()) continue;
        const auto it = partOf.find(e->other);
        if (it == partOf.end()) continue;
        const Part& q = *it->second;
        // Comparing the sums of both edges compares the middles without halving. The set keeps one
        // entry a kind, so resting on two like supports reads the same as resting on one.
        if (q.minY + q.maxY < p.minY + p.maxY) on.insert(q.kind);
      }
    }
    std::string line = p.kind + "/";
    for (const std::string& k : on) line += k + "+";
    lines.push_back(line);
  }
  // Sorting takes the order of Box2D's body list out of the result.
  std::sort(lines.begin(), lines.end());
  std::string joined;
  for (const std::string& l : lines) joined += l + ";";
  // The low 32 bits give the eight digits shown in the table.
  return hex(fnv1a(joined) & 0xffffffffull, 8);
}

// What the first look at a level finds: its set-up, its hint and its aimed cuts.
struct Survey {
  bool readable = false;
  // candidates is the size of the depth-one grid, which tells rateLevels() how many chunks to
  // queue without building the grid itself.
  int budget = 0, target = 0, candidates = 0;
  std::string fingerprint;
};

Survey survey(int level) {
  // Played in a copy, so the game started for the survey leaves no trace in the caller, which goes
  // on to read the hint with a driver of its own.
  const WorkerResult r = runInCopy([level] {
    Player p;
    if (!p.start(level)) return std::string("0");
    p.waitForRest();
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "1 %d %d %zu %s", p.game()->getCutBudget(),
                  p.game()->getTargetPercent(), aimedCuts(*p.game(), kAngleStep, kOffsetStep).size(),
                  fingerprintOf(*p.game()).c_str());
    return std::string(buffer);
  });
  Survey s;
  char print[32] = {0};
  int readable = 0;
  // Four fields suffice because the fingerprint can be empty. An unreadable level sends a lone
  // "0", falls short of four and leaves readable false.
  if (r.ok && std::sscanf(r.text.c_str(), "%d %d %d %d %31s", &readable, &s.budget, &s.target, &s.candidates,
                          print) >= 4) {
    s.readable = readable == 1;
    s.fingerprint = print;
  }
  return s;
}

// Plays candidates [first, first + count) of the settled board after `prefix` cuts, each in a
// copy; `fine` lists off-grid cuts to play instead of the grid.
std::string playCandidates(int level, const std::vector<Cut>& prefix, int angleStep, float offsetStep,
                           size_t first, size_t count, const std::vector<Cut>& fine) {
  // The prefix is played once, and each candidate then starts from that same settled board in its
  // own copy. With an empty fine list angleStep must be positive, because aimedCuts() counts
  // angles until their product with it reaches 180.
  Player p;
  if (!p.start(level)) return {};
  for (const Cut& c : prefix) {
    p.waitForRest();
    if (p.decided()) break;
    p.cut(c);
  }
  // The last prefix cut has to settle as well, since the candidates are aimed at the boxes where
  // they lie now.
  p.waitForRest();
  std::vector<Cut> cuts;
  if (!fine.empty()) {
    cuts = fine;
  } else {
    for (const Candidate& c : aimedCuts(*p.game(), angleStep, offsetStep)) cuts.push_back(c.cut);
  }
  std::string out;
  // The second condition shortens the last chunk: with 50 cuts, first = 48 and a count of 24, two
  // are played.
  for (size_t i = first; i < first + count && i < cuts.size(); ++i) {
    if (p.decided()) {
      // A prefix that already ended the game still yields one failed line a candidate, so that
      // line numbers and candidates keep matching.
      out += "0 1 0 0 0 0 0\n";
      continue;
    }
    const Cut cut = cuts[i];
    const WorkerResult r = runInCopy([&p, cut] {
      p.cut(cut);
      p.finish();
      return encode(p);
    });
    // A copy that breaks down is written as a failed play for the same reason: leaving its line
    // out would shift the outcomes after it.
    out += (r.ok ? r.text : std::string("0 1 0 0 0 0 0")) + "\n";
  }
  return out;
}

std::vector<Outcome> decodeLines(const WorkerResult& r) {
  // Keeps the order of the lines, on which the pairing with the grid rests. The worker's ok flag
  // is handed to each line, so text from a failed worker decodes as failures.
  std::vector<Outcome> out;
  std::istringstream in(r.text);
  std::string line;
  while (std::getline(in, line)) out.push_back(decode({r.ok, line}));
  return out;
}

// One aimed random sequence: on each resting board, a random aimed cut of the coarse grid.
std::string playSequence(Player& p, uint32_t seed, int index) {
  // The stream depends on the seed and the sequence's own index, so a sequence plays the same cuts
  // however the indices are shared out among jobs.
  std::mt19937 rng(seed + static_cast<uint32_t>(index) * 2654435761u);
  const int budget = p.game()->getCutBudget();
  for (int k = 0; k < budget && !p.decided(); ++k) {
    // No wait before the first cut: the caller hands over a board that has already been settled.
    if (k > 0) p.waitForRest();
    if (p.decided()) break;
    const std::vector<Candidate> cuts = aimedCuts(*p.game(), kCoarseAngleStep, kCoarseOffsetStep);
    if (cuts.empty()) break;
    // mt19937's output is fixed by the C++ standard, so the remainder picks the same cut with any
    // library. The check above rules out an empty list and with it a division by zero.
    p.cut(cuts[rng() % cuts.size()].cut);
  }
  p.finish();
  return encode(p);
}

// Level 7 is looked up as level07.txt. A missing file and an empty one both come back as an empty
// string, and callers treat that as no source.
std::string sourceText(const std::string& dir, int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.txt", level);
  std::ifstream in(std::filesystem::path(dir) / name, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The grid neighbours of winning cuts are one idea: counts the groups.
int distinctIdeas(const std::vector<Candidate>& wins, int angleSteps) {
  // Flood-fills the winning cells of the grid. Wins at angles 3 and 4 with the same box and offset
  // form one group, and a third at angle 9 makes two; cells of different boxes are not joined.
  std::set<std::tuple<int, int, int>> cells;
  for (const Candidate& c : wins) cells.insert({c.box, c.angle, c.offset});
  std::set<std::tuple<int, int, int>> seen;
  int groups = 0;
  for (const auto& cell : cells) {
    if (seen.count(cell)) continue;
    ++groups;
    std::vector<std::tuple<int, int, int>> stack{cell};
    seen.insert(cell);
    while (!stack.empty()) {
      const auto [b, a, o] = stack.back();
      stack.pop_back();
      // Angle indices wrap, so with 36 steps 35 and 0 are neighbours. Offsets do not wrap; one
      // past either end is simply not among the winning cells.
      const std::tuple<int, int, int> next[] = {{b, (a + 1) % angleSteps, o},
                                                {b, (a + angleSteps - 1) % angleSteps, o},
                                                {b, a, o + 1},
                                                {b, a, o - 1}};
      for (const auto& n : next) {
        if (cells.count(n) && !seen.count(n)) {
          // Marked when pushed rather than when popped, so a cell reached from two sides enters
          // the stack once.
          seen.insert(n);
          stack.push_back(n);
        }
      }
    }
  }
  return groups;
}

// The jobs of one phase, run side by side over every level.
struct Job {
  int level = 0;
  // What this returns is all that the collecting code sees of the play, so figures have to be
  // written into the text.
  std::function<std::string()> run;
};

// With `progress`, a line on stderr a phase (the meter over 90 levels runs for minutes).
bool g_progress = false;

// Result i belongs to job i, which is what lets callers keep a parallel list of tags. The phase
// number counts calls over the whole process, and the progress line goes to stderr to keep the
// printed table apart.
std::vector<WorkerResult> runJobs(const std::vector<Job>& jobs, int workers) {
  static int phase = 0;
  ++phase;
  const auto start = std::chrono::steady_clock::now();
  std::vector<WorkerResult> results =
      runForked(jobs.size(), workers, [&jobs](size_t i) { return jobs[i].run(); });
  if (g_progress) {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "meter: phase %d, %zu jobs, %.1f s\n", phase, jobs.size(), s);
  }
  return results;
}

}  // namespace

// The hash ties a rating to the exact bytes it was measured from, comments and line ends included.
// Without a source it is empty, which checkGates() compares like any other value.
std::string levelSourceHash(const std::string& sourceDir, int level) {
  const std::string text = sourceText(sourceDir, level);
  if (text.empty()) return {};
  return hex(fnv1a(text), 16);
}

// Reads the "wrong" statements of a level source. Text that does not parse gives an empty list,
// and the coordinates stay those of the source until rateLevels() shifts them.
std::vector<WrongCut> wrongIdeasOf(const std::string& sourceText) {
  std::vector<WrongCut> out;
  std::vector<pf::formats::SourceStatement> statements;
  std::string error;
  if (!pf::formats::ParseSourceText(sourceText, statements, error)) return out;
  for (const auto& s : statements) {
    if (s.keyword != "wrong") continue;
    WrongCut w;
    int have = 0;
    for (const auto& arg : s.args) {
      float x = 0, y = 0;
      // Arguments that are not a pair of numbers are passed over, whatever their key.
      if (std::sscanf(arg.value.c_str(), "%f,%f", &x, &y) != 2) continue;
      if (arg.key == "from") {
        w.x1 = x;
        w.y1 = y;
        // Bit 1 notes the start and bit 2 the end, so the two may come in either order; a
        // statement with one of them missing stays below 3 and is dropped.
        have |= 1;
      } else if (arg.key == "to") {
        w.x2 = x;
        w.y2 = y;
        have |= 2;
      }
    }
    if (have == 3) out.push_back(w);
  }
  return out;
}

// Fills one rating a level, in the order of o.levels; index i means the same level in all the
// vectors here. Phase one reads the level and its hint, phase two plays what needs no earlier
// outcome, and a full run goes on to list the grid, refine near-misses and search two cuts deep.
std::vector<LevelRating> rateLevels(const MeterOptions& o) {
  const int workers = o.workers > 0 ? o.workers : availableCores();
  const size_t n = o.levels.size();
  std::vector<LevelRating> ratings(n);
  std::vector<Survey> surveys(n);
  std::vector<std::vector<Cut>> hints(n);
  {
    std::vector<Job> jobs;
    for (size_t i = 0; i < n; ++i) {
      const int level = o.levels[i];
      jobs.push_back({level, [level] {
                        const Survey s = survey(level);
                        std::string out = s.readable ? "1" : "0";
                        // The first line of the reply must have five fields, so an empty
                        // fingerprint is sent as "-" to keep its place. The hint cuts follow, one
                        // a line.
                        out += " " + std::to_string(s.budget) + " " + std::to_string(s.target) + " " +
                               std::to_string(s.candidates) + " " +
                               (s.fingerprint.empty() ? "-" : s.fingerprint) + "\n";
                        for (const Cut& c : hintOf(level)) {
                          char buffer[96];
                          // Hexadecimal floats bring the coordinates back bit for bit. A rounded
                          // decimal could shift a cut slightly and change how the play goes.
                          std::snprintf(buffer, sizeof buffer, "%a %a %a %a\n", c.x1, c.y1, c.x2, c.y2);
                          out += buffer;
                        }
                        return out;
                      }});
    }
    const std::vector<WorkerResult> results = runJobs(jobs, workers);
    for (size_t i = 0; i < n; ++i) {
      LevelRating& r = ratings[i];
      r.level = o.levels[i];
      // Hashed here and not in the job, because it needs the source file and no game.
      r.sourceHash = o.sourceDir.empty() ? std::string() : levelSourceHash(o.sourceDir, r.level);
      std::istringstream in(results[i].text);
      std::string line;
      std::getline(in, line);
      int readable = 0;
      char print[32] = {0};
      Survey& s = surveys[i];
      if (results[i].ok && std::sscanf(line.c_str(), "%d %d %d %d %31s", &readable, &s.budget, &s.target,
                                       &s.candidates, print) == 5) {
        s.readable = readable == 1;
        s.fingerprint = print;
      }
      while (std::getline(in, line)) {
        Cut c;
        if (std::sscanf(line.c_str(), "%a %a %a %a", &c.x1, &c.y1, &c.x2, &c.y2) == 4) hints[i].push_back(c);
      }
      r.readable = s.readable;
      r.budget = s.budget;
      r.target = s.target;
      r.fingerprint = s.fingerprint;
      r.hintCuts = static_cast<int>(hints[i].size());
      // Goes into the table as a column and tells a full measurement from a cheap one, whose
      // search figures are still at their defaults.
      r.full = !o.cheap;
    }
  }

  // The hint's figures and the plays that need no board of their own: one phase.
  enum Kind { Timing, JitterA, JitterB, Order, Wrong, Depth1, Sequence };
  // Says what the job at the same position of jobs was for. Each push to one list needs its push
  // to the other, or outcomes land on the wrong level.
  struct Tag {
    size_t index;
    Kind kind;
    // Read back for two kinds: the timing number, where -1 is the play on time, and the number of
    // tries in a JitterB chunk.
    int a;
  };
  std::vector<Job> jobs;
  std::vector<Tag> tags;
  std::vector<std::vector<WrongCut>> wrongs(n);
  for (size_t i = 0; i < n; ++i) {
    if (!ratings[i].readable) continue;
    const int level = o.levels[i];
    const std::vector<Cut> hint = hints[i];
    // Timings: on time (-1), the first at once (0), then each later cut early and late.
    auto timing = [&](int t, bool late) {
      // The hint is captured by value, since the job runs after this turn of the loop is over.
      // Jams are watched in the on-time play alone.
      jobs.push_back({level, [=] { return playTimed(level, hint, t, late, t == -1); }});
      tags.push_back({i, Timing, t});
    };
    timing(-1, false);
    timing(0, false);
    // A hint of three cuts gives six plays: on time, first at once, and the second and third each
    // early and late.
    for (int k = 1; k < static_cast<int>(hint.size()); ++k) {
      timing(k, false);
      timing(k, true);
    }
    const auto known = o.knownJitterWinsA.find(level);
    // Wins the caller has already counted are taken over, and the loop below then queues no
    // JitterA jobs for this level.
    if (known != o.knownJitterWinsA.end()) ratings[i].jitterWinsA = known->second;
    for (int chunk = 0; chunk < o.jitterTries; chunk += 5) {
      // Twelve tries become chunks of 5, 5 and 2; chunk is the index of the first try.
      const int count = std::min(5, o.jitterTries - chunk);
      for (Kind kind : {JitterA, JitterB}) {
        if (kind == JitterA && known != o.knownJitterWinsA.end()) continue;
        // The two series differ in their seed alone: A uses the one set in the options, B one
        // derived from the general seed.
        const uint32_t seed = kind == JitterA ? o.jitterSeedA : o.seed * 2654435761u + 97u;
        const float points = o.jitterPoints;
        jobs.push_back({level, [=] {
                          return std::to_string(countJitteredWinsIn(level, chunk, count, points, seed, 7200));
                        }});
        tags.push_back({i, kind, count});
      }
    }
    // A cheap run needs no more than the timings and the jitter, so the costly plays are not
    // queued.
    if (o.cheap) continue;
    // Orders of the hint cuts (the stored one first), at most kMaxOrders.
    std::vector<int> order(hint.size());
    // Starting from ascending indices plays the stored order first and lets next_permutation run
    // through all others before it returns false. Three cuts give six plays; an empty hint gives
    // one play without cuts.
    std::iota(order.begin(), order.end(), 0);
    int orders = 0;
    do {
      std::vector<Cut> cuts;
      for (int k : order) cuts.push_back(hint[static_cast<size_t>(k)]);
      jobs.push_back({level, [=] { return playTimed(level, cuts, -1, false, false); }});
      tags.push_back({i, Order, 0});
    } while (++orders < kMaxOrders && std::next_permutation(order.begin(), order.end()));
    wrongs[i] = o.sourceDir.empty() ? std::vector<WrongCut>() : wrongIdeasOf(sourceText(o.sourceDir, level));
    for (const WrongCut& w : wrongs[i]) {
      // Moves the source's coordinates, counted from the corner, to hint coordinates, counted from
      // the middle: (420, 480) becomes (100, 0).
      const std::vector<Cut> cuts{{w.x1 - 320.0f, w.y1 - 480.0f, w.x2 - 320.0f, w.y2 - 480.0f}};
      jobs.push_back({level, [=] { return playTimed(level, cuts, -1, false, false); }});
      tags.push_back({i, Wrong, 0});
    }
    // Fifty candidates make jobs starting at 0, 24 and 48. Each job builds the grid again from its
    // own settled board and plays its share.
    for (int first = 0; first < surveys[i].candidates; first += kCandidateChunk) {
      jobs.push_back({level, [=] {
                        return playCandidates(level, {}, kAngleStep, kOffsetStep, static_cast<size_t>(first),
                                              kCandidateChunk, {});
                      }});
      tags.push_back({i, Depth1, first});
    }
    for (int first = 0; first < o.sequences; first += 5) {
      const int count = std::min(5, o.sequences - first);
      const uint32_t seed = o.seed;
      jobs.push_back({level, [=] {
                        Player p;
                        if (!p.start(level)) return std::string();
                        p.waitForRest();
                        std::string out;
                        // s counts over all sequences of the level, not within the chunk, so the
                        // chunk size has no influence on the seeds. The settled board is prepared
                        // once and copied for each.
                        for (int s = first; s < first + count; ++s) {
                          const WorkerResult r =
                              runInCopy([&p, seed, s] { return playSequence(p, seed, s); });
                          out += (r.ok ? r.text : std::string("0 1 0 0 0 0 0")) + "\n";
                        }
                        return out;
                      }});
      tags.push_back({i, Sequence, first});
    }
  }
  const std::vector<WorkerResult> results = runJobs(jobs, workers);

  // Outcomes are appended in job order, and the jobs were queued by ascending first, so position k
  // here is position k of the level's grid.
  std::vector<std::vector<Outcome>> depth1(n);
  std::vector<int> hintFramesToOutcome(n, 0);
  for (size_t j = 0; j < jobs.size(); ++j) {
    LevelRating& r = ratings[tags[j].index];
    // Of use to the kinds that send back a single play. The text of the others is read again in
    // their own cases.
    const Outcome out = decode(results[j]);
    auto noteWin = [&r](const Outcome& w) {
      if (!w.won) return;
      r.bestStars = std::max(r.bestStars, w.stars);
      // Zero means that no win is known yet, so the first win replaces it whatever its count.
      if (r.fewestCuts == 0 || w.cutsUsed < r.fewestCuts) r.fewestCuts = w.cutsUsed;
    };
    switch (tags[j].kind) {
      case Timing:
        ++r.timings;
        if (out.won) ++r.timingsWon;
        // The play on time counts as one of the timings and also supplies the hint's own figures.
        if (tags[j].a == -1) {
          r.hintWon = out.won;
          r.hintStars = out.stars;
          r.outcomeSeconds = out.framesToOutcome / 60.0;
          r.jams = out.jams;
          noteWin(out);
        }
        break;
      case JitterA:
      case JitterB:
        // Both series have the same number of tries, so counting those of B gives the tries a
        // series and not their sum.
        if (tags[j].kind == JitterB) r.jitterTries += tags[j].a;
        (tags[j].kind == JitterA ? r.jitterWinsA : r.jitterWinsB) +=
            results[j].ok ? std::atoi(results[j].text.c_str()) : 0;
        break;
      case Order:
        ++r.orders;
        if (!out.won) ++r.ordersLost;
        // Another order of the hint is a valid way to win and may improve the best stars or the
        // fewest cuts.
        noteWin(out);
        break;
      case Wrong:
        ++r.wrongIdeas;
        // A wrong idea that wins is counted for its gate but does not touch bestStars or
        // fewestCuts.
        if (out.won) ++r.wrongWins;
        break;
      case Depth1: {
        std::vector<Outcome> lines = decodeLines(results[j]);
        depth1[tags[j].index].insert(depth1[tags[j].index].end(), lines.begin(), lines.end());
        break;
      }
      case Sequence:
        for (const Outcome& s : decodeLines(results[j])) {
          ++r.sequences;
          if (s.won) ++r.sequenceWins;
          if (s.won && s.stars >= 3) ++r.sequenceThreeStars;
          noteWin(s);
        }
        break;
    }
  }
  if (o.cheap) return ratings;

  // Depth one: the share of the grid, the ideas among its winners, and finer cuts near the misses.
  std::vector<std::vector<Candidate>> grids(n);
  {
    // The depth-one jobs sent back outcomes without their cuts, so the grid is listed once more
    // with the same steps and matched to them by position.
    std::vector<Job> surveyJobs;
    for (size_t i = 0; i < n; ++i) {
      const int level = o.levels[i];
      surveyJobs.push_back({level, [level] {
                              Player p;
                              if (!p.start(level)) return std::string();
                              p.waitForRest();
                              std::string out;
                              char buffer[160];
                              for (const Candidate& c : aimedCuts(*p.game(), kAngleStep, kOffsetStep)) {
                                // Again hexadecimal, so that a winning or near-miss cut taken from
                                // this list is the one that was played.
                                std::snprintf(buffer, sizeof buffer, "%d %d %d %a %a %a %a\n", c.box, c.angle,
                                              c.offset, c.cut.x1, c.cut.y1, c.cut.x2, c.cut.y2);
                                out += buffer;
                              }
                              return out;
                            }});
    }
    const std::vector<WorkerResult> lists = runJobs(surveyJobs, workers);
    for (size_t i = 0; i < n; ++i) {
      std::istringstream in(lists[i].text);
      std::string line;
      while (std::getline(in, line)) {
        Candidate c;
        if (std::sscanf(line.c_str(), "%d %d %d %a %a %a %a", &c.box, &c.angle, &c.offset, &c.cut.x1,
                        &c.cut.y1, &c.cut.x2, &c.cut.y2) == 7)
          grids[i].push_back(c);
      }
    }
  }
  std::vector<Job> fineJobs;
  // The position in ratings that each fine job belongs to; levels without near-misses add no jobs,
  // so the job number cannot serve.
  std::vector<size_t> fineOf;
  std::vector<std::vector<Candidate>> wins(n);
  for (size_t i = 0; i < n; ++i) {
    LevelRating& r = ratings[i];
    const std::vector<Outcome>& outs = depth1[i];
    // Pairs the two lists over their common length, which leaves both at 0 for a level that could
    // not be read.
    const size_t count = std::min(outs.size(), grids[i].size());
    r.singleCuts = static_cast<int>(count);
    // Holds the negated fallen share, so that an ascending sort brings the closest miss first and
    // settles ties by grid position.
    std::vector<std::pair<double, size_t>> nearMisses;
    for (size_t k = 0; k < count; ++k) {
      if (outs[k].won) {
        ++r.singleWins;
        wins[i].push_back(grids[i][k]);
        r.bestStars = std::max(r.bestStars, outs[k].stars);
        // One cut was played and it won, so nothing smaller is possible.
        r.fewestCuts = 1;
      } else if (!outs[k].failed && outs[k].fallen >= r.target - kNearMissPercent) {
        // With a target of 80 percent, an undecided cut that dropped 65 or more gets here; a
        // failed play does not, however much fell.
        nearMisses.push_back({-outs[k].fallen, k});
      }
    }
    // 180 / 5 = 36 angle steps, the count needed for the wrap in distinctIdeas().
    r.winningFirstCuts = distinctIdeas(wins[i], 180 / kAngleStep);
    std::sort(nearMisses.begin(), nearMisses.end());
    std::vector<Cut> fine;
    for (const auto& [score, k] : nearMisses) {
      if (fine.size() >= kMaxRefinements) break;
      const Cut& c = grids[i][k].cut;
      // Half a step either way across, and half an angle step either way about the middle.
      const float dx = c.x2 - c.x1, dy = c.y2 - c.y1, len = std::hypot(dx, dy);
      // The cut's normal scaled to 4 points. A level cut 100 points long gives (0, 4), and the
      // pair below lies 4 points above and below it.
      const float nx = -dy / len * kOffsetStep * 0.5f, ny = dx / len * kOffsetStep * 0.5f;
      fine.push_back({c.x1 + nx, c.y1 + ny, c.x2 + nx, c.y2 + ny});
      fine.push_back({c.x1 - nx, c.y1 - ny, c.x2 - nx, c.y2 - ny});
      const float mx = (c.x1 + c.x2) * 0.5f, my = (c.y1 + c.y2) * 0.5f;
      // 2.5 degrees is half of kAngleStep. It is written out here, so it has to follow if that
      // constant changes.
      for (double turn : {2.5, -2.5}) {
        const double a = turn * kPi / 180.0, cs = std::cos(a), sn = std::sin(a);
        // Turns a point about the cut's middle, so the finer cut still passes through the same
        // spot and only its direction differs.
        auto rot = [&](float x, float y, float& ox, float& oy) {
          ox = static_cast<float>(mx + (x - mx) * cs - (y - my) * sn);
          oy = static_cast<float>(my + (x - mx) * sn + (y - my) * cs);
        };
        Cut t;
        rot(c.x1, c.y1, t.x1, t.y1);
        rot(c.x2, c.y2, t.x2, t.y2);
        fine.push_back(t);
      }
    }
    const int level = o.levels[i];
    for (size_t first = 0; first < fine.size(); first += kCandidateChunk) {
      // The steps are passed as 0 because a filled fine list takes the place of the grid, and this
      // loop queues nothing when the list is empty.
      fineJobs.push_back(
          {level, [=] { return playCandidates(level, {}, 0, 0, first, kCandidateChunk, fine); }});
      fineOf.push_back(i);
    }
  }
  {
    const std::vector<WorkerResult> results2 = runJobs(fineJobs, workers);
    std::vector<int> fineWins(n, 0);
    for (size_t j = 0; j < fineJobs.size(); ++j) {
      LevelRating& r = ratings[fineOf[j]];
      for (const Outcome& f : decodeLines(results2[j])) {
        if (!f.won) continue;
        ++fineWins[fineOf[j]];
        r.bestStars = std::max(r.bestStars, f.stars);
        // Also stops the two-cut search below for this level.
        r.fewestCuts = 1;
      }
    }
    // A finer win with no win on the grid is a first cut of its own.
    for (size_t i = 0; i < n; ++i) {
      if (ratings[i].winningFirstCuts == 0 && fineWins[i] > 0) ratings[i].winningFirstCuts = 1;
    }
  }

  // Beyond one cut: the boards that dropped most without losing, best first, each expanded by
  // the coarse grid, while no shorter win is known.
  struct Node {
    std::vector<Cut> cuts;
  };
  std::vector<std::vector<Node>> frontier(n);
  for (size_t i = 0; i < n; ++i) {
    std::vector<std::pair<double, size_t>> best;
    for (size_t k = 0; k < std::min(depth1[i].size(), grids[i].size()); ++k) {
      const Outcome& d = depth1[i][k];
      // cutsUsed has to be above 0, because a swipe that split nothing leaves the opening board
      // and would spend an expansion on it.
      if (!d.won && !d.failed && d.cutsUsed > 0) best.push_back({-d.fallen, k});
    }
    std::sort(best.begin(), best.end());
    // Takes boards in order of the share dropped until o.expansions of them are chosen, so this
    // option sets how wide the two-cut search is.
    for (size_t k = 0; k < best.size() && static_cast<int>(frontier[i].size()) < o.expansions; ++k)
      frontier[i].push_back({{grids[i][best[k].second].cut}});
  }
  // Two cuts: the coarse grid on each of those boards.
  std::vector<Job> deepJobs;
  std::vector<size_t> deepOf;
  for (size_t i = 0; i < n; ++i) {
    const LevelRating& r = ratings[i];
    // Nothing is searched where one cut already wins or where the budget does not allow a second.
    // A win with more cuts found by the sequences does not stop the search, which may still find
    // fewer cuts or more stars.
    if (r.fewestCuts == 1 || r.budget < 2) continue;
    const int level = o.levels[i];
    for (const Node& node : frontier[i]) {
      const std::vector<Cut> prefix = node.cuts;
      deepJobs.push_back({level, [=] {
                            // One job plays the grid from its start; the large count is an upper
                            // limit and playCandidates() ends at the last cut of its list.
                            return playCandidates(level, prefix, kCoarseAngleStep, kCoarseOffsetStep, 0,
                                                  100000, {});
                          }});
      deepOf.push_back(i);
    }
  }
  const std::vector<WorkerResult> deep = runJobs(deepJobs, workers);
  for (size_t j = 0; j < deepJobs.size(); ++j) {
    LevelRating& r = ratings[deepOf[j]];
    for (const Outcome& d : decodeLines(deep[j])) {
      if (!d.won) continue;
      r.bestStars = std::max(r.bestStars, d.stars);
      // cutsUsed comes from the game and includes the prefix, so a win found here normally counts
      // two.
      if (r.fewestCuts == 0 || d.cutsUsed < r.fewestCuts) r.fewestCuts = d.cutsUsed;
    }
  }
  return ratings;
}

namespace {

// Holds the name, the writing and the reading of a CSV field together, so a new figure takes one
// entry in columns(). set returns false for text it cannot read.
struct Column {
  const char* name;
  std::function<std::string(const LevelRating&)> get;
  std::function<bool(LevelRating&, const std::string&)> set;
};

// Also serves the bool fields, which are written as 1 and 0. The number must fill the whole field:
// "12" is read, while "12a" and an empty field are refused.
template <class T>
Column intColumn(const char* name, T LevelRating::*field) {
  return {name, [field](const LevelRating& r) { return std::to_string(r.*field); },
          [field](LevelRating& r, const std::string& v) {
            char* end = nullptr;
            const long x = std::strtol(v.c_str(), &end, 10);
            if (end == v.c_str() || *end != '\0') return false;
            r.*field = static_cast<T>(x);
            return true;
          }};
}

// The order here is the order in the written file. The list is built once and lives until the
// program ends, so parseRatingCsv() may keep pointers to its entries.
const std::vector<Column>& columns() {
  static const std::vector<Column> c = {
      intColumn("level", &LevelRating::level),
      {"source_hash",
       [](const LevelRating& r) { return r.sourceHash.empty() ? std::string("-") : r.sourceHash; },
       [](LevelRating& r, const std::string& v) {
         // "-" stands for an empty text both ways. This matters most for a last column, since
         // splitting a line with getline yields no field after a closing comma.
         r.sourceHash = v == "-" ? std::string() : v;
         return true;
       }},
      intColumn("full", &LevelRating::full),
      intColumn("budget", &LevelRating::budget),
      intColumn("target", &LevelRating::target),
      intColumn("hint_cuts", &LevelRating::hintCuts),
      intColumn("hint_won", &LevelRating::hintWon),
      intColumn("hint_stars", &LevelRating::hintStars),
      intColumn("jitter_tries", &LevelRating::jitterTries),
      intColumn("jitter_wins_a", &LevelRating::jitterWinsA),
      intColumn("jitter_wins_b", &LevelRating::jitterWinsB),
      intColumn("timings", &LevelRating::timings),
      intColumn("timings_won", &LevelRating::timingsWon),
      {"outcome_s",
       [](const LevelRating& r) {
         char b[32];
         // Two decimals are all the file keeps, which is why cheapDifference() rounds before
         // comparing seconds.
         std::snprintf(b, sizeof b, "%.2f", r.outcomeSeconds);
         return std::string(b);
       },
       [](LevelRating& r, const std::string& v) {
         char* end = nullptr;
         r.outcomeSeconds = std::strtod(v.c_str(), &end);
         return end != v.c_str() && *end == '\0';
       }},
      intColumn("jams", &LevelRating::jams),
      intColumn("single_cuts", &LevelRating::singleCuts),
      intColumn("single_wins", &LevelRating::singleWins),
      intColumn("winning_first_cuts", &LevelRating::winningFirstCuts),
      intColumn("fewest_cuts", &LevelRating::fewestCuts),
      intColumn("best_stars", &LevelRating::bestStars),
      intColumn("sequences", &LevelRating::sequences),
      intColumn("sequence_wins", &LevelRating::sequenceWins),
      intColumn("sequence_three_stars", &LevelRating::sequenceThreeStars),
      intColumn("orders", &LevelRating::orders),
      intColumn("orders_lost", &LevelRating::ordersLost),
      intColumn("wrong_ideas", &LevelRating::wrongIdeas),
      intColumn("wrong_wins", &LevelRating::wrongWins),
      {"fingerprint",
       [](const LevelRating& r) { return r.fingerprint.empty() ? std::string("-") : r.fingerprint; },
       [](LevelRating& r, const std::string& v) {
         r.fingerprint = v == "-" ? std::string() : v;
         return true;
       }},
  };
  return c;
}

}  // namespace

// Fields are written without quotes or escapes, so no column may produce a comma or a line break.
std::string formatRatingCsv(const std::vector<LevelRating>& ratings) {
  std::string out;
  for (size_t i = 0; i < columns().size(); ++i) out += std::string(i ? "," : "") + columns()[i].name;
  out += "\n";
  for (const LevelRating& r : ratings) {
    for (size_t i = 0; i < columns().size(); ++i) out += (i ? "," : "") + columns()[i].get(r);
    out += "\n";
  }
  return out;
}

std::string formatRatingTable(const std::vector<LevelRating>& ratings) {
  std::string out;
  char b[400];
  std::snprintf(
      b, sizeof b,
      "level budget target hint(cuts won stars) single(wins/cuts %%) ideas fewest best  seq(win 3*)/n  "
      "orders(lost/n) jitter(a b)/n timings(won/n) outcome_s jams wrong(won/n) fingerprint\n");
  out += b;
  for (const LevelRating& r : ratings) {
    // An unreadable level gets a short line of its own, because its figures were not measured.
    if (!r.readable) {
      std::snprintf(b, sizeof b, "%5d  cannot be read\n", r.level);
      out += b;
      continue;
    }
    // Guards the division for a level where no single cuts were played, as in a cheap run.
    const double share = r.singleCuts > 0 ? r.singleWins * 100.0 / r.singleCuts : 0.0;
    std::snprintf(
        b, sizeof b,
        "%5d %6d %5d%%  %2d %s %d   %5d/%-5d %5.1f%%  %4d %6d %4d  %3d %3d /%-3d  %4d/%-4d  %3d %3d /%-3d "
        "%3d/%-3d  %8.2f %4d   %2d/%-2d  %s\n",
        r.level, r.budget, r.target, r.hintCuts, r.hintWon ? "won " : "LOST", r.hintStars, r.singleWins,
        r.singleCuts, share, r.winningFirstCuts, r.fewestCuts, r.bestStars, r.sequenceWins,
        r.sequenceThreeStars, r.sequences, r.ordersLost, r.orders, r.jitterWinsA, r.jitterWinsB,
        r.jitterTries, r.timingsWon, r.timings, r.outcomeSeconds, r.jams, r.wrongWins, r.wrongIdeas,
        r.fingerprint.c_str());
    out += b;
  }
  return out;
}

// Reads what formatRatingCsv() writes. The header decides which column each field belongs to, so
// files with fewer columns or another order still load and the missing figures keep their
// defaults. After an error the rows read so far remain in ratings.
bool parseRatingCsv(const std::string& text, std::vector<LevelRating>& ratings, std::string& error) {
  ratings.clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  std::vector<const Column*> order;
  while (std::getline(in, line)) {
    ++number;
    // Lets files with Windows line ends through, whose last field would otherwise carry a carriage
    // return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::stringstream s(line);
    std::string f;
    while (std::getline(s, f, ',')) fields.push_back(f);
    // The first line that is not empty is the header; order stays empty until it has been read.
    if (order.empty()) {
      for (const std::string& name : fields) {
        const Column* found = nullptr;
        for (const Column& c : columns()) {
          if (name == c.name) found = &c;
        }
        if (found == nullptr) {
          error = "line 1: unknown column " + name;
          return false;
        }
        order.push_back(found);
      }
      continue;
    }
    if (fields.size() != order.size()) {
      error = "line " + std::to_string(number) + ": " + std::to_string(fields.size()) + " fields, expected " +
              std::to_string(order.size());
      return false;
    }
    LevelRating r;
    // Whether a level could be read is not a column, so a row from a file counts as readable.
    r.readable = true;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (!order[i]->set(r, fields[i])) {
        error = "line " + std::to_string(number) + ": bad " + order[i]->name + " '" + fields[i] + "'";
        return false;
      }
    }
    ratings.push_back(r);
  }
  if (order.empty()) {
    error = "no header line";
    return false;
  }
  return true;
}

// --- gates -------------------------------------------------------------------------------------

const std::vector<std::string>& gateNames() {
  static const std::vector<std::string> names = {"hint",        "single-share", "two-cuts",  "three-stars",
                                                 "closer",      "jitter",       "timings",   "outcome",
                                                 "fingerprint", "wrong",        "mechanics", "stale"};
  return names;
}

namespace {

constexpr int kLevelsPerZone = 15;
// Levels 1 to 15 are zone 1, and 16 opens zone 2.
int zoneOf(int level) {
  return (level - 1) / kLevelsPerZone + 1;
}

// The mechanics a level source uses, by the kinds that make them.
std::set<std::string> mechanicsOf(const std::string& text) {
  static const std::set<std::string> kinds = {"neutral", "solid",  "trigger", "slippery",
                                              "sticky",  "jumper", "bolted",  "wheel"};
  std::set<std::string> found;
  std::vector<pf::formats::SourceStatement> statements;
  std::string error;
  // A source that does not parse counts as using no mechanics.
  if (!pf::formats::ParseSourceText(text, statements, error)) return found;
  for (const auto& st : statements) {
    if (kinds.count(st.keyword)) found.insert(st.keyword);
  }
  return found;
}

// percent(3, 60) gives "3 of 60 (5.0%)"; a whole of 0 is shown as 0.0% instead of being divided
// by.
std::string percent(int part, int whole) {
  char b[48];
  std::snprintf(b, sizeof b, "%d of %d (%.1f%%)", part, whole, whole > 0 ? part * 100.0 / whole : 0.0);
  return b;
}

}  // namespace

// Tests each row by itself, then each zone, then the sources in level order. The later two depend
// on which levels the table holds, so a partial table can pass or fail differently from the full
// one.
std::vector<GateFailure> checkGates(const std::vector<LevelRating>& table, const std::string& sourceDir) {
  std::vector<GateFailure> out;
  auto fail = [&out](int level, const char* gate, const std::string& message) {
    out.push_back({level, gate, message});
  };
  // Serves the mechanics check at the end, which needs the levels in ascending order whatever the
  // order of the rows.
  std::map<int, const LevelRating*> byLevel;
  for (const LevelRating& r : table) byLevel[r.level] = &r;

  for (const LevelRating& r : table) {
    if (!sourceDir.empty()) {
      const std::string now = levelSourceHash(sourceDir, r.level);
      // A source that cannot be read hashes to an empty text and so also differs from a row that
      // holds a hash.
      if (now != r.sourceHash)
        fail(r.level, "stale",
             "the source changed since the table was made (" + (now.empty() ? "no source" : now) +
                 ", table " + (r.sourceHash.empty() ? "-" : r.sourceHash) + "): run scripts/rate");
    }
    if (!r.hintWon) fail(r.level, "hint", "the hint does not win when played on time");
    // Multiplying by 50 tests for more than 2 percent without rounding: of 300 cuts, 6 wins pass
    // and 7 fail. The first three levels are exempt.
    if (r.level >= 4 && r.singleWins * 50 > r.singleCuts)
      fail(r.level, "single-share",
           percent(r.singleWins, r.singleCuts) + " aimed single cuts win, at most 2 %");
    // More than a tenth fails: of 20 sequences, two with three stars pass and three do not.
    if (r.sequenceThreeStars * 10 > r.sequences)
      fail(r.level, "three-stars",
           percent(r.sequenceThreeStars, r.sequences) +
               " aimed random sequences earn three stars, at most 10 %");
    // Each series has to reach half by itself: with 20 tries, 10 and 10 pass, while 20 and 9 fail.
    if (r.jitterWinsA * 2 < r.jitterTries || r.jitterWinsB * 2 < r.jitterTries) {
      char b[96];
      std::snprintf(b, sizeof b, "the jittered hint wins %d and %d of %d tries, at least half each",
                    r.jitterWinsA, r.jitterWinsB, r.jitterTries);
      fail(r.level, "jitter", b);
    }
    if (r.timingsWon < r.timings)
      fail(r.level, "timings",
           "the hint wins at " + std::to_string(r.timingsWon) + " of " + std::to_string(r.timings) +
               " timings, every one needed");
    // Asked of winning hints alone; a hint that loses is already reported by its own gate.
    if (r.hintWon && r.outcomeSeconds > 10.0) {
      char b[96];
      std::snprintf(b, sizeof b, "the outcome comes %.1f s after the last cut, at most 10 s",
                    r.outcomeSeconds);
      fail(r.level, "outcome", b);
    }
    if (r.wrongWins > 0) fail(r.level, "wrong", std::to_string(r.wrongWins) + " wrong first idea(s) win");
    // Picks the last two levels of a zone, such as 14, 15, 29 and 30.
    if (r.level % kLevelsPerZone == 0 || r.level % kLevelsPerZone == 14) {
      // Passes a level that needs three cuts or has an order of the hint that loses. fewestCuts of
      // 0 means no win is known and is not judged here.
      if (r.fewestCuts > 0 && r.fewestCuts < 3 && r.ordersLost == 0)
        fail(r.level, "closer",
             "won with " + std::to_string(r.fewestCuts) +
                 " cut(s) and every order of the hint wins: a closer needs three cuts or an order");
    }
  }

  // Zone-wide: the share of one-cut levels, and the fingerprints.
  std::map<int, std::vector<const LevelRating*>> zones;
  for (const LevelRating& r : table) zones[zoneOf(r.level)].push_back(&r);
  for (const auto& [zone, rows] : zones) {
    std::vector<int> oneCut;
    int counted = 0;
    for (const LevelRating* r : rows) {
      // The first five levels neither count towards the allowance nor use it up.
      if (r->level < 6) continue;
      ++counted;
      if (r->fewestCuts == 1) oneCut.push_back(r->level);
    }
    // A fifth, rounded down: the ten levels from 6 to 15 allow two, and a full later zone of 15
    // allows three.
    const size_t allowed = static_cast<size_t>(counted / 5);
    if (oneCut.size() > allowed) {
      // Over the limit, all the one-cut levels of the zone are named and not just the surplus,
      // since any of them could be the one to change.
      for (int level : oneCut) {
        fail(level, "two-cuts",
             "one cut wins; zone " + std::to_string(zone) + " has " + std::to_string(oneCut.size()) +
                 " such levels from level 6 on, at most " + std::to_string(allowed));
      }
    }
    std::map<std::string, std::vector<int>> prints;
    for (const LevelRating* r : rows) {
      // An empty fingerprint means that none was taken, so two such levels are not alike.
      if (!r->fingerprint.empty()) prints[r->fingerprint].push_back(r->level);
    }
    for (const auto& [print, levels] : prints) {
      if (levels.size() < 2) continue;
      for (int level : levels) {
        std::string others;
        for (int other : levels) {
          if (other != level) others += (others.empty() ? "" : ", ") + std::to_string(other);
        }
        fail(level, "fingerprint", "the board's fingerprint " + print + " is also level " + others + "'s");
      }
    }
  }

  // Mechanics, in level order from the sources.
  if (!sourceDir.empty()) {
    // Gathers the mechanics met so far. It knows those of the table's own levels, so a table that
    // starts later treats older mechanics as new.
    std::set<std::string> seen;
    for (const auto& [level, row] : byLevel) {
      const std::set<std::string> here = mechanicsOf(sourceText(sourceDir, level));
      std::vector<std::string> fresh;
      for (const std::string& m : here) {
        if (!seen.count(m)) fresh.push_back(m);
      }
      // A new mechanic has to come alone. If solid is known and a level uses solid and sticky,
      // sticky is fresh beside another and the level fails; a level with sticky alone passes.
      if (!fresh.empty() && here.size() > 1) {
        std::string list;
        for (const std::string& m : here) list += (list.empty() ? "" : ", ") + m;
        std::string intro;
        for (const std::string& m : fresh) intro += (intro.empty() ? "" : ", ") + m;
        fail(level, "mechanics", "introduces " + intro + " beside other mechanics (" + list + ")");
      }
      // Added even after a failure, so a mechanic is reported at its first level and not again at
      // later ones.
      seen.insert(here.begin(), here.end());
    }
  }
  // Stable, so the failures of one level stay in the order in which the gates were tested.
  std::stable_sort(out.begin(), out.end(),
                   [](const GateFailure& a, const GateFailure& b) { return a.level < b.level; });
  return out;
}

// A line such as "12-14 hint jitter" gives six pairs, one a level and gate. Pairs from lines
// before an error stay in the set.
bool parseGateExceptions(const std::string& text, std::set<std::pair<int, std::string>>& exceptions,
                         std::string& error) {
  exceptions.clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::string first;
    if (!(fields >> first)) continue;
    std::vector<int> levels;
    if (!parseLevelRange(first, levels) || levels.back() > 90) {
      error = "line " + std::to_string(number) + ": expected a level (1-90) or A-B, got '" + first + "'";
      return false;
    }
    std::string gate;
    int gates = 0;
    while (fields >> gate) {
      // A misspelt gate is an error, because it would otherwise sit in the file without excepting
      // anything.
      if (std::find(gateNames().begin(), gateNames().end(), gate) == gateNames().end()) {
        error = "line " + std::to_string(number) + ": unknown gate '" + gate + "'";
        return false;
      }
      // A set, so naming a level and gate twice does no harm.
      for (int level : levels) exceptions.insert({level, gate});
      ++gates;
    }
    if (gates == 0) {
      error = "line " + std::to_string(number) + ": a level needs the gates it is excepted from";
      return false;
    }
  }
  return true;
}

namespace {

// Leaves text untouched when the file cannot be opened; an empty file succeeds with empty text.
bool readText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

bool loadTable(const std::string& path, std::vector<LevelRating>& table) {
  std::string text, error;
  if (!readText(path, text)) {
    std::fprintf(stderr, "plankfall-sim: cannot read the meter table %s\n", path.c_str());
    return false;
  }
  if (!parseRatingCsv(text, table, error)) {
    std::fprintf(stderr, "plankfall-sim: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

bool loadExceptions(const std::string& path, std::set<std::pair<int, std::string>>& exceptions) {
  // The exceptions are optional: no path leaves the set empty and counts as success.
  if (path.empty()) return true;
  std::string text, error;
  if (!readText(path, text)) {
    std::fprintf(stderr, "plankfall-sim: cannot read the exceptions %s\n", path.c_str());
    return false;
  }
  if (!parseGateExceptions(text, exceptions, error)) {
    std::fprintf(stderr, "plankfall-sim: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

// Prints the failures not excepted; the number printed.
int reportFailures(const std::vector<GateFailure>& failures,
                   const std::set<std::pair<int, std::string>>& exceptions, const std::set<int>* only) {
  // excepted counts failures that were passed over, not entries of the file, so an exception that
  // no longer applies does not add to it. A null only means all levels.
  int shown = 0, excepted = 0;
  for (const GateFailure& f : failures) {
    if (only != nullptr && !only->count(f.level)) continue;
    // A stale table is never excepted: the figures it holds are not the level's.
    if (f.gate != "stale" && exceptions.count({f.level, f.gate})) {
      ++excepted;
      continue;
    }
    std::printf("level %2d  gate %-12s FAIL  %s\n", f.level, f.gate.c_str(), f.message.c_str());
    ++shown;
  }
  std::printf("gates: %d failed, %d known exceptions\n", shown, excepted);
  return shown;
}

// The figures the test command measures again, by name, for the message when they differ.
std::string cheapDifference(const LevelRating& table, const LevelRating& now) {
  std::string d;
  auto cmp = [&d](const char* name, double a, double b) {
    // Exact comparison is enough for the counts, which doubles hold without rounding.
    if (a == b) return;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%s %g in the table, %g now", d.empty() ? "" : "; ", name, a, b);
    d += buf;
  };
  cmp("budget", table.budget, now.budget);
  cmp("target", table.target, now.target);
  cmp("hint_cuts", table.hintCuts, now.hintCuts);
  cmp("hint_won", table.hintWon, now.hintWon);
  cmp("hint_stars", table.hintStars, now.hintStars);
  cmp("jitter_tries", table.jitterTries, now.jitterTries);
  cmp("jitter_wins_a", table.jitterWinsA, now.jitterWinsA);
  cmp("jitter_wins_b", table.jitterWinsB, now.jitterWinsB);
  cmp("timings", table.timings, now.timings);
  cmp("timings_won", table.timingsWon, now.timingsWon);
  // The table holds two decimals, so both sides are compared in whole hundredths: 3.14159 measured
  // now and 3.14 read from the file both become 314. A message therefore shows this figure in
  // hundredths of a second.
  cmp("outcome_s", std::round(table.outcomeSeconds * 100.0), std::round(now.outcomeSeconds * 100.0));
  cmp("jams", table.jams, now.jams);
  // The comparison takes numbers, so the texts are reduced to 0 for equal and 1 for different.
  cmp("fingerprint", table.fingerprint == now.fingerprint ? 0 : 1, 0);
  return d;
}

}  // namespace

// Measures the cheap figures of the given levels again and fails if they differ from the table, if
// a level is missing there or unreadable, or if its source has changed. Levels with a new source
// are then measured in full, so that the gates below judge current figures.
bool checkMeterForVerify(const std::vector<int>& levels, const std::string& tablePath,
                         const std::string& sourceDir, const std::string& exceptionsPath, int workers,
                         const std::map<int, int>& knownJitterWinsA) {
  std::vector<LevelRating> table;
  std::set<std::pair<int, std::string>> exceptions;
  // Both loaders print their own message, so nothing is added here.
  if (!loadTable(tablePath, table) || !loadExceptions(exceptionsPath, exceptions)) return false;
  std::map<int, size_t> row;
  for (size_t i = 0; i < table.size(); ++i) row[table[i].level] = i;

  MeterOptions cheap;
  cheap.levels = levels;
  cheap.sourceDir = sourceDir;
  cheap.workers = workers;
  cheap.cheap = true;
  cheap.knownJitterWinsA = knownJitterWinsA;
  const std::vector<LevelRating> now = rateLevels(cheap);
  MeterOptions full = cheap;
  full.cheap = false;
  // Counts handed in by the caller serve the cheap pass alone; the full pass plays both jitter
  // series itself.
  full.knownJitterWinsA.clear();
  full.levels.clear();
  for (const LevelRating& r : now) {
    // count() comes before row[...], because operator[] would add a missing level with index 0 and
    // point it at the first row.
    if (!row.count(r.level) || table[row[r.level]].sourceHash != r.sourceHash) full.levels.push_back(r.level);
  }
  // Shown: the table's rows with the hint's figures as measured now.
  std::vector<LevelRating> shown = now;
  for (LevelRating& r : shown) {
    // A level that is new or has a changed source keeps the cheap figures, since the table's
    // search figures belong to other content.
    if (!row.count(r.level) || table[row[r.level]].sourceHash != r.sourceHash) continue;
    LevelRating t = table[row[r.level]];
    t.readable = r.readable;
    t.budget = r.budget;
    t.target = r.target;
    t.hintCuts = r.hintCuts;
    t.hintWon = r.hintWon;
    t.hintStars = r.hintStars;
    t.jitterTries = r.jitterTries;
    t.jitterWinsA = r.jitterWinsA;
    t.jitterWinsB = r.jitterWinsB;
    t.timings = r.timings;
    t.timingsWon = r.timingsWon;
    t.outcomeSeconds = r.outcomeSeconds;
    t.jams = r.jams;
    t.fingerprint = r.fingerprint;
    r = t;
  }
  std::printf("meter (the hint's figures measured again, the rest from the table):\n%s",
              formatRatingTable(shown).c_str());
  bool ok = true;
  // Starts from the whole table and not just the levels asked for, because the zone and mechanics
  // gates need the neighbouring levels too.
  std::vector<LevelRating> merged = table;
  if (!full.levels.empty()) {
    const std::vector<LevelRating> fresh = rateLevels(full);
    std::printf("meter (the whole meter of the levels whose source changed):\n%s",
                formatRatingTable(fresh).c_str());
    for (const LevelRating& r : fresh) {
      if (row.count(r.level)) {
        // The full row replaces the old one with its hash, so the stale gate does not report the
        // level; the loop below does.
        merged[row[r.level]] = r;
      } else {
        merged.push_back(r);
      }
    }
  }
  for (const LevelRating& r : now) {
    // The tests run from the broadest to the narrowest and each ends the level's turn, so a level
    // gets at most one of these lines.
    if (!r.readable) {
      std::printf("level %2d  meter FAIL  the level cannot be read\n", r.level);
      ok = false;
      continue;
    }
    if (!row.count(r.level)) {
      std::printf("level %2d  meter FAIL  not in the table %s: run scripts/rate\n", r.level,
                  tablePath.c_str());
      ok = false;
      continue;
    }
    const LevelRating& t = table[row[r.level]];
    if (t.sourceHash != r.sourceHash) {
      std::printf(
          "level %2d  meter FAIL  the source changed since the table was made (measured whole above): "
          "run scripts/rate\n",
          r.level);
      ok = false;
      continue;
    }
    const std::string d = cheapDifference(t, r);
    if (!d.empty()) {
      std::printf("level %2d  meter FAIL  the table is stale (%s): run scripts/rate\n", r.level, d.c_str());
      ok = false;
    }
  }
  const std::set<int> only(levels.begin(), levels.end());
  // The gates run over the merged table, but only failures of the requested levels are printed and
  // count against the result.
  if (reportFailures(checkGates(merged, sourceDir), exceptions, &only) > 0) ok = false;
  return ok;
}

bool wantsGates(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--gates") return true;
  }
  return false;
}

// Returns 0 when nothing unexcepted fails, 1 when something does, and 2 for a bad command line or
// a file that cannot be loaded. No level is played.
int gatesMain(int argc, char** argv) {
  std::string tablePath, exceptionsPath, sourceDir;
  bool printExceptions = false;
  const char* usage =
      "usage: plankfall-sim --gates TABLE [--exceptions FILE] [--source DIR] [--print-exceptions]\n";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--print-exceptions") {
      printExceptions = true;
      continue;
    }
    // The options left at this point all take a value, so one at the end of the line is refused
    // before argv is read past it.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "plankfall-sim: unexpected %s\n%s", arg.c_str(), usage);
      return 2;
    }
    const std::string value = argv[++i];
    if (arg == "--gates") {
      tablePath = value;
    } else if (arg == "--exceptions") {
      exceptionsPath = value;
    } else if (arg == "--source") {
      sourceDir = value;
    } else {
      std::fprintf(stderr, "plankfall-sim: unexpected %s\n%s", arg.c_str(), usage);
      return 2;
    }
  }
  std::vector<LevelRating> table;
  std::set<std::pair<int, std::string>> exceptions;
  if (!loadTable(tablePath, table) || !loadExceptions(exceptionsPath, exceptions)) return 2;
  // Without --source the directory is empty, and the stale and mechanics gates are not tested.
  const std::vector<GateFailure> failures = checkGates(table, sourceDir);
  if (printExceptions) {
    // The exceptions file that lets today's table pass: one line a level.
    std::map<int, std::vector<std::string>> byLevel;
    for (const GateFailure& f : failures) {
      // Left out because reportFailures() does not accept an exception for it.
      if (f.gate == "stale") continue;
      auto& gates = byLevel[f.level];
      if (std::find(gates.begin(), gates.end(), f.gate) == gates.end()) gates.push_back(f.gate);
    }
    for (const auto& [level, gates] : byLevel) {
      std::printf("%d", level);
      for (const std::string& g : gates) std::printf(" %s", g.c_str());
      std::printf("\n");
    }
    // Printing the list is a success whatever it holds.
    return 0;
  }
  // Exceptions that no longer fail are named so that the list only shrinks.
  for (const auto& exception : exceptions) {
    // Plain names: the lambdas below may not capture structured bindings on every compiler.
    const int level = exception.first;
    const std::string& gate = exception.second;
    const bool fails = std::any_of(failures.begin(), failures.end(),
                                   [&](const GateFailure& f) { return f.level == level && f.gate == gate; });
    // An exception is called outdated only if the table has its level; for any other level the
    // gates were not asked.
    if (!fails &&
        std::any_of(table.begin(), table.end(), [&](const LevelRating& r) { return r.level == level; }))
      std::printf("level %2d  gate %-12s passes now: remove it from the exceptions\n", level, gate.c_str());
  }
  return reportFailures(failures, exceptions, nullptr) > 0 ? 1 : 0;
}

bool wantsRate(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--rate") return true;
  }
  return false;
}

// Rates the chosen levels and prints the table. The exit code is 2 for a bad command line and 1
// when there are no levels, one cannot be read or the CSV cannot be written; the gates are not
// applied.
int rateMain(int argc, char** argv) {
  std::string dataDir, csvPath;
  MeterOptions options;
  const char* usage =
      "usage: plankfall-sim [--data DIR] --rate [--levels A-B] [--source DIR] [--jobs N] [--csv FILE] [--cheap]\n";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rate") continue;
    if (arg == "--cheap") {
      options.cheap = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "plankfall-sim: unexpected %s\n%s", arg.c_str(), usage);
      return 2;
    }
    const std::string value = argv[++i];
    if (arg == "--data") {
      dataDir = value;
    } else if (arg == "--source") {
      options.sourceDir = value;
    } else if (arg == "--csv") {
      csvPath = value;
    } else if (arg == "--levels") {
      if (!parseLevelRange(value, options.levels)) {
        std::fprintf(stderr, "plankfall-sim: --levels needs A-B or N, got %s\n", value.c_str());
        return 2;
      }
    } else if (arg == "--jobs") {
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      // The first two tests refuse text that is not wholly a number, such as "4x", before the
      // range is looked at.
      if (end == value.c_str() || *end != '\0' || n < 1 || n > 1024) {
        std::fprintf(stderr, "plankfall-sim: --jobs needs a number from 1 to 1024, got %s\n", value.c_str());
        return 2;
      }
      options.workers = static_cast<int>(n);
    } else {
      std::fprintf(stderr, "plankfall-sim: unexpected %s\n%s", arg.c_str(), usage);
      return 2;
    }
  }
  if (dataDir.empty()) dataDir = eng::FileUtils::getInstance()->getDataRoot();
  // Looked up after the data folder is settled, since the default set depends on it.
  if (options.levels.empty()) options.levels = shippedLevels(dataDir);
  if (options.levels.empty()) {
    std::fprintf(stderr, "plankfall-sim: no levels under %s/Test_Levels\n", dataDir.c_str());
    return 1;
  }
  eng::FileUtils::getInstance()->setDataRoot(dataDir);
  // Set up before the engine and the user defaults are loaded, so they work on the scratch folder.
  // It lives until the return, past the last play.
  ScratchStore store("rate");
  GameEngine::init();
  ZVInApp::getinstance()->LoadUserDefaults();
  GameEngine::getinstance()->LoadFont();
  // Nothing is drawn: pictures are read for their sizes only.
  eng::TextureCache::getInstance()->setDecodeWithoutContext(false);
  const KeptTextures textures(dataDir);
  warmUp(options.levels.front());
  // Progress lines are wanted for this command alone; checkMeterForVerify() uses the same phases
  // and stays quiet.
  g_progress = true;
  const std::vector<LevelRating> ratings = rateLevels(options);
  std::fputs(formatRatingTable(ratings).c_str(), stdout);
  if (!csvPath.empty()) {
    std::ofstream out(csvPath, std::ios::binary | std::ios::trunc);
    out << formatRatingCsv(ratings);
    // A stream that failed to open stays failed, so this one test after writing covers that case
    // as well.
    if (!out) {
      std::fprintf(stderr, "plankfall-sim: cannot write %s\n", csvPath.c_str());
      return 1;
    }
  }
  // The table is still printed and saved when a level cannot be read; the exit code alone carries
  // the failure.
  bool allRead = true;
  for (const LevelRating& r : ratings) allRead = allRead && r.readable;
  return allRead ? 0 : 1;
}

}  // namespace pf::sim
