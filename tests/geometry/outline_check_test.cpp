/*
 * Runs vertex lists through pf::prepareOutline, which judges a list and may turn it round in
 * place, and through pf::setPolygonShape, which takes raw points and fills a Box2D polygon. The
 * table test feeds a row to both calls: the prepared copy from the first serves as the expected
 * content of the shape from the second. A seeded random test then repeats the comparison on
 * generated ellipses and checks that a dented outline is refused. Separate tests cover two close
 * vertices that are not neighbours and the fault texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "geometry/OutlineCheck.h"

namespace {

using pf::OutlineFault;

// Works on its own copy, so a shared constant such as kBox can be passed in and keeps its
// counter-clockwise order.
std::vector<b2Vec2> reversed(std::vector<b2Vec2> points) {
  std::reverse(points.begin(), points.end());
  return points;
}

// Angles grow with i, so the points come out counter-clockwise. For n = 45 and radius 3 neighbours
// are about 0.42 m apart, far above the weld distance, which leaves the vertex count as the one
// thing the large table rows test.
std::vector<b2Vec2> regular(int n, float radius, float phase = 0.0f) {
  std::vector<b2Vec2> points;
  for (int i = 0; i < n; ++i) {
    const float a = phase + 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(n);
    points.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return points;
}

// What Box2D kept must be exactly the given points, starting anywhere.
void expectSetKeptOutline(const b2PolygonShape& shape, const std::vector<b2Vec2>& outline) {
  // A fatal assertion, because the loop below reads m_vertices up to the outline's size.
  ASSERT_EQ(shape.m_count, static_cast<int32>(outline.size()));
  // Box2D may begin its hull at another vertex than the input did, so the first stored vertex is
  // looked up in the outline. Exact float comparison is intended: the coordinates must be copied,
  // not recomputed.
  const auto start = std::find_if(outline.begin(), outline.end(), [&](const b2Vec2& v) {
    return v.x == shape.m_vertices[0].x && v.y == shape.m_vertices[0].y;
  });
  // Without this stop a failed search would give s equal to the size, and the modulo below would
  // quietly compare from index 0.
  ASSERT_NE(start, outline.end());
  const size_t s = static_cast<size_t>(start - outline.begin());
  for (size_t k = 0; k < outline.size(); ++k) {
    // Wraps round the end of the outline: with four points and s = 1, k = 3 is compared with
    // outline[0].
    const b2Vec2& want = outline[(s + k) % outline.size()];
    EXPECT_EQ(shape.m_vertices[k].x, want.x) << k;
    EXPECT_EQ(shape.m_vertices[k].y, want.y) << k;
  }
}

// Bitwise, so that a NaN input compares equal to itself.
bool sameBits(const b2Vec2& a, const b2Vec2& b) {
  // A b2Vec2 is two floats without padding, so comparing bytes compares both coordinates. It also
  // tells 0 from -0, which == would not.
  return std::memcmp(&a, &b, sizeof(b2Vec2)) == 0;
}

// One table row: the input and the verdict expected for it. A fault of kNone means the outline is
// accepted.
struct OutlineCase {
  std::string name;
  std::vector<b2Vec2> points;
  OutlineFault fault;
  // Expected to be true only where a clockwise outline is accepted. A refused one reports false
  // even if it was clockwise, as in LShapeClockwise.
  bool reversed;
};

class OutlineTable : public ::testing::TestWithParam<OutlineCase> {};

const std::vector<b2Vec2> kBox = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};

// Checks both entry points on the same row, so that they cannot drift apart in what they accept.
TEST_P(OutlineTable, VerdictAndShape) {
  const OutlineCase& c = GetParam();
  // prepareOutline may reorder its argument, so it gets a copy; c.points stays as given for the
  // comparisons and for the second call.
  std::vector<b2Vec2> points = c.points;
  const pf::OutlineVerdict verdict = pf::prepareOutline(points);
  EXPECT_EQ(verdict.fault, c.fault) << pf::outlineFaultText(verdict.fault);
  EXPECT_EQ(verdict.reversed, c.reversed);
  // Turning round means a plain back-to-front reversal, so the clockwise box (0,1), (2,1), (2,0),
  // (0,0) must become (0,0), (2,0), (2,1), (0,1). This form of std::equal takes no end for the
  // second range, hence the separate size comparison.
  if (c.reversed) {
    EXPECT_EQ(points.size(), c.points.size());
    EXPECT_TRUE(std::equal(points.begin(), points.end(), c.points.rbegin(), sameBits));
  } else {
    // An outline that was refused or already ran counter-clockwise must come back with the same
    // length and the same bits.
    EXPECT_TRUE(std::equal(points.begin(), points.end(), c.points.begin(), c.points.end(), sameBits));
  }

  b2PolygonShape shape;
  shape.m_count = 0;  // a refused outline must leave the shape untouched
  // Gets the points as given, not the prepared copy, so this call has to do its own checking and
  // turning.
  const pf::OutlineVerdict set =
      pf::setPolygonShape(shape, c.points.data(), static_cast<int>(c.points.size()));
  EXPECT_EQ(set.fault, c.fault);
  // The shape is compared with the prepared points, because Box2D stores its vertices
  // counter-clockwise even when the row was clockwise.
  if (c.fault == OutlineFault::kNone) {
    expectSetKeptOutline(shape, points);
  } else {
    EXPECT_EQ(shape.m_count, 0);
  }
}

std::vector<b2Vec2> withNearDuplicate() {
  std::vector<b2Vec2> p = kBox;
  // Index 2 puts the new point between (2, 0) and (2, 1). Being next to its twin it forms a short
  // edge, so the expected fault is kDegenerateEdge and not kVerticesTooClose.
  p.insert(p.begin() + 2, b2Vec2(2.0f, 0.002f));  // 2 mm above (2, 0): welded by Box2D
  return p;
}

// The rows also fix which fault wins. Three points on a line are kZeroArea, while a straight
// corner in an outline with area is kCollinearVertices. ClosingRepeat shows that the edge from
// last to first point counts too. Sliver has edges of at least 5 mm but an area of 0.5 * 0.01 *
// 0.00001 = 5e-8, below b2_epsilon. Accepting 45 points needs a Box2D build whose
// b2_maxPolygonVertices is at least 45; the stock value is 8.
INSTANTIATE_TEST_SUITE_P(
    Outlines, OutlineTable,
    ::testing::Values(
        OutlineCase{"BoxCounterClockwise", kBox, OutlineFault::kNone, false},
        OutlineCase{"BoxClockwise", reversed(kBox), OutlineFault::kNone, true},
        OutlineCase{"FortyFive", regular(45, 3.0f), OutlineFault::kNone, false},
        OutlineCase{"FortyFiveClockwise", reversed(regular(45, 3.0f)), OutlineFault::kNone, true},
        OutlineCase{"FortySix", regular(46, 3.0f), OutlineFault::kTooManyVertices, false},
        OutlineCase{"TwoPoints", {{0, 0}, {1, 0}}, OutlineFault::kTooFewVertices, false},
        OutlineCase{"Empty", {}, OutlineFault::kTooFewVertices, false},
        OutlineCase{
            "LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, OutlineFault::kNotConvex, false},
        OutlineCase{"LShapeClockwise", reversed({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}),
                    OutlineFault::kNotConvex, false},
        OutlineCase{"ThreeCollinear", {{0, 0}, {1, 1}, {2, 2}}, OutlineFault::kZeroArea, false},
        OutlineCase{"CollinearOnEdge",
                    {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}},
                    OutlineFault::kCollinearVertices,
                    false},
        OutlineCase{
            "RepeatedVertex", {{0, 0}, {2, 0}, {2, 0}, {2, 1}, {0, 1}}, OutlineFault::kDegenerateEdge, false},
        OutlineCase{
            "ClosingRepeat", {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}, OutlineFault::kDegenerateEdge, false},
        OutlineCase{"WeldedNeighbour", withNearDuplicate(), OutlineFault::kDegenerateEdge, false},
        // Box2D welds below 2.5 mm.
        OutlineCase{"EdgeJustAboveWeld", {{0, 0}, {0.0026f, 0}, {0.0013f, 1}}, OutlineFault::kNone, false},
        OutlineCase{
            "EdgeJustBelowWeld", {{0, 0}, {0.0024f, 0}, {0.0012f, 1}}, OutlineFault::kDegenerateEdge, false},
        OutlineCase{
            "SlightBulge", {{0, 0}, {2, 0}, {2.0026f, 0.5f}, {2, 1}, {0, 1}}, OutlineFault::kNone, false},
        // A star that turns left at every corner but winds round twice.
        OutlineCase{"Pentagram",
                    [] {
                      // The corners lie at 0, 72, 144, 216 and 288 degrees. Taking every second
                      // one turns left by 144 degrees five times, 720 degrees in total, so a test
                      // of the turn direction at single corners would pass it.
                      const auto p = regular(5, 1.0f);
                      return std::vector<b2Vec2>{p[0], p[2], p[4], p[1], p[3]};
                    }(),
                    OutlineFault::kNotConvex, false},
        OutlineCase{"BowTie", {{0, 0}, {2, 2}, {2, 0}, {0, 1}}, OutlineFault::kNotConvex, false},
        OutlineCase{"NaN",
                    {{0, 0}, {1, 0}, {std::numeric_limits<float>::quiet_NaN(), 1}},
                    OutlineFault::kNotFinite,
                    false},
        OutlineCase{"Infinite",
                    {{0, 0}, {std::numeric_limits<float>::infinity(), 0}, {0, 1}},
                    OutlineFault::kNotFinite,
                    false},
        // A sliver thinner than anything Box2D can give mass to.
        OutlineCase{"Sliver", {{0, 0}, {0.01f, 0}, {0.005f, 0.00001f}}, OutlineFault::kZeroArea, false}),
    [](const auto& info) { return info.param.name; });

TEST(OutlineCheck, FarApartDuplicateIsCaughtAsTooClose) {
  // A spike that returns to an earlier vertex: Box2D would weld the two.
  std::vector<b2Vec2> p = {{0, 0}, {2, 0}, {2, 1}, {1, 2}, {2.001f, 1.0f}, {0, 1}};
  // (2, 1) and (2.001, 1) are 1 mm apart with (1, 2) between them, so no single edge is short and
  // non-neighbours must be compared as well. The outline is also not convex, which pins closeness
  // as the fault reported first.
  EXPECT_EQ(pf::prepareOutline(p).fault, OutlineFault::kVerticesTooClose);
}

TEST(OutlineCheck, FaultTextsAreDistinctAndShort) {
  // Written out by hand without kNone: a new fault has to be added here to be covered.
  const OutlineFault all[] = {OutlineFault::kTooFewVertices,    OutlineFault::kTooManyVertices,
                              OutlineFault::kNotFinite,         OutlineFault::kDegenerateEdge,
                              OutlineFault::kVerticesTooClose,  OutlineFault::kZeroArea,
                              OutlineFault::kCollinearVertices, OutlineFault::kNotConvex};
  std::vector<std::string> texts;
  for (OutlineFault f : all) texts.emplace_back(pf::outlineFaultText(f));
  std::sort(texts.begin(), texts.end());
  // std::unique compares neighbours only, which is why the texts are sorted first. It returns the
  // end iterator exactly when no two are equal.
  EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end());
  // The exact wording matters, since the sprite tests expect it inside a log line.
  EXPECT_STREQ(pf::outlineFaultText(OutlineFault::kNotConvex), "not convex");
}

// Random convex outlines (sorted angles on a jittered ellipse) in both
// windings are accepted and Box2D keeps them vertex for vertex; pushing one
// vertex inwards past its neighbours' chord is refused.
TEST(OutlineCheckProperty, ConvexOutlinesSurviveSetAndDentsAreRefused) {
  // The fixed seed repeats the same trials on each run with a given standard library. Adding,
  // removing or reordering draws from rng changes the trials that follow.
  std::mt19937 rng(7u);
  std::uniform_int_distribution<int> countDist(3, 45);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int trial = 0; trial < 400; ++trial) {
    const int n = countDist(rng);
    const float rx = 0.5f + 6.0f * unit(rng), ry = 0.5f + 6.0f * unit(rng);
    const float cx = 20.0f * unit(rng) - 10.0f, cy = 20.0f * unit(rng) - 10.0f;
    std::vector<b2Vec2> p;
    for (int i = 0; i < n; ++i) {
      // Vertex i falls in the first half of its slot of 2*pi/n, which keeps the angles sorted and
      // neighbours more than half a slot apart. With n = 4 the gaps lie between 45 and 135
      // degrees.
      const float a = 2.0f * static_cast<float>(M_PI) * (static_cast<float>(i) + 0.5f * unit(rng)) /
                      static_cast<float>(n);
      p.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
    const bool clockwise = trial % 2 == 1;
    if (clockwise) std::reverse(p.begin(), p.end());

    // p keeps the winding it was generated with, because setPolygonShape is given that one further
    // down.
    std::vector<b2Vec2> checked = p;
    const pf::OutlineVerdict verdict = pf::prepareOutline(checked);
    if (!verdict.ok()) {
      // Only closeness can refuse a point set on an ellipse.
      EXPECT_TRUE(verdict.fault == OutlineFault::kDegenerateEdge ||
                  verdict.fault == OutlineFault::kVerticesTooClose)
          << "trial " << trial << ": " << pf::outlineFaultText(verdict.fault);
      // A refused trial has no accepted outline to compare with a shape or to dent.
      continue;
    }
    EXPECT_EQ(verdict.reversed, clockwise);
    b2PolygonShape shape;
    // Passes the unprepared points but is compared with the prepared ones, so on odd trials the
    // function must do the turning itself.
    pf::setPolygonShape(shape, p.data(), n);
    expectSetKeptOutline(shape, checked);
    // Box2D's own convexity test, independent of the check under test.
    EXPECT_TRUE(shape.Validate()) << "trial " << trial;

    // A triangle cannot be dented: with a vertex mirrored through the opposite side it is still a
    // triangle, only wound the other way.
    if (n >= 4) {
      std::vector<b2Vec2> dented = checked;
      const int k = static_cast<int>(unit(rng) * static_cast<float>(n - 1));
      // Adding n - 1 instead of subtracting 1 keeps the index from going negative at k = 0. As an
      // example of the dent, a vertex 1 m outside the midpoint of its neighbours ends up 0.3 m
      // inside it.
      const b2Vec2 mid = 0.5f * (dented[(k + n - 1) % n] + dented[(k + 1) % n]);
      // Mirrored past its neighbours' chord, the vertex turns reflex.
      dented[k] = mid + 0.3f * (mid - dented[k]);
      // The kind of fault is left open, since a dented vertex may also break another rule first.
      EXPECT_FALSE(pf::prepareOutline(dented).ok()) << "trial " << trial;
    }
  }
}

}  // namespace
