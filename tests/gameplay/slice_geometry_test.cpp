#include "gameplay/SliceGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using pf::slicing::areVerticesAcceptable;
using pf::slicing::arrangeVertices;

double signedArea(const std::vector<b2Vec2>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const b2Vec2 q = p[(i + 1) % p.size()];
    a += static_cast<double>(p[i].x) * q.y - static_cast<double>(p[i].y) * q.x;
  }
  return a * 0.5;
}

// The piece Box2D would actually build from an outline: weld, then hull. Compared
// with the outline to prove that an accepted piece keeps its shape.
std::vector<b2Vec2> shapeBox2DBuilds(const std::vector<b2Vec2>& outline) {
  b2PolygonShape shape;
  shape.Set(outline.data(), static_cast<int32>(outline.size()));
  return std::vector<b2Vec2>(shape.m_vertices, shape.m_vertices + shape.m_count);
}

TEST(ArrangeVertices, OrdersAnyPermutationCounterClockwise) {
  const std::vector<b2Vec2> square = {{0, 0}, {1, 0}, {1.0f, 1}, {0.0f, 1}};
  // Ties on x are broken by nothing in particular; the result must still be a valid
  // counter-clockwise outline for every input order.
  std::vector<int> order = {0, 1, 2, 3};
  do {
    std::vector<b2Vec2> pts;
    for (int i : order) pts.push_back(square[i]);
    const std::vector<b2Vec2> ccw = arrangeVertices(pts);
    ASSERT_EQ(ccw.size(), 4u);
    EXPECT_GT(signedArea(ccw), 0.0);
  } while (std::next_permutation(order.begin(), order.end()));

  std::vector<b2Vec2> pentagon = {{2, 1}, {0, 0}, {1, 2}, {3, -1}, {-1, 1}};
  const std::vector<b2Vec2> ccw = arrangeVertices(pentagon);
  // A first (leftmost), the points below AC left to right, C, the points above right to left.
  const std::vector<b2Vec2> expected = {{-1, 1}, {0, 0}, {3, -1}, {2, 1}, {1, 2}};
  ASSERT_EQ(ccw.size(), expected.size());
  for (size_t i = 0; i < ccw.size(); ++i) EXPECT_TRUE(ccw[i] == expected[i]) << i;
  EXPECT_TRUE(areVerticesAcceptable(ccw));
}

