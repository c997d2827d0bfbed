// The drawn belt's path round two wheels.

#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/BeltDrawing.h"

namespace {

using pf::conveyor::BeltPath;
using pf::conveyor::beltPath;
using pf::conveyor::pointAlong;

struct Wheels {
  const char* name;
  eng::Vec2 a;
  float ra;
  eng::Vec2 b;
  float rb;
};

// Same-size wheels side by side (the shipped belts), either way round, of different sizes,
// and one above the other.
const Wheels kCases[] = {
    {"level", {202, 412}, 32, {502, 412}, 32},
    {"reversed", {500, 300}, 48, {150, 300}, 48},
    {"larger A", {150, 300}, 48, {420, 300}, 24},
    {"larger B", {150, 300}, 20, {420, 340}, 40},
    {"steep", {300, 200}, 30, {330, 520}, 30},
};

TEST(BeltPath, IsOneClosedSmoothLoopWrappedRoundBothWheels) {
  for (const Wheels& w : kCases) {
    SCOPED_TRACE(w.name);
    const BeltPath p = beltPath(w.a, w.ra, w.b, w.rb);
    ASSERT_GT(p.perimeter, 0);
    const float step = 0.5f;
    const int samples = static_cast<int>(p.perimeter / step);
    for (int i = 0; i <= samples; ++i) {
      const float s = static_cast<float>(i) * step;
      const auto here = pointAlong(p, s);
      const auto next = pointAlong(p, s + step);
      // No jump anywhere, the seam at the perimeter included, and it heads where it goes.
      ASSERT_NEAR(here.at.distance(next.at), step, 0.02f) << "at " << s;
      const eng::Vec2 dir = (next.at - here.at).getNormalized();
      EXPECT_NEAR(dir.x, std::cos(here.heading), 0.03f) << "at " << s;
      EXPECT_NEAR(dir.y, std::sin(here.heading), 0.03f) << "at " << s;
      // Never inside a wheel: it lies on each wheel's rim or outside it.
      EXPECT_GE(here.at.distance(w.a), w.ra - 0.01f) << "at " << s;
      EXPECT_GE(here.at.distance(w.b), w.rb - 0.01f) << "at " << s;
      // Counter-clockwise, as the motors turn: the loop's centre stays on its left.
      const eng::Vec2 middle = (w.a + w.b) * 0.5f;
      EXPECT_GT(eng::Vec2(std::cos(here.heading), std::sin(here.heading)).cross(middle - here.at), 0.0f)
          << "at " << s;
    }
    EXPECT_NEAR(pointAlong(p, -1.0f).at.distance(pointAlong(p, p.perimeter - 1.0f).at), 0.0f, 0.01f);
  }
}

TEST(BeltPath, RunsAreTautTangentsOfSameSizeWheels) {
  const BeltPath p = beltPath({202, 412}, 32, {502, 412}, 32);
  EXPECT_NEAR(p.perimeter, 2 * 300 + 2 * 3.14159265f * 32, 0.01f);
  // The upper run along the wheels' tops from B to A, the lower one along their bottoms.
  for (float s : {0.0f, 75.0f, 150.0f, 299.0f}) {
    EXPECT_NEAR(pointAlong(p, s).at.y, 444.0f, 1e-3f) << s;
    EXPECT_NEAR(pointAlong(p, s).at.x, 502.0f - s, 1e-3f) << s;
  }
  const float lowerStart = 300 + 3.14159265f * 32;
  for (float s : {1.0f, 150.0f, 299.0f})
    EXPECT_NEAR(pointAlong(p, lowerStart + s).at.y, 380.0f, 1e-3f) << s;
}

TEST(BeltPath, NoBandWhenOneWheelHoldsTheOther) {
  EXPECT_EQ(beltPath({200, 200}, 40, {210, 200}, 10).perimeter, 0.0f);
  EXPECT_EQ(beltPath({200, 200}, 20, {200, 200}, 20).perimeter, 0.0f);
}

}  // namespace
