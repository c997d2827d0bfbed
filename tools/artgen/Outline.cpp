/*
 * Turns a picture's alpha mask into a small convex polygon around its opaque pixels, and writes
 * and reads such polygons as text. OutlineFromAlpha takes the hull of the opaque rows, drops edges
 * while that costs little or there are too many vertices, then rounds and takes the hull again.
 * The sign tests rely on counter-clockwise order with y up.
 */
#include "tools/artgen/Outline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace pf::artgen {
namespace {

// Twice the signed area of triangle o, a, b: positive when b lies left of the direction from o to
// a, zero when the three are in line.
double Cross(const Point& o, const Point& a, const Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Treats both pairs as endless lines, so the point may lie outside the segments. Returns false for
// near-parallel lines and leaves `out` untouched.
bool LineIntersection(const Point& a1, const Point& a2, const Point& b1, const Point& b2, Point* out) {
  const double dax = a2.x - a1.x, day = a2.y - a1.y;
  const double dbx = b2.x - b1.x, dby = b2.y - b1.y;
  const double den = dax * dby - day * dbx;
  if (std::fabs(den) < 1e-12) return false;
  const double t = ((b1.x - a1.x) * dby - (b1.y - a1.y) * dbx) / den;
  out->x = a1.x + t * dax;
  out->y = a1.y + t * day;
  return true;
}

struct Candidate {
  bool valid = false;
  double area = 0.0;       // area added to the polygon
  double deviation = 0.0;  // how far the new corner lies from the dropped edge
  Point corner;
};

// Dropping edge (i, i+1): extend the edges on either side until they meet.
Candidate DropEdge(const std::vector<Point>& p, size_t i, double w, double h) {
  const size_t n = p.size();
  const Point& prev = p[(i + n - 1) % n];
  const Point& a = p[i];
  const Point& b = p[(i + 1) % n];
  const Point& next = p[(i + 2) % n];
  Candidate c;
  Point x;
  if (!LineIntersection(prev, a, b, next, &x)) return c;
  // The meeting point must lie ahead of a along prev->a and behind b along next->b.
  if ((x.x - a.x) * (a.x - prev.x) + (x.y - a.y) * (a.y - prev.y) < -1e-9) return c;
  if ((x.x - b.x) * (b.x - next.x) + (x.y - b.y) * (b.y - next.y) < -1e-9) return c;
  const double eps = 1e-6;
  // Growing past the picture's border is refused; eps only absorbs rounding error.
  if (x.x < -eps || x.y < -eps || x.x > w + eps || x.y > h + eps) return c;
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  c.valid = true;
  c.corner = x;
  c.area = std::fabs(Cross(a, x, b)) * 0.5;
  // The cross product is edge length times height, so dividing by the length leaves the distance.
  // For a = (8, 0), b = (10, 2) and a meeting point (10, 0), the area is 2 and the deviation 4 /
  // 2.83 = 1.41.
  c.deviation = len > 0.0 ? std::fabs(Cross(a, b, x)) / len : 0.0;
  return c;
}

}  // namespace

// Monotone chain: the sorted points give the lower hull left to right, then the upper hull on the
// way back. Popping on zero as well as right turns removes points in line. Fewer than three points
// come back when the input has no area, so callers check the size.
std::vector<Point> ConvexHull(std::vector<Point> pts) {
  std::sort(pts.begin(), pts.end(),
            [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  pts.erase(std::unique(pts.begin(), pts.end(),
                        [](const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }),
            pts.end());
  if (pts.size() < 3) return pts;
  std::vector<Point> hull(2 * pts.size());
  size_t k = 0;
  for (const Point& p : pts) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0) --k;
    hull[k++] = p;
  }
  // Starting t above the lower chain's end keeps the return pass from popping that chain.
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0) --k;
    hull[k++] = pts[i];
  }
  // The return pass ends on the starting point again, so the last entry is dropped.
  hull.resize(k - 1);
  return hull;
}

// Shoelace sum over the edges; positive for counter-clockwise order.
double SignedArea(const std::vector<Point>& p) {
  double a = 0.0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Point& q = p[(i + p.size() - 1) % p.size()];
    a += q.x * p[i].y - p[i].x * q.y;
  }
  return a * 0.5;
}

bool IsConvexCounterClockwise(const std::vector<Point>& p) {
  if (p.size() < 3) return false;
  for (size_t i = 0; i < p.size(); ++i) {
    if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0.0) return false;
  }
  // A strictly left-turning closed walk can still wind twice; its area then is not the hull's.
  return SignedArea(p) > 0.0 && std::fabs(SignedArea(ConvexHull(p)) - SignedArea(p)) < 1e-6;
}

std::vector<Point> RectangleOutline(int w, int h) {
  return {{0.0, 0.0},
          {static_cast<double>(w), 0.0},
          {static_cast<double>(w), static_cast<double>(h)},
          {0.0, static_cast<double>(h)}};
}