TEST(AreVerticesAcceptable, OlderBox2DRules) {
  struct Case {
    const char* what;
    std::vector<b2Vec2> points;
    bool accepted;
  };
  std::vector<b2Vec2> many;
  for (int i = 0; i < 46; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 46.0f;
    many.push_back(b2Vec2(2.0f * std::cos(a), 2.0f * std::sin(a)));
  }
  std::vector<b2Vec2> fortyFive(many.begin(), many.begin() + 45);
  const std::vector<Case> cases = {
      {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
      {"two points", {{0, 0}, {1, 0}}, false},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, false},
      {"area 0.0001", {{0, 0}, {0.01f, 0}, {0.01f, 0.01f}, {0, 0.01f}}, false},
      {"area above 0.0001", {{0, 0}, {0.0101f, 0}, {0.0101f, 0.01f}, {0, 0.01f}}, true},
      {"concave", {{0, 0}, {2, 0}, {1, 0.2f}, {2, 2}, {0, 2}}, false},
      {"collinear corner passes", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, true},
      {"repeated vertex", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, false},
      {"46 vertices", many, false},
      {"45 vertices", fortyFive, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(areVerticesAcceptable(c.points), c.accepted) << c.what;
  }
}

TEST(AreVerticesAcceptable, RejectsWhatBox2DWouldWeldIntoADifferentShape) {
  // A long thin triangle: area 0.0125 m² passes the older checks, but two corners are
  // 2 mm apart, which Box2D 2.4 welds - leaving two points and a 2 m box.
  const std::vector<b2Vec2> sliver = {{0, 0}, {5, 0}, {5, 0.002f}};
  ASSERT_GT(signedArea(sliver), 0.0001);
  EXPECT_FALSE(areVerticesAcceptable(sliver));
  const std::vector<b2Vec2> built = shapeBox2DBuilds(sliver);
  EXPECT_EQ(built.size(), 4u);  // the box that must never appear on the board
  EXPECT_FLOAT_EQ(std::fabs(built[0].x), 1.0f);

  // Two non-neighbouring points close together: welded although no edge is short.
  const std::vector<b2Vec2> pinched = {{0, 0}, {1, 0}, {1, 0.5f}, {0.001f, 0.001f}, {0, 1}};
  EXPECT_FALSE(areVerticesAcceptable(pinched));

  // Just beyond the weld distance Box2D keeps every point as given.
  const std::vector<b2Vec2> thin = {{0, 0}, {5, 0}, {5, 0.0026f}, {0, 0.0026f}};
  ASSERT_TRUE(areVerticesAcceptable(thin));
  EXPECT_EQ(shapeBox2DBuilds(thin).size(), thin.size());
}

TEST(SplitAlongChord, SquareCutDiagonallyAndStraight) {
  const b2Vec2 square[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  // Vertical cut through the middle, entering at the bottom and leaving at the top.
  pf::slicing::ChordSplit split = pf::slicing::splitAlongChord(square, 4, b2Vec2(1, 0), b2Vec2(1, 2));
  ASSERT_EQ(split.first.size(), 4u);
  ASSERT_EQ(split.second.size(), 4u);
  // The first side holds the corners left of the upward chord.
  EXPECT_TRUE(split.first[2] == b2Vec2(0, 0));
  EXPECT_TRUE(split.first[3] == b2Vec2(0, 2));
  EXPECT_GT(split.lastSide, 0.0f);  // (0, 2), the last corner, lies left of the chord
  for (auto* side : {&split.first, &split.second}) {
    EXPECT_TRUE((*side)[0] == b2Vec2(1, 0));
    EXPECT_TRUE((*side)[1] == b2Vec2(1, 2));
    std::vector<b2Vec2> ordered = arrangeVertices(*side);
    EXPECT_TRUE(areVerticesAcceptable(ordered));
    EXPECT_NEAR(signedArea(ordered), 2.0, 1e-6);
  }

  // A chord through two corners, exactly or within 0.01 point (0.0003 m): those corners are the
  // chord's ends, and each side is a sound triangle.
  for (const float off : {0.0f, 0.0003f, -0.0003f}) {
    SCOPED_TRACE(off);
    split = pf::slicing::splitAlongChord(square, 4, b2Vec2(off, -off), b2Vec2(2 - off, 2 + off));
    ASSERT_EQ(split.first.size(), 3u);
    ASSERT_EQ(split.second.size(), 3u);
    for (auto* side : {&split.first, &split.second}) {
      const std::vector<b2Vec2> ordered = arrangeVertices(*side);
      EXPECT_TRUE(areVerticesAcceptable(ordered));
      EXPECT_NEAR(std::fabs(signedArea(ordered)), 2.0, 1e-3);
    }
  }
}

TEST(SplitAlongChord, ListsHoldEveryVertexOfALargeShape) {
  // 44 vertices on one side of the chord: more than the 38 a fixed 40-point list holds.
  std::vector<b2Vec2> round;
  for (int i = 0; i < 45; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 45.0f;
    round.push_back(b2Vec2(3.0f * std::cos(a), 3.0f * std::sin(a)));
  }
  const b2Vec2 entry = 0.5f * (round[0] + round[1]);
  const b2Vec2 exit = 0.5f * (round[1] + round[2]);
  const pf::slicing::ChordSplit split = pf::slicing::splitAlongChord(round.data(), 45, entry, exit);
  EXPECT_EQ(split.first.size() + split.second.size(), 45u + 4u);
  EXPECT_EQ(std::max(split.first.size(), split.second.size()), 46u);
}

TEST(IsGraze, ChordAlongOneEdgeIsAGraze) {
  const b2Vec2 box[] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  const b2Vec2 centroid(1, 0.5f);
  EXPECT_TRUE(pf::slicing::isGraze(box, 4, centroid, b2Vec2(0.2f, 0), b2Vec2(0.8f, 0)));
  // Both ends on the bottom edge but in different x halves: not the same quadrant, a cut.
  EXPECT_FALSE(pf::slicing::isGraze(box, 4, centroid, b2Vec2(0.2f, 0), b2Vec2(1.8f, 0)));
  // Same quadrant but through the corner region on two different edges.
  EXPECT_FALSE(pf::slicing::isGraze(box, 4, centroid, b2Vec2(0.2f, 0), b2Vec2(0, 0.2f)));
}

// The board is x 0..640, y 0..960 here.
TEST(ClipSegment, KeepsEndsInsideAndMovesFarEndsOntoTheEdge) {
  const b2Vec2 lower(0.0f, 0.0f), upper(640.0f, 960.0f);
  const float inf = INFINITY;
  struct Case {
    const char* name;
    b2Vec2 a, b;
    bool kept;
    b2Vec2 clippedA, clippedB;
  };
  const Case cases[] = {
      {"inside stays bit for bit", {10.1f, 20.3f}, {600.7f, 900.9f}, true, {10.1f, 20.3f}, {600.7f, 900.9f}},
      {"far end above", {318.0f + 5e36f, 3e38f}, {318.0f, 60.0f}, true, {333.0f, 960.0f}, {318.0f, 60.0f}},
      {"both ends far", {1e38f, 480.0f}, {-1e38f, 480.0f}, true, {640.0f, 480.0f}, {0.0f, 480.0f}},
      {"through a corner region",
       {-100.0f, 1060.0f},
       {100.0f, 860.0f},
       true,
       {0.0f, 960.0f},
       {100.0f, 860.0f}},
      {"misses beside the board", {-10.0f, -100.0f}, {-10.0f, 2000.0f}, false, {}, {}},
      {"misses past a corner", {-100.0f, 900.0f}, {100.0f, 1100.0f}, false, {}, {}},
      {"not finite", {inf, 10.0f}, {10.0f, 10.0f}, false, {}, {}},
      {"not a number", {NAN, 10.0f}, {10.0f, 10.0f}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b2Vec2 a = c.a, b = c.b;
    ASSERT_EQ(pf::slicing::clipSegment(a, b, lower, upper), c.kept);
    if (!c.kept) continue;
    EXPECT_NEAR(a.x, c.clippedA.x, 1e-3f);
    EXPECT_NEAR(a.y, c.clippedA.y, 1e-3f);
    EXPECT_NEAR(b.x, c.clippedB.x, 1e-3f);
    EXPECT_NEAR(b.y, c.clippedB.y, 1e-3f);
  }
  b2Vec2 a(10.1f, 20.3f), b(900.0f, 20.3f);
  ASSERT_TRUE(pf::slicing::clipSegment(a, b, lower, upper));
  EXPECT_EQ(a.x, 10.1f);  // the end inside is not recomputed
  EXPECT_EQ(b.x, 640.0f);
}

TEST(ToBodyLocal, UndoesTheBodyTransform) {
  const b2Vec2 position(3, 4);
  const float angle = 0.7f;
  b2Transform xf(position, b2Rot(angle));
  const b2Vec2 local(1.5f, -0.25f);
  const b2Vec2 world = b2Mul(xf, local);
  const b2Vec2 back = pf::slicing::toBodyLocal(world, position, angle);
  EXPECT_NEAR(back.x, local.x, 1e-5);
  EXPECT_NEAR(back.y, local.y, 1e-5);
}

}  // namespace
