/*
 * Checks the plain geometry helpers behind polygon drawing on small hand-computed inputs: texture
 * coordinates, border segments, the placement of a stretched line sprite and the outline area. The
 * helpers are called directly, with no scene or physics world. The line sprite test works
 * backwards: it applies the returned placement to the sprite's far end and looks where that lands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/PolygonMath.h"

namespace {

// One point and the coordinate expected for it. The rows follow u = x * contentScale / (wide *
// scaleX), and the same for v with high and scaleY.
struct TexCase {
  std::string name;
  Vector2d point;
  float scaleX, scaleY, wide, high, contentScale;
  // False flips the vertical coordinate to 1 - v, true leaves it: the point (128, 32) on a 256 by
  // 128 picture gives 0.75 or 0.25.
  bool upright;
  Vector2d uv;
};

class TextureCoordinateTable : public ::testing::TestWithParam<TexCase> {};

TEST_P(TextureCoordinateTable, MapsPointAtFixedScale) {
  const TexCase& c = GetParam();
  // One point in must give one coordinate out; the fatal size check protects the indexing after
  // it.
  const Vector2dVector uv =
      pf::textureCoordinates({c.point}, c.scaleX, c.scaleY, c.wide, c.high, c.contentScale, c.upright);
  ASSERT_EQ(uv.size(), 1u);
  EXPECT_FLOAT_EQ(uv[0].x, c.uv.x);
  EXPECT_FLOAT_EQ(uv[0].y, c.uv.y);
}

// StretchedX as a worked row: 150 / (100 * 1.5) = 1 and 64 / (256 * 0.5) = 0.5. In NoTexture the
// size is zero, and the result must be the finite pair (0, 1), that is zero with the flip applied,
// rather than a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextureCoordinateTable,
    ::testing::Values(TexCase{"ClipPicture", {128, 32}, 1, 1, 256, 128, 1, false, {0.5f, 0.75f}},
                      TexCase{"UprightCapture", {128, 32}, 1, 1, 256, 128, 1, true, {0.5f, 0.25f}},
                      // A box drawn at twice its picture size spans the picture once.
                      TexCase{"ScaledTwice", {512, 256}, 2, 2, 256, 128, 1, false, {1.0f, 0.0f}},
                      TexCase{"StretchedX", {150, 64}, 1.5f, 0.5f, 100, 256, 1, true, {1.0f, 0.5f}},
                      // High-density display: pixels are half-points.
                      TexCase{"ContentScaleTwo", {64, 32}, 1, 1, 256, 128, 2, false, {0.5f, 0.5f}},
                      TexCase{"Origin", {0, 0}, 1, 1, 256, 128, 1, false, {0.0f, 1.0f}},
                      TexCase{"NoTexture", {10, 10}, 1, 1, 0, 0, 1, false, {0.0f, 1.0f}}),
    [](const auto& info) { return info.param.name; });

// Fixes order and direction as well as the count: segment i runs from vertex i to the next one,
// and the last returns to vertex 0.
TEST(BorderSegments, TriangleDrawsThreeSegmentsClosingLast) {
  const Vector2dVector tri = {{0, 0}, {10, 0}, {0, 10}};
  const auto segments = pf::borderSegments(tri);
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[0].first, tri[0]);
  EXPECT_EQ(segments[0].second, tri[1]);
  EXPECT_EQ(segments[1].first, tri[1]);
  EXPECT_EQ(segments[1].second, tri[2]);
  EXPECT_EQ(segments[2].first, tri[2]);
  EXPECT_EQ(segments[2].second, tri[0]);
}

TEST(BorderSegments, CountFollowsOutline) {
  EXPECT_EQ(pf::borderSegments({}).size(), 0u);
  EXPECT_EQ(pf::borderSegments({{1, 1}}).size(), 0u);
  // Two points give the line there and back, as the closing segment is not dropped. Fewer than two
  // give nothing.
  EXPECT_EQ(pf::borderSegments({{0, 0}, {4, 0}}).size(), 2u);
  Vector2dVector many;
  // The points span 4.4 radians of a circle, but just their number matters here.
  for (int i = 0; i < 45; ++i) many.emplace_back(std::cos(i * 0.1f), std::sin(i * 0.1f));
  EXPECT_EQ(pf::borderSegments(many).size(), 45u);
}

// The placement must put the sprite's right edge at a and its left edge at b:
// its local left end (-width, 0) relative to the anchor, scaled and rotated
// clockwise by the node rotation, lands on b.
TEST(LineSpritePlacement, StretchesFromAToB) {
  const float width = 16.0f;
  const Vector2d cases[][2] = {
      {{0, 0}, {32, 0}}, {{32, 0}, {0, 0}}, {{5, 5}, {5, 45}}, {{10, 20}, {-20, -10}}, {{3, 4}, {3.5f, 4}}};
  for (const auto& c : cases) {
    const Vector2d a = c[0], b = c[1];
    const pf::LinePlacement p = pf::lineSpritePlacement(a, b, width);
    EXPECT_EQ(p.position, a);
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    EXPECT_NEAR(p.scaleX, len / width, 1e-5f);
    // Node rotation is clockwise in degrees while cos and sin expect counter-clockwise radians,
    // hence the minus sign.
    const float rad = -p.rotationDegrees * static_cast<float>(M_PI) / 180.0f;  // counter-clockwise
    // The sprite extends to the left of its anchor. For (0, 0) to (32, 0) the scale is 2, so lx =
    // -32, and the half turn carries that end to x = +32.
    const float lx = -width * p.scaleX;
    const float ex = a.x + lx * std::cos(rad), ey = a.y + lx * std::sin(rad);
    EXPECT_NEAR(ex, b.x, 1e-3f) << a.x << "," << a.y << " -> " << b.x << "," << b.y;
    EXPECT_NEAR(ey, b.y, 1e-3f);
  }
  // Pins the sign as well: +180 would draw the same line but fail here.
  EXPECT_FLOAT_EQ(pf::lineSpritePlacement({0, 0}, {32, 0}, width).rotationDegrees, -180.0f);
  EXPECT_FLOAT_EQ(pf::lineSpritePlacement({0, 0}, {0, -8}, width).rotationDegrees, -90.0f);
}

// The area is unsigned, so both windings of the square give 100, and fewer than three points give
// 0. The L is 20 * 10 + 10 * 10 = 300.
TEST(CalcArea, TableOfOutlines) {
  struct Case {
    const char* name;
    Vector2dVector points;
    double area;
  } cases[] = {
      {"SquareCounterClockwise", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100.0},
      {"SquareClockwise", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, 100.0},
      {"Triangle", {{0, 0}, {4, 0}, {0, 3}}, 6.0},
      {"LShape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 300.0},
      {"Offset", {{100, 200}, {110, 200}, {110, 210}, {100, 210}}, 100.0},
      {"Collinear", {{0, 0}, {5, 5}, {10, 10}}, 0.0},
      {"TwoPoints", {{0, 0}, {5, 5}}, 0.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(pf::calcArea(c.points), c.area) << c.name;
}

}  // namespace