std::vector<Point> OutlineFromAlpha(const AlphaMask& mask, const OutlineOptions& opt) {
  std::vector<Point> pts;
  for (int row = 0; row < mask.height; ++row) {
    int lo = -1, hi = -1;
    for (int x = 0; x < mask.width; ++x) {
      if (mask.at(x, row) >= opt.threshold) {
        if (lo < 0) lo = x;
        hi = x;
      }
    }
    if (lo < 0) continue;
    // Rows count from the top but y points up. In a mask 10 high, opaque pixels 3 to 5 of row 0
    // give x 3 and 6, y 10 and 9. Gaps between them do not matter to a hull.
    const double top = mask.height - row, bottom = mask.height - row - 1;
    pts.push_back({static_cast<double>(lo), top});
    pts.push_back({static_cast<double>(lo), bottom});
    pts.push_back({static_cast<double>(hi + 1), top});
    pts.push_back({static_cast<double>(hi + 1), bottom});
  }
  std::vector<Point> poly = ConvexHull(pts);
  if (poly.size() < 3) return {};
  const double w = mask.width, h = mask.height;

  // Each pass removes one vertex or stops, so the loop ends at a triangle at the latest.
  for (;;) {
    if (poly.size() <= 3) break;
    size_t best = poly.size();
    Candidate bestC;
    for (size_t i = 0; i < poly.size(); ++i) {
      Candidate c = DropEdge(poly, i, w, h);
      if (c.valid && (best == poly.size() || c.area < bestC.area)) {
        best = i;
        bestC = c;
      }
    }
    const bool over = static_cast<int>(poly.size()) > opt.maxVertices;
    // Only the candidate adding the least area is tested against the tolerance, and above
    // maxVertices the tolerance is ignored.
    if (best < poly.size() && (bestC.deviation <= opt.tolerance || over)) {
      const size_t n = poly.size();
      poly[best] = bestC.corner;
      // The new corner replaces both ends of the edge; the modulo handles the edge from the last
      // vertex to the first.
      poly.erase(poly.begin() + static_cast<long>((best + 1) % n));
      continue;
    }
    if (!over) break;
    // Nothing can grow inside the picture: drop the vertex that loses least.
    size_t cut = 0;
    double least = std::numeric_limits<double>::max();
    for (size_t i = 0; i < poly.size(); ++i) {
      const size_t n = poly.size();
      double a = std::fabs(Cross(poly[(i + n - 1) % n], poly[i], poly[(i + 1) % n]));
      if (a < least) {
        least = a;
        cut = i;
      }
    }
    // Unlike dropping an edge, this shrinks the polygon, so opaque pixels may end up outside it.
    poly.erase(poly.begin() + static_cast<long>(cut));
  }

  // Whole pixels, inside the picture, and still convex after rounding.
  for (Point& p : poly) {
    p.x = std::clamp(std::round(p.x), 0.0, w);
    p.y = std::clamp(std::round(p.y), 0.0, h);
  }
  // Rounding can merge corners or put them in line; the hull removes those, and an outline left
  // without area becomes empty.
  poly = ConvexHull(poly);
  return poly.size() >= 3 ? poly : std::vector<Point>{};
}

// Writes the form ParseOutline reads. The comment must be a single line, since only its start gets
// the '#'.
std::string FormatOutline(int width, int height, const std::vector<Point>& poly, const std::string& comment) {
  std::ostringstream out;
  if (!comment.empty()) out << "# " << comment << "\n";
  out << "# counter-clockwise, pixels, origin at the lower-left corner, y up\n";
  out << "size " << width << " " << height << "\n";
  out << "vertices " << poly.size() << "\n";
  for (const Point& p : poly) out << std::lround(p.x) << " " << std::lround(p.y) << "\n";
  return out.str();
}

// Reads the size line, the vertices line, then one point per line, with stage tracking which is
// due. On failure the outputs may already be partly filled. Convexity and picture bounds are not
// checked.
bool ParseOutline(const std::string& text, int* width, int* height, std::vector<Point>* poly,
                  std::string* error) {
  std::istringstream in(text);
  std::string line;
  int stage = 0;
  long count = 0;
  poly->clear();
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string key;
    auto fail = [&](const std::string& m) {
      *error = "line " + std::to_string(lineNo) + ": " + m;
      return false;
    };
    if (stage == 0) {
      if (!(ls >> key >> *width >> *height) || key != "size" || *width <= 0 || *height <= 0) {
        return fail("expected 'size W H'");
      }
      stage = 1;
    } else if (stage == 1) {
      if (!(ls >> key >> count) || key != "vertices" || count < 0 || count > 4096) {
        return fail("expected 'vertices N'");
      }
      stage = 2;
    } else {
      long x = 0, y = 0;
      if (!(ls >> x >> y)) return fail("expected 'X Y'");
      if (static_cast<long>(poly->size()) >= count) return fail("more vertices than announced");
      poly->push_back({static_cast<double>(x), static_cast<double>(y)});
    }
    std::string rest;
    if (ls >> rest) {
      *error = "line " + std::to_string(lineNo) + ": unexpected '" + rest + "'";
      return false;
    }
  }
  // The stage test catches empty text, where zero points would otherwise match the initial count
  // of zero.
  if (stage < 2 || static_cast<long>(poly->size()) != count) {
    *error = "outline is incomplete";
    return false;
  }
  return true;
}

}  // namespace pf::artgen
