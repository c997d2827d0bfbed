/*
 * Turns the text of a level source into level tables, and reads the clip catalogue and the outline
 * files that this work draws on. CompileLevel hands the text to a Compiler, which takes the
 * statements in order, so an art statement must come before elements that name their art without a
 * folder. An element has its art looked up and its outline checked, is rounded to the values the
 * level stores, and is then tested again in that rounded form. Faults in statements are gathered
 * as diagnostics, and the level is checked as a whole once the statements have passed without
 * errors.
 */
#include "tools/levelc/LevelCompiler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "formats/Codes.h"
#include "formats/ZvhSourceText.h"
#include "geometry/OutlineCheck.h"
#include "tools/artgen/Outline.h"

namespace pf::levelc {

namespace {

constexpr double kPi = 3.14159265358979323846;
// 32 points make one metre, so a side of 64 points is 2 m long. Board positions stay in points;
// only the outline handed to prepareOutline is converted.
constexpr float kMetersPerPoint = 1.0f / 32.0f;
// Loose elements may rest on each other and on platforms; sinking in deeper than this means
// Box2D would shove them apart at the first step.
constexpr double kOverlapTolerance = 1.5;
// Phones taller than the board crop its sides (a 9:16 screen shows x 50..590); loose elements
// outside this band may be cut off on such screens.
constexpr double kSafeLeft = 40.0, kSafeRight = 600.0;

// The codes stand in the order type, colour, property, while LevelElementEntry has property before
// colour, so copy them by name and not by position.
struct Kind {
  const char* name;
  int type, colour, property;
};

// The kinds take their codes from the shared enums, but isSolidBody and finalChecks compare with
// plain numbers (type == 1, colour == 5). A change to the enum values has to be carried over
// there.
constexpr int kLoose = pf::code(pf::ElementType::Loose);
constexpr int kObstacle = pf::code(pf::ElementType::Obstacle);
using pf::code;
using C = pf::Colour;
using P = pf::Property;

// "element" spells its three codes out (-1: given by the statement).
constexpr Kind kKinds[] = {
    {"target", kLoose, code(C::Target), code(P::None)},
    {"risky", kLoose, code(C::Risky), code(P::None)},
    {"neutral", kLoose, code(C::Neutral), code(P::None)},
    {"solid", kLoose, code(C::Solid), code(P::None)},
    {"bolted", kLoose, code(C::Neutral), code(P::Bolted)},
    {"wheel", kLoose, code(C::None), code(P::ConveyorWheel)},
    {"platform", kObstacle, code(C::None), code(P::None)},
    {"slippery", kObstacle, code(C::None), code(P::Slippery)},
    {"sticky", kObstacle, code(C::None), code(P::Sticky)},
    {"jumper", kObstacle, code(C::None), code(P::Jumper)},
    {"trigger", kObstacle, code(C::Trigger), code(P::None)},
    {"intro", kObstacle, code(C::None), code(P::IntroducedObstacle)},
    {"arrow", kObstacle, code(C::None), code(P::ArrowArea)},
    {"element", -1, -1, -1},
};

// The pointer leads into the constant table, so it stays valid for the whole run. Null tells run()
// that the keyword is no element kind.
const Kind* kindNamed(const std::string& name) {
  for (const Kind& k : kKinds) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

// "line N: message" from the shared source parser back into its parts.
Diagnostic diagnosticFromParser(const std::string& error) {
  Diagnostic d;
  d.message = error;
  if (error.rfind("line ", 0) == 0) {
    const size_t colon = error.find(": ");
    if (colon != std::string::npos) {
      d.line = std::atoi(error.substr(5, colon - 5).c_str());
      d.message = error.substr(colon + 2);
    }
  }
  return d;
}

// The whole text must be a number: "12px" fails because strtod stops early. Empty text needs its
// own test, since strtod would stop at the end of it and look successful. Infinity, NaN and
// overflowing values such as 1e999 are refused, so callers can do arithmetic without checking
// again.
bool parseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

// "10,20" gives two values. An empty piece fails, so "10," and "10,,20" are refused. After a
// failure the list still holds the values read before the bad piece.
bool parseList(const std::string& text, std::vector<double>& out) {
  out.clear();
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    double v = 0;
    if (!parseNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), v)) {
      return false;
    }
    out.push_back(v);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// The text is read as a double first, so "3.0" and "1e2" count as whole numbers. The limit of 1e9
// keeps the cast within the range of int.
bool parseWholeNumber(const std::string& text, int& out) {
  double v = 0;
  if (!parseNumber(text, v) || v != std::floor(v) || std::fabs(v) > 1e9) return false;
  out = static_cast<int>(v);
  return true;
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3. The cast does not check the range,
// so callers must limit the value first, with fitsShort or with bounds of their own.
int16_t roundShort(double v) {
  return static_cast<int16_t>(std::lround(v));
}

// Meant to be asked before rounding. Both limits are whole numbers, so a value that passes cannot
// be rounded out of the 16-bit range.
bool fitsShort(double v) {
  return v >= -32768.0 && v <= 32767.0;
}

struct Vec {
  double x = 0, y = 0;
};

// Turns counter-clockwise about the origin, with y upwards: (1, 0) turned by 90 degrees becomes
// (0, 1). For art the origin is the lower-left corner of the picture, not its middle.
Vec rotateBy(const Vec& v, double radians) {
  const double c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The game turns a body by (360 - rotation) degrees, counter-clockwise positive.
double bodyAngle(double rotationDegrees) {
  // A rotation of 90 gives 270 degrees counter-clockwise, which is a quarter turn clockwise.
  return (360.0 - rotationDegrees) * kPi / 180.0;
}

// What finalChecks needs to know of an element. The polygon is built from the stored, rounded
// values, so the overlap test sees the rounded placement and not the one written in the source.
struct Placed {
  int line = 0;
  std::string what;  // "target target_m"
  int type = 0, colour = 0, property = 0;
  std::vector<Vec> polygon;  // on the board, counter-clockwise
};

// Depth by which two convex counter-clockwise polygons overlap along the axis that separates
// them best (0 or less: they do not overlap).
double overlapDepth(const std::vector<Vec>& a, const std::vector<Vec>& b) {
  // Separating axis test: two convex polygons are apart exactly when their projections on the
  // normal of some edge are apart. The smallest overlap over all edge normals is therefore the
  // answer, and one axis with a gap is enough to bring it to 0 or below.
  double best = std::numeric_limits<double>::max();
  for (const std::vector<Vec>* poly : {&a, &b}) {
    const size_t n = poly->size();
    for (size_t i = 0; i < n; ++i) {
      const Vec& p = (*poly)[i];
      const Vec& q = (*poly)[(i + 1) % n];
      // The edge turned by a quarter turn. It is scaled to length 1 below so that the projections,
      // and with them the depth, are measured in points.
      Vec axis{q.y - p.y, p.x - q.x};
      const double len = std::hypot(axis.x, axis.y);
      // Two equal neighbouring vertices give no direction, and dividing by the zero length would
      // spoil the minimum. Rounding is not applied to vertices here, but the guard costs nothing.
      if (len == 0) continue;
      axis.x /= len;
      axis.y /= len;
      double minA = 1e300, maxA = -1e300, minB = 1e300, maxB = -1e300;
      for (const Vec& v : a) {
        const double d = v.x * axis.x + v.y * axis.y;
        minA = std::min(minA, d);
        maxA = std::max(maxA, d);
      }
      for (const Vec& v : b) {
        const double d = v.x * axis.x + v.y * axis.y;
        minB = std::min(minB, d);
        maxB = std::max(maxB, d);
      }
      // If a covers 0 to 100 on the axis and b covers 98 to 150, the overlap is 100 - 98 = 2. With
      // b starting at 105 it is -5, which is a gap.
      best = std::min(best, std::min(maxA, maxB) - std::max(minA, minB));
    }
  }
  return best;
}

// Whether a body of this element exists for the others to collide with.
bool isSolidBody(const Placed& p) {
  // The colour tested is the one elementStatement put into Placed, which can differ from the
  // colour stored in the level.
  return p.colour != 5 && !(p.type == 0 && p.property == 9);
}

// Serves one source text: the art folder, the shape cache and the placed elements build up during
// run() and are not reset, so a second text needs a new instance. The catalogue, the loader and
// the result are held by reference and must outlive it.
class Compiler {
 public:
  Compiler(const Catalogue& catalogue, const ShapeLoader& shapes, CompileResult& result)
      : catalogue_(catalogue), shapes_(shapes), result_(result) {}

  void run(const std::string& text) {
    std::vector<pf::formats::SourceStatement> statements;
    std::string error;
    if (!pf::formats::ParseSourceText(text, statements, error)) {
      result_.diagnostics.push_back(diagnosticFromParser(error));
      return;
    }
    for (const auto& s : statements) {
      if (s.block) {
        fail(s.line, "'" + s.keyword + "' takes no block");
        // Goes on with the next statement, so one run reports the faults of many lines.
        continue;
      }
      if (s.keyword == "art") {
        artStatement(s);
      } else if (s.keyword == "cut") {
        cutStatement(s);
      } else if (s.keyword == "wrong") {
        wrongStatement(s);
      } else if (const Kind* kind = kindNamed(s.keyword)) {
        elementStatement(s, *kind);
      } else {
        fail(s.line,
             "unknown statement '" + s.keyword +
                 "' (expected art, cut, wrong or an element kind: target, risky, neutral, solid, bolted, "
                 "wheel, platform, slippery, sticky, jumper, trigger, intro, arrow, element)");
      }
    }
    // Warnings do not stop here, errors do. A target or cut whose own line failed would otherwise
    // be reported a second time as missing from the level.
    if (!result_.ok()) return;
    finalChecks();
  }

 private:
  // Only records the error. The caller has to return by itself, and has to leave behind nothing
  // that later statements would misread.
  void fail(int line, const std::string& message) { result_.diagnostics.push_back({line, false, message}); }
  void warn(int line, const std::string& message) { result_.diagnostics.push_back({line, true, message}); }

  void artStatement(const pf::formats::SourceStatement& s) {
    if (s.args.size() != 1 || !s.args[0].key.empty()) {
      fail(s.line, "expected 'art <folder name>'");
      return;
    }
    if (folder_ != nullptr) {
      fail(s.line, "the art folder is already given on line " + std::to_string(artLine_));
      return;
    }
    // Points into the catalogue's folder list, so the catalogue must not change while the level is
    // compiled.
    folder_ = catalogue_.folderNamed(s.args[0].value);
    if (folder_ == nullptr) {
      std::string names;
      for (const auto& f : catalogue_.folders) names += (names.empty() ? "" : ", ") + f.name;
      fail(s.line,
           "no art folder named '" + s.args[0].value + "' in the clip catalogue (it has " + names + ")");
      return;
    }
    artLine_ = s.line;
  }

  // A plain name is looked up in the folder of the art statement. "other/box" looks for box in the
  // folder named other, works without an art statement and leaves the current folder as it is. The
  // result is null after a failure, with the diagnostic already recorded.
  const CatalogueClip* resolveArt(int line, const std::string& name) {
    const CatalogueFolder* folder = folder_;
    std::string art = name;
    const size_t slash = name.find('/');
    if (slash != std::string::npos) {
      folder = catalogue_.folderNamed(name.substr(0, slash));
      art = name.substr(slash + 1);
      if (folder == nullptr) {
        fail(line, "no art folder named '" + name.substr(0, slash) + "'");
        return nullptr;
      }
    } else if (folder == nullptr) {
      fail(line, "give the art folder first ('art <folder name>')");
      return nullptr;
    }
    const CatalogueClip* clip = catalogue_.find(folder->number, art);
    if (clip == nullptr) {
      std::string known;
      for (const auto& c : catalogue_.clips) {
        if (c.folder == folder->number) known += (known.empty() ? "" : " ") + c.name;
      }
      fail(line, "no art '" + art + "' in folder " + folder->name + " (it has: " + known + ")");
    }
    return clip;
  }

  // Loads and checks a clip's outline on first use and answers later uses from the cache. The
  // pointers stay valid because std::map does not move its entries when others are added. A
  // failure is not cached, so another element with the same art tries again and reports again.
  const ArtShape* shapeOf(int line, const CatalogueClip& clip) {
    const auto key = std::make_pair(clip.folder, clip.clip);
    auto it = shapeCache_.find(key);
    if (it != shapeCache_.end()) return &it->second;
    ArtShape shape;
    std::string error;
    if (!shapes_(clip, shape, error)) {
      fail(line, error);
      return nullptr;
    }
    pf::formats::ClipOutlineSource unused;
    // Called for its checks on size, vertex count and convexity; the converted outline is thrown
    // away.
    if (!ClipOutlineFromShape(shape, unused, error)) {
      fail(line, "art '" + clip.name + "': " + error);
      return nullptr;
    }
    // A cache hit returns earlier, so the path is listed once for a clip however many elements use
    // it.
    result_.shapesRead.push_back(clip.outline);
    return &shapeCache_.emplace(key, std::move(shape)).first->second;
  }

  // The clip table fills in order of first use and holds no clip twice: elements using box, bar,
  // box get the indices 0, 1, 0.
  int16_t clipIndexOf(const CatalogueClip& clip) {
    for (size_t i = 0; i < result_.level.clips.size(); ++i) {
      if (result_.level.clips[i].folder == clip.folder && result_.level.clips[i].clip == clip.clip) {
        return static_cast<int16_t>(i);
      }
    }
    result_.level.clips.push_back({static_cast<int16_t>(clip.folder), static_cast<int16_t>(clip.clip)});
    return static_cast<int16_t>(result_.level.clips.size() - 1);
  }

  // Exactly two numbers are needed, so "5" and "1,2,3" are refused. The message takes the
  // setting's name from the argument, which lets at, corner, from and to share this check; out is
  // left alone on failure.
  bool pair(int line, const pf::formats::SourceArg& arg, Vec& out) {
    std::vector<double> v;
    if (!parseList(arg.value, v) || v.size() != 2) {
      fail(line, arg.key + "= needs X,Y, got '" + arg.value + "'");
      return false;
    }
    out = {v[0], v[1]};
    return true;
  }

  // Reads the settings, finds the art, rounds everything to what the level file can hold, adds the
  // entry, and then checks the outline rebuilt from that entry. The later checks can fail after
  // the entry has been added; that does no harm because CompileLevel empties the level when there
  // is an error.
  void elementStatement(const pf::formats::SourceStatement& s, const Kind& kind) {
    const int line = s.line;
    std::string artName;
    bool haveAt = false, haveCorner = false;
    Vec at, corner;
    double rotation = 0, scaleX = 1, scaleY = 1;
    // The kind supplies the starting codes, and type=, colour= or property= can replace them for
    // any kind, not just for 'element'.
    int type = kind.type, colour = kind.colour, property = kind.property;
    bool haveType = false, haveColour = false, haveProperty = false;
    for (const auto& arg : s.args) {
      if (arg.key.empty()) {
        if (!artName.empty()) {
          fail(line, "unexpected '" + arg.value + "' (one art name per element)");
          return;
        }
        artName = arg.value;
      } else if (arg.key == "at") {
        if (!pair(line, arg, at)) return;
        haveAt = true;
      } else if (arg.key == "corner") {
        if (!pair(line, arg, corner)) return;
        haveCorner = true;
      } else if (arg.key == "rot") {
        if (!parseNumber(arg.value, rotation) || std::fabs(rotation) > 360) {
          fail(line, "rot= needs degrees between -360 and 360, got '" + arg.value + "'");
          return;
        }
        if (rotation != std::floor(rotation)) {
          fail(line,
               "rot= must be whole degrees (the level file stores whole degrees), got '" + arg.value + "'");
          return;
        }
      } else if (arg.key == "scale") {
        std::vector<double> v;
        if (!parseList(arg.value, v) || v.empty() || v.size() > 2) {
          fail(line, "scale= needs S or SX,SY, got '" + arg.value + "'");
          return;
        }
        scaleX = v[0];
        // One number scales both directions, so scale=2 means the same as scale=2,2.
        scaleY = v.size() == 2 ? v[1] : v[0];
        if (scaleX < 0.1 || scaleX > 8 || scaleY < 0.1 || scaleY > 8) {
          fail(line, "scale= must lie between 0.1 and 8, got '" + arg.value + "'");
          return;
        }
      } else if (arg.key == "type" || arg.key == "colour" || arg.key == "property") {
        int v = 0;
        if (!parseWholeNumber(arg.value, v) || v < -32768 || v > 32767) {
          fail(line, arg.key + "= needs a whole number, got '" + arg.value + "'");
          return;
        }
        if (arg.key == "type") {
          type = v;
          haveType = true;
        } else if (arg.key == "colour") {
          colour = v;
          haveColour = true;
        } else {
          property = v;
          haveProperty = true;
        }
      } else {
        fail(line,
             "unknown setting '" + arg.key + "=' (expected at, corner, rot, scale, type, colour, property)");
        return;
      }
    }
    if (artName.empty()) {
      fail(line, "'" + s.keyword + "' needs an art name");
      return;
    }
    // Equal flags mean that both places were given or neither was; exactly one is wanted.
    if (haveAt == haveCorner) {
      fail(line, "give the place with at=X,Y (middle of the picture) or corner=X,Y, not " +
                     std::string(haveAt ? "both" : "neither"));
      return;
    }
    // Only the 'element' row has a negative type. Without this test its -1 placeholders would end
    // up in the level.
    if (kind.type < 0 && !(haveType && haveColour && haveProperty)) {
      fail(line, "'element' needs type=, colour= and property=");
      return;
    }
    if (type != 0 && type != 1) warn(line, "type " + std::to_string(type) + " is not built by the game");
    const CatalogueClip* clip = resolveArt(line, artName);
    if (clip == nullptr) return;
    const ArtShape* shape = shapeOf(line, *clip);
    if (shape == nullptr) return;

    // Scale and rotation as the game will read them back.
    const int16_t storedScaleX = roundShort(scaleX * 100.0), storedScaleY = roundShort(scaleY * 100.0);
    // Scales are stored in hundredths, so 0.333 is stored as 33 and read back as 0.33. The placing
    // below uses the read-back value, which keeps the middle where at= asked for it.
    const double sx = storedScaleX / 100.0, sy = storedScaleY / 100.0;
    const double angle = bodyAngle(rotation);
    Vec position = corner;
    if (haveAt) {
      // An element is stored by its picture's lower-left corner, which is also the point it turns
      // about. With a 100 x 50 picture at scale 1 and rot=90, the half size (50, 25) turns into
      // (25, -50), so at=320,480 gives the corner (295, 530).
      const Vec middle = rotateBy({shape->width * sx * 0.5, shape->height * sy * 0.5}, angle);
      position = {at.x - middle.x, at.y - middle.y};
    }
    // In the file x counts from the middle of the board and y from its bottom edge. On the 640
    // wide board x 295 becomes -25, while y is kept.
    const double fileX = position.x - kBoardWidth * 0.5;
    if (!fitsShort(fileX) || !fitsShort(position.y)) {
      fail(line, "position out of range");
      return;
    }
    pf::formats::LevelElementEntry e;
    // This may add a row to the clip table, so it comes after the checks on art and position.
    e.clipIndex = clipIndexOf(*clip);
    e.x = roundShort(fileX);
    e.y = roundShort(position.y);
    e.rotation = roundShort(rotation);
    e.scaleX = storedScaleX;
    e.scaleY = storedScaleY;
    e.type = static_cast<int16_t>(type);
    e.property = static_cast<int16_t>(property);
    e.colour = static_cast<int16_t>(colour);
    result_.level.elements.push_back(e);

    // The outline as the game builds it, from the stored (rounded) values.
    Placed placed;
    placed.line = line;
    placed.what = s.keyword + " " + artName;
    placed.type = type;
    // For property 4 the later checks work with colour 3, whatever colour was given. The stored
    // entry keeps the given one.
    placed.colour = property == 4 ? 3 : colour;
    placed.property = property;
    // Undoes the shift of x, starting from the rounded entry and not from the position computed
    // above.
    const Vec origin{e.x + kBoardWidth * 0.5, static_cast<double>(e.y)};
    std::vector<b2Vec2> meters;
    for (const ArtPoint& p : shape->outline) {
      // Scaling comes before turning, since the two scales belong to the picture's own axes. In
      // the other order an uneven scale would skew the turned outline.
      const Vec v = rotateBy({p.x * sx, p.y * sy}, angle);
      placed.polygon.push_back({origin.x + v.x, origin.y + v.y});
      meters.emplace_back(static_cast<float>(p.x * sx) * kMetersPerPoint,
                          static_cast<float>(p.y * sy) * kMetersPerPoint);
    }
    // shapeOf accepted the outline in picture pixels; this asks about it scaled and in metres, so
    // the same art can pass at one scale and be refused at another. The points are not turned or
    // moved.
    const pf::OutlineVerdict verdict = pf::prepareOutline(meters);
    if (!verdict.ok()) {
      fail(line, "at this scale the outline of '" + artName + "' is refused by the physics (" +
                     pf::outlineFaultText(verdict.fault) + ")");
      return;
    }
    Vec middle{0, 0};
    double minX = 1e300, maxX = -1e300;
    for (const Vec& v : placed.polygon) {
      // The middle is the average of the vertices, not the centre of area. Parts of an element may
      // stick out over the edge as long as this average lies on the board.
      middle.x += v.x / placed.polygon.size();
      middle.y += v.y / placed.polygon.size();
      minX = std::min(minX, v.x);
      maxX = std::max(maxX, v.x);
    }
    if (middle.x < 0 || middle.x > kBoardWidth || middle.y < 0 || middle.y > kBoardHeight) {
      fail(line, "the element lies off the board (its middle is at " + std::to_string(std::lround(middle.x)) +
                     "," + std::to_string(std::lround(middle.y)) + "; the board is 640 x 960)");
      return;
    }
    // A warning only, and only for type 1: other elements may reach to the sides without a word.
    if (type == 1 && (minX < kSafeLeft || maxX > kSafeRight)) {
      warn(line, "reaches beyond x " + std::to_string(static_cast<int>(kSafeLeft)) + ".." +
                     std::to_string(static_cast<int>(kSafeRight)) + ", which tall phones crop");
    }
    placed_.push_back(std::move(placed));
  }

  // The ends of a cut or a wrong idea, checked as the game will cast them; false after a failure.
  bool swipeEnds(const pf::formats::SourceStatement& s, bool allowTogether, Vec& from, Vec& to,
                 bool& together) {
    bool haveFrom = false, haveTo = false;
    together = false;
    const std::string expected =
        allowTogether ? "cut from=X1,Y1 to=X2,Y2 [together]" : "wrong from=X1,Y1 to=X2,Y2";
    for (const auto& arg : s.args) {
      if (arg.key == "from") {
        if (!pair(s.line, arg, from)) return false;
        haveFrom = true;
      } else if (arg.key == "to") {
        if (!pair(s.line, arg, to)) return false;
        haveTo = true;
      } else if (allowTogether && arg.key.empty() && arg.value == "together") {
        together = true;
      } else {
        fail(s.line, "unexpected '" + (arg.key.empty() ? arg.value : arg.key + "=") + "' (expected " +
                         expected + ")");
        return false;
      }
    }
    const std::string what = allowTogether ? "a cut" : "a wrong idea";
    if (!haveFrom || !haveTo) {
      fail(s.line, what + " needs from=X1,Y1 and to=X2,Y2");
      return false;
    }
    // The ends are compared after rounding, as the level stores whole points: 100.2 and 100.4 both
    // become 100 and are refused, although the source gives two different numbers.
    if (std::lround(from.x) == std::lround(to.x)) {
      fail(s.line, what + " whose ends have the same x is never cast by the game; tilt it");
      return false;
    }
    if (std::hypot(to.x - from.x, to.y - from.y) < 30) {
      fail(s.line, what + " must be at least 30 points long");
      return false;
    }
    for (const Vec& p : {from, to}) {
      if (p.x <= 0 || p.y <= 0 || p.x > kBoardWidth || p.y > kBoardHeight) {
        fail(s.line, "cut ends must lie on the board (0 < x <= 640, 0 < y <= 960); a touch at 0 is ignored");
        return false;
      }
    }
    return true;
  }

  // A wrong first idea is the difficulty meter's, read from the source: checked here, never
  // written to the level file.
  void wrongStatement(const pf::formats::SourceStatement& s) {
    Vec from, to;
    bool together = false;
    // The ends and the return value are dropped; the call is made for the diagnostics it records.
    swipeEnds(s, false, from, to, together);
  }

  void cutStatement(const pf::formats::SourceStatement& s) {
    Vec from, to;
    bool together = false;
    if (!swipeEnds(s, true, from, to, together)) return;
    auto& cuts = result_.level.hintCuts;
    if (together && cuts.empty()) {
      fail(s.line, "'together' needs a cut before it");
      return;
    }
    // The replay advances one step per cut that splits, so a cut's number is the count of cuts
    // before it, or the number of the cut it goes with.
    pf::formats::LevelHintCutEntry cut;
    // Three cuts of which the second is 'together' get the numbers 0, 0 and 2: the third counts
    // both cuts before it.
    cut.cutNumber = together ? cuts.back().cutNumber : static_cast<int16_t>(cuts.size());
    // Cuts are stored relative to the middle of the board in both directions, unlike elements,
    // whose y counts from the bottom. The point (100, 700) is stored as (-220, 220).
    const double h = kBoardHeight * 0.5, w = kBoardWidth * 0.5;
    cut.startX = roundShort(from.x - w);
    cut.startY = roundShort(from.y - h);
    cut.endX = roundShort(to.x - w);
    cut.endY = roundShort(to.y - h);
    cuts.push_back(cut);
  }

  void finalChecks() {
    bool target = false;
    for (const Placed& p : placed_) target = target || (p.type == 1 && p.colour == 1);
    if (!target) fail(0, "the level has no target box (kind 'target'): nothing can win it");
    if (result_.level.hintCuts.empty()) fail(0, "the level stores no hint cuts ('cut from=... to=...')");
    for (size_t i = 0; i < placed_.size(); ++i) {
      // Starting at i + 1 visits each pair once and never tests an element against itself. The
      // error is put on the earlier element's line and names the line of the later one.
      for (size_t j = i + 1; j < placed_.size(); ++j) {
        const Placed& a = placed_[i];
        const Placed& b = placed_[j];
        // Two elements that are both of another type than 1 may overlap freely, for instance to
        // build a larger shape out of platforms.
        if (a.type != 1 && b.type != 1) continue;
        if (!isSolidBody(a) || !isSolidBody(b)) continue;
        const double depth = overlapDepth(a.polygon, b.polygon);
        if (depth > kOverlapTolerance) {
          std::ostringstream m;
          m << a.what << " and " << b.what << " (line " << b.line << ") overlap by " << std::lround(depth)
            << " points; move them apart";
          fail(a.line, m.str());
        }
      }
    }
  }

  const Catalogue& catalogue_;
  const ShapeLoader& shapes_;
  CompileResult& result_;
  // Null until an art statement succeeds, which is how resolveArt knows that plain names cannot be
  // looked up yet.
  const CatalogueFolder* folder_ = nullptr;
  int artLine_ = 0;
  std::map<std::pair<int, int>, ArtShape> shapeCache_;
  std::vector<Placed> placed_;
};

}  // namespace

const CatalogueFolder* Catalogue::folderNamed(const std::string& name) const {
  for (const auto& f : folders) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// An art name is unique only within its folder, so the folder number is part of the search.
const CatalogueClip* Catalogue::find(int folder, const std::string& name) const {
  for (const auto& c : clips) {
    if (c.folder == folder && c.name == name) return &c;
  }
  return nullptr;
}

// A clip belongs to the nearest folder line above it. Reading stops at the first fault, unlike the
// level compiler, and the catalogue then holds what was read up to there. The error has the form
// file:line: message.
bool ParseCatalogue(const std::string& text, const std::string& fileName, Catalogue& catalogue,
                    std::string& error) {
  catalogue = Catalogue();
  std::vector<pf::formats::SourceStatement> statements;
  if (!pf::formats::ParseSourceText(text, statements, error)) {
    const Diagnostic d = diagnosticFromParser(error);
    error = fileName + ":" + std::to_string(d.line) + ": " + d.message;
    return false;
  }
  // Returns false in every case so that a fault can be set and reported in one return statement.
  auto fail = [&](int line, const std::string& message) {
    error = fileName + ":" + std::to_string(line) + ": " + message;
    return false;
  };
  const CatalogueFolder* current = nullptr;
  for (const auto& s : statements) {
    bool plain = !s.block;
    for (const auto& a : s.args) plain = plain && a.key.empty();
    if (s.keyword == "folder") {
      int number = 0;
      if (!plain || s.args.size() != 3 || !parseWholeNumber(s.args[0].value, number) || number < 0 ||
          number > 32767) {
        return fail(s.line, "expected 'folder <number> <name> <art folder>'");
      }
      for (const auto& f : catalogue.folders) {
        if (f.number == number) return fail(s.line, "folder " + std::to_string(number) + " is listed twice");
        if (f.name == s.args[1].value) return fail(s.line, "folder name '" + f.name + "' is used twice");
      }
      catalogue.folders.push_back({number, s.args[1].value, s.args[2].value});
      // Adding a folder can move the whole list in memory, so the pointer is taken afresh after
      // each push_back; one kept from before could dangle.
      current = &catalogue.folders.back();
    } else if (s.keyword == "clip") {
      int number = 0;
      if (!plain || s.args.size() != 2 || !parseWholeNumber(s.args[0].value, number) || number < 0 ||
          number > 32767) {
        return fail(s.line, "expected 'clip <number> <art name>'");
      }
      if (current == nullptr) return fail(s.line, "a clip needs a folder line above it");
      const std::string& name = s.args[1].value;
      if (name.find('/') != std::string::npos) return fail(s.line, "an art name holds no '/'");
      for (const auto& c : catalogue.clips) {
        // Numbers and names may repeat across folders; they only have to be unique within one.
        if (c.folder != current->number) continue;
        if (c.clip == number) return fail(s.line, "clip " + std::to_string(number) + " is listed twice");
        if (c.name == name) return fail(s.line, "art '" + name + "' is listed twice");
      }
      CatalogueClip clip;
      clip.folder = current->number;
      clip.clip = number;
      clip.name = name;
      clip.picture = current->dir + "/" + name + ".png";
      clip.outline = current->dir + "/" + name + ".outline";
      clip.line = s.line;
      catalogue.clips.push_back(clip);
    } else {
      return fail(s.line, "unknown statement '" + s.keyword + "' (expected folder or clip)");
    }
  }
  return true;
}

// The shape is changed only after the whole file has parsed, so a failed read leaves the caller's
// shape as it was.
bool ReadOutlineFile(const std::string& path, ArtShape& shape, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the outline " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  int w = 0, h = 0;
  std::vector<pf::artgen::Point> poly;
  std::string reason;
  if (!pf::artgen::ParseOutline(text.str(), &w, &h, &poly, &reason)) {
    error = path + ": " + reason;
    return false;
  }
  shape.width = w;
  shape.height = h;
  shape.outline.clear();
  for (const auto& p : poly) shape.outline.push_back({p.x, p.y});
  return true;
}

ShapeLoader OutlineFileLoader(const std::string& dataDir) {
  // The folder is captured by value, so the loader can outlive the string it was made from. Clip
  // paths are taken relative to that folder.
  return [dataDir](const CatalogueClip& clip, ArtShape& shape, std::string& error) {
    return ReadOutlineFile(dataDir + "/" + clip.outline, shape, error);
  };
}

// A result with nothing but warnings, or with no diagnostics at all, counts as good.
bool CompileResult::ok() const {
  return std::none_of(diagnostics.begin(), diagnostics.end(), [](const Diagnostic& d) { return !d.warning; });
}

std::string CompileResult::Format(const std::string& fileName) const {
  std::string out;
  for (const auto& d : diagnostics) {
    out += fileName + ":" + std::to_string(d.line) + ": " + (d.warning ? "warning: " : "") + d.message + "\n";
  }
  return out;
}

CompileResult CompileLevel(const std::string& text, const Catalogue& catalogue, const ShapeLoader& shapes) {
  CompileResult result;
  Compiler compiler(catalogue, shapes, result);
  compiler.run(text);
  // A level with errors may be half built, so it is emptied and cannot be written out by mistake.
  // The diagnostics and the list of shapes read are kept.
  if (!result.ok()) result.level = pf::formats::LevelSource();
  return result;
}

// All checks come before the first write to out, so a refused shape leaves it unchanged. shapeOf
// relies on this function to vet each newly loaded outline.
bool ClipOutlineFromShape(const ArtShape& shape, pf::formats::ClipOutlineSource& out, std::string& error) {
  const size_t n = shape.outline.size();
  if (shape.width <= 0 || shape.height <= 0 || shape.width > 32767 || shape.height > 32767) {
    error = "picture size " + std::to_string(shape.width) + " x " + std::to_string(shape.height) +
            " is not usable";
    return false;
  }
  if (n < 3 || n > 45) {
    error = "the outline has " + std::to_string(n) + " vertices; the game takes 3 to 45";
    return false;
  }
  std::vector<pf::artgen::Point> poly;
  for (const ArtPoint& p : shape.outline) {
    // Vertices are corners between pixels, so the far edges are allowed: a picture 100 wide may
    // have a vertex at x = 100.
    if (p.x != std::floor(p.x) || p.y != std::floor(p.y) || p.x < 0 || p.y < 0 || p.x > shape.width ||
        p.y > shape.height) {
      error = "outline vertex " + std::to_string(p.x) + "," + std::to_string(p.y) +
              " is not a whole pixel inside the picture";
      return false;
    }
    poly.push_back({p.x, p.y});
  }
  if (!pf::artgen::IsConvexCounterClockwise(poly)) {
    error = "the outline is not convex and counter-clockwise";
    return false;
  }
  out = pf::formats::ClipOutlineSource();
  out.width = static_cast<int16_t>(shape.width);
  out.height = static_cast<int16_t>(shape.height);
  for (const ArtPoint& p : shape.outline) out.vertices.push_back({roundShort(p.x), roundShort(p.y)});
  // A fan from vertex 0 covers a convex polygon exactly.
  for (size_t i = 1; i + 1 < n; ++i) {
    // Four vertices give the triangles 0,1,2 and 0,2,3; n vertices give n - 2. With at most 45
    // vertices the highest index is 44, which fits the low 8 bits that the reader keeps.
    out.indices.push_back(0);
    out.indices.push_back(static_cast<int16_t>(i));
    out.indices.push_back(static_cast<int16_t>(i + 1));
  }
  return true;
}

}  // namespace pf::levelc
