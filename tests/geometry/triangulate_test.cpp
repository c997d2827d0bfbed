/*
 * Checks polygon triangulation in two ways: by fixed tables and by 300 random outlines. The
 * helpers at the top recompute area, containment and overlap in double precision without calling
 * the triangulator, so its output is judged by separate arithmetic. Results are flat point lists
 * in which each run of three points is one triangle, which is why sizes are asserted before the
 * loops index i + 2. Process appends to the list it is given, while the triangulator object hands
 * back a new list per call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/PRRatcliffTriangulator.h"
#include "geometry/Triangulate.h"

namespace {

Vector2dVector reversed(Vector2dVector points) {
  std::reverse(points.begin(), points.end());
  return points;
}

// Signed area as half the cross product of the edges leaving a, positive for counter-clockwise
// order: (0,0), (4,0), (0,3) gives 0.5 * (4 * 3 - 0 * 0) = 6.
double triangleArea(const Vector2d& a, const Vector2d& b, const Vector2d& c) {
  return 0.5 * ((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x));
}

// Shoelace sum with j trailing i, so the first pass handles the closing edge from the last point
// to the first. The sign follows the winding, and an empty outline gives 0 because the loop never
// runs.
double polygonArea(const Vector2dVector& p) {
  double a = 0.0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    a += static_cast<double>(p[j].x) * p[i].y - static_cast<double>(p[i].x) * p[j].y;
  }
  return 0.5 * a;
}

bool pointInPolygon(const Vector2dVector& p, double x, double y) {
  bool inside = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    // Even-odd rule: each edge crossed to the right of the point flips the answer. The strict > on
    // both ends counts a corner level with the point once, and also keeps horizontal edges away
    // from the division, where the divisor would be zero.
    if ((p[i].y > y) != (p[j].y > y) &&
        x < (p[j].x - p[i].x) * (y - p[i].y) / (static_cast<double>(p[j].y) - p[i].y) + p[i].x) {
      inside = !inside;
    }
  }
  return inside;
}

// Separating-axis test for two triangles; touching along an edge or at a
// corner (within tol) does not count as overlapping.
bool interiorsOverlap(const Vector2d* t, const Vector2d* s, double tol) {
  const Vector2d* tris[2] = {t, s};
  for (const Vector2d* tri : tris) {
    for (int e = 0; e < 3; ++e) {
      const Vector2d& a = tri[e];
      const Vector2d& b = tri[(e + 1) % 3];
      const double nx = -(static_cast<double>(b.y) - a.y), ny = static_cast<double>(b.x) - a.x;
      const double len = std::hypot(nx, ny);
      // A zero-length edge has no normal, and dividing by len would poison the projections.
      if (len == 0.0) continue;
      double minT = 1e300, maxT = -1e300, minS = 1e300, maxS = -1e300;
      for (int k = 0; k < 3; ++k) {
        // Dividing by len makes the projections true distances, so tol is in coordinate units
        // whatever the edge length.
        const double pt = (t[k].x * nx + t[k].y * ny) / len;
        const double ps = (s[k].x * nx + s[k].y * ny) / len;
        minT = std::min(minT, pt);
        maxT = std::max(maxT, pt);
        minS = std::min(minS, ps);
        maxS = std::max(maxS, ps);
      }
      // One axis with a gap is proof enough. Projections that overlap by no more than tol still
      // count as separate, which lets neighbours share an edge.
      if (maxT <= minS + tol || maxS <= minT + tol) return false;
    }
  }
  // Both triangles are convex, so if none of their edge normals separates them, they overlap.
  return true;
}

struct ProcessCase {
  std::string name;
  Vector2dVector points;
  bool succeeds;
  // Counts points, not triangles: a simple outline of n corners gives 3 * (n - 2), so the
  // six-cornered L expects 12.
  size_t trianglePoints;
};

class ProcessTable : public ::testing::TestWithParam<ProcessCase> {};

const Vector2dVector kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// The corner at index 3, (10, 10), is the only reflex one. The area is 20 * 10 + 10 * 10 = 300.
const Vector2dVector kLShape = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};

TEST_P(ProcessTable, YieldsExpectedTriangles) {
  const ProcessCase& c = GetParam();
  Vector2dVector result;
  EXPECT_EQ(Triangulate::Process(c.points, result), c.succeeds);
  ASSERT_EQ(result.size(), c.trianglePoints);
  // Every triangle comes out counter-clockwise, whatever the input winding.
  for (size_t i = 0; i < result.size(); i += 3) {
    EXPECT_GT(triangleArea(result[i], result[i + 1], result[i + 2]), 0.0) << "triangle " << i / 3;
  }
  if (c.succeeds) {
    double sum = 0.0;
    for (size_t i = 0; i < result.size(); i += 3)
      sum += triangleArea(result[i], result[i + 1], result[i + 2]);
    // Clockwise outlines have negative area while the triangles are all positive, hence the
    // absolute value.
    EXPECT_NEAR(sum, std::fabs(polygonArea(c.points)), 1e-4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, ProcessTable,
    ::testing::Values(ProcessCase{"SquareCounterClockwise", kSquare, true, 6},
                      ProcessCase{"SquareClockwise", reversed(kSquare), true, 6},
                      ProcessCase{"LShapeCounterClockwise", kLShape, true, 12},
                      ProcessCase{"LShapeClockwise", reversed(kLShape), true, 12},
                      ProcessCase{"Triangle", {{0, 0}, {4, 0}, {0, 3}}, true, 3},
                      ProcessCase{"ThreeCollinear", {{0, 0}, {5, 5}, {10, 10}}, false, 0},
                      ProcessCase{"TwoPoints", {{0, 0}, {5, 5}}, false, 0},
                      ProcessCase{"Empty", {}, false, 0},
                      // A bow tie: only the half whose ear can be clipped is found.
                      ProcessCase{"BowTie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, false, 3}),
    [](const auto& info) { return info.param.name; });

TEST(Triangulate, LShapeLeavesTheNotchUncovered) {
  Vector2dVector result;
  ASSERT_TRUE(Triangulate::Process(kLShape, result));
  ASSERT_EQ(result.size(), 12u);
  // Sample the notch (10..20 × 10..20) and the body of the L.
  for (float x = 10.5f; x < 20.0f; x += 1.0f) {
    // Half-unit offsets keep the samples off the lines x = 10 and y = 10, where InsideTriangle
    // would report a hit because it counts edges as inside.
    for (float y = 10.5f; y < 20.0f; y += 1.0f) {
      for (size_t i = 0; i < result.size(); i += 3) {
        EXPECT_FALSE(Triangulate::InsideTriangle(result[i].x, result[i].y, result[i + 1].x, result[i + 1].y,
                                                 result[i + 2].x, result[i + 2].y, x, y))
            << "(" << x << ", " << y << ") in triangle " << i / 3;
      }
    }
  }
}

TEST(Triangulate, FailedProcessLeavesEarlierResultAndSmallInputUntouched) {
  Vector2dVector result = {{7, 7}};
  // Two points are too few to emit anything. A failure on a larger outline can still leave
  // triangles behind, as the bow tie row shows with its 3 points.
  EXPECT_FALSE(Triangulate::Process({{0, 0}, {1, 1}}, result));
  EXPECT_EQ(result, (Vector2dVector{{7, 7}}));
  // Triangles are appended after what was there.
  EXPECT_TRUE(Triangulate::Process(kSquare, result));
  EXPECT_EQ(result.size(), 7u);
  EXPECT_EQ(result.front(), Vector2d(7, 7));
}

TEST(Triangulate, AreaIsSignedByWinding) {
  EXPECT_FLOAT_EQ(Triangulate::Area(kSquare), 100.0f);
  EXPECT_FLOAT_EQ(Triangulate::Area(reversed(kSquare)), -100.0f);
  EXPECT_FLOAT_EQ(Triangulate::Area(kLShape), 300.0f);
  // Points on one line enclose nothing, so the terms cancel to zero.
  EXPECT_FLOAT_EQ(Triangulate::Area({{0, 0}, {5, 5}, {10, 10}}), 0.0f);
}

TEST(Triangulate, InsideTriangleCountsEdgesAndCornersAsInside) {
  struct Case {
    float px, py;
    bool inside;
  } cases[] = {{1, 1, true}, {2, 0, true}, {0, 0, true}, {2, 2, true}, {3, 3, false}, {-0.01f, 1, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Triangulate::InsideTriangle(0, 0, 4, 0, 0, 4, c.px, c.py), c.inside) << c.px << "," << c.py;
  }
}

TEST(Triangulate, SnipRefusesReflexCornersAndCornersWithAPointInside) {
  // Identity order, so the corner positions passed to Snip are also point indices. The argument
  // before it limits how many entries are considered.
  const int order[] = {0, 1, 2, 3, 4, 5};
  EXPECT_TRUE(Triangulate::Snip(kLShape, 0, 1, 2, 6, order));   // convex, nothing inside
  EXPECT_FALSE(Triangulate::Snip(kLShape, 2, 3, 4, 6, order));  // the reflex corner of the notch
  // The corner wraps round to index 0. The reflex point (10, 10) does not block it: at y = 10 the
  // cut from (0, 0) to (10, 20) is at x = 5, leaving that point outside.
  EXPECT_TRUE(Triangulate::Snip(kLShape, 4, 5, 0, 6, order));
  // (2, 2) lies inside the corner's triangle.
  const Vector2dVector withInner = {{0, 0}, {10, 0}, {0, 10}, {2, 2}};
  EXPECT_FALSE(Triangulate::Snip(withInner, 0, 1, 2, 4, order));
  EXPECT_TRUE(Triangulate::Snip(withInner, 0, 1, 2, 3, order));  // (2, 2) not among the remaining
  // Collinear corner: not an ear.
  EXPECT_FALSE(Triangulate::Snip({{0, 0}, {5, 5}, {10, 10}}, 0, 1, 2, 3, order));
}

TEST(RatcliffTriangulator, ReturnsAFreshListEachTime) {
  PRRatcliffTriangulator triangulator;
  EXPECT_EQ(triangulator.triangulateVertices(kSquare).size(), 6u);
  // The same object is reused on purpose: had the square's 6 points been kept, this would be 18.
  EXPECT_EQ(triangulator.triangulateVertices(kLShape).size(), 12u);
  EXPECT_EQ(triangulator.triangulateVertices({{0, 0}, {1, 1}, {2, 2}}).size(), 0u);
}

// Random star-shaped simple polygons around the origin: every ray from the
// centre crosses the outline once, so the outline is simple.
TEST(TriangulateProperty, StarShapedPolygonsAreCoveredExactlyWithoutOverlap) {
  // A fixed seed repeats the same sequence each run, so the trial number in a failure message is
  // enough to find the outline again.
  std::mt19937 rng(20240611u);
  std::uniform_int_distribution<int> countDist(3, 45);
  std::uniform_real_distribution<float> radiusDist(20.0f, 200.0f);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::uniform_real_distribution<float> centreDist(-300.0f, 300.0f);

  for (int trial = 0; trial < 300; ++trial) {
    const int n = countDist(rng);
    // Angles spread over the circle with jitter, so no two coincide and the
    // centre stays inside the kernel.
    Vector2dVector points;
    const float cx = centreDist(rng), cy = centreDist(rng);
    for (int i = 0; i < n; ++i) {
      // Each point stays between 0.1 and 0.9 of its own slot, so neighbours are at least about 0.2
      // slot apart, or 1.6 degrees at n = 45.
      const float a = 2.0f * static_cast<float>(M_PI) * (static_cast<float>(i) + 0.1f + 0.8f * unit(rng)) /
                      static_cast<float>(n);
      const float r = radiusDist(rng);
      points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    // Odd trials run clockwise, so both windings are exercised.
    if (trial % 2 == 1) std::reverse(points.begin(), points.end());

    Vector2dVector tris;
    ASSERT_TRUE(Triangulate::Process(points, tris)) << "trial " << trial << " n " << n;
    ASSERT_EQ(tris.size(), static_cast<size_t>(3 * (n - 2))) << "trial " << trial;

    const double area = std::fabs(polygonArea(points));
    double sum = 0.0;
    for (size_t i = 0; i < tris.size(); i += 3) {
      const double a = triangleArea(tris[i], tris[i + 1], tris[i + 2]);
      EXPECT_GT(a, 0.0) << "trial " << trial;
      sum += a;
      // The centroid lies strictly inside its triangle, which avoids asking pointInPolygon about a
      // point on the outline.
      const double gx = (static_cast<double>(tris[i].x) + tris[i + 1].x + tris[i + 2].x) / 3.0;
      const double gy = (static_cast<double>(tris[i].y) + tris[i + 1].y + tris[i + 2].y) / 3.0;
      EXPECT_TRUE(pointInPolygon(points, gx, gy)) << "trial " << trial << " triangle " << i / 3;
    }
    // The tolerance scales with the outline: an area of 50000 allows a difference of 0.5.
    EXPECT_NEAR(sum, area, area * 1e-5) << "trial " << trial;

    for (size_t i = 0; i < tris.size(); i += 3) {
      // Starting at i + 3 visits each pair once and never compares a triangle with itself.
      // Together with the matching area sum, the absence of overlap rules out a gap hidden by a
      // doubly covered patch.
      for (size_t j = i + 3; j < tris.size(); j += 3) {
        EXPECT_FALSE(interiorsOverlap(&tris[i], &tris[j], 1e-3))
            << "trial " << trial << " triangles " << i / 3 << " and " << j / 3;
      }
    }
  }
}

}  // namespace
