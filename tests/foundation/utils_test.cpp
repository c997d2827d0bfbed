/*
 * Checks the Utils helpers for level numbering, clock ticks, hit rectangles and string splitting,
 * mostly by running tables of inputs against expected results. The numbering tests look at the
 * same scheme from both sides, from a level to its zone and from a zone to its first level. The
 * rectangle tests build on each other: the edges fixed for the float form must hold for the form
 * that takes a point and a rectangle.
 */
#include <gtest/gtest.h>
#include <sys/time.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "screens/Utils.h"

#include "engine/scene/Sprite.h"

namespace {

struct LevelCase {
  int level, theme, inTheme, zoneLevel, zone, key;
};

TEST(Utils, LevelNumbering) {
  // Thirty levels make a theme and fifteen a zone: level 31 opens theme 200 as its level 1, in
  // zone 3, with key 200 + 1. Level 0 tells the two in-theme numbers apart: one is 0, the other
  // 30, and the key 130 follows the second.
  const LevelCase cases[] = {
      {1, 100, 1, 1, 1, 101},    {15, 100, 15, 15, 1, 115}, {16, 100, 16, 16, 2, 116},
      {30, 100, 30, 30, 2, 130}, {31, 200, 1, 1, 3, 201},   {60, 200, 30, 30, 4, 230},
      {61, 300, 1, 1, 5, 301},   {90, 300, 30, 30, 6, 330}, {0, 100, 0, 30, 1, 130},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(Utils::GetThemeOfLevelNo(c.level), c.theme);
    EXPECT_EQ(Utils::GetLevelNumberOfTHEMe(c.level), c.inTheme);
    EXPECT_EQ(Utils::GetZoneLevelNoOFTotalLevel(c.level), c.zoneLevel);
    EXPECT_EQ(Utils::GetZoneNoOFLevel(c.level), c.zone);
    EXPECT_EQ(Utils::GetLevelKeyNumber(c.level), c.key);
  }
}

TEST(Utils, ZonesOfBoardsAndFirstLevels) {
  // Two boards a theme: board 2 of theme 300 is zone 2 * 2 + 2 = 6.
  EXPECT_EQ(Utils::GetZoneNoofCurrentThemeatBoard(1, 100), 1);
  EXPECT_EQ(Utils::GetZoneNoofCurrentThemeatBoard(2, 100), 2);
  EXPECT_EQ(Utils::GetZoneNoofCurrentThemeatBoard(1, 200), 3);
  EXPECT_EQ(Utils::GetZoneNoofCurrentThemeatBoard(2, 300), 6);
  // Fifteen levels a zone.
  const struct {
    int zone, first, last;
  } zones[] = {{1, 1, 15}, {2, 16, 30}, {3, 31, 45}, {4, 46, 60}, {5, 61, 75}, {6, 76, 90}};
  for (const auto& z : zones) {
    SCOPED_TRACE(z.zone);
    EXPECT_EQ(Utils::GetFirstLevelNoOFZone(z.zone), z.first);
    EXPECT_EQ(Utils::GetZoneNoOFLevel(z.first), z.zone);
    EXPECT_EQ(Utils::GetZoneNoOFLevel(z.last), z.zone);
  }
}

TEST(Utils, AbsAndTicks) {
  EXPECT_EQ(Utils::abs(-5), 5);
  EXPECT_EQ(Utils::abs(7), 7);
  EXPECT_EQ(Utils::abs(0), 0);
  EXPECT_EQ(Utils::abs(INT32_MIN), INT32_MIN);  // wraps, never traps
  // Milliseconds of the wall clock, kept to 32 bits: differences are taken modulo 2^32, so
  // they stay right across the wrap.
  timeval now{};
  gettimeofday(&now, nullptr);
  const uint32_t clock = static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                               static_cast<uint64_t>(now.tv_usec) / 1000u);
  const uint32_t a = static_cast<uint32_t>(Utils::GetTimeTicks());
  // The clock must be read before the ticks; the other way round, the unsigned difference could
  // wrap to a huge number.
  EXPECT_LT(a - clock, 1000u) << "ticks are not the wall clock's milliseconds";
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const uint32_t b = static_cast<uint32_t>(Utils::GetTimeTicks());
  EXPECT_GE(b - a, 30u);
  EXPECT_LT(b - a, 5000u);
}

TEST(Utils, PointInRectExcludesLeftAndBottomEdges) {
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {
      {0, 5, false},  {10, 5, true},  {5, 0, false},  {5, 10, true}, {5, 5, true},
      {-1, 5, false}, {11, 5, false}, {10, 10, true}, {0, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::IsPointInRect(c.x, c.y, 0, 0, 10, 10), c.inside) << c.x << "," << c.y;
  }
}

TEST(Utils, RectOfASpriteIgnoresScaleRotationAndAnchor) {
  eng::Sprite* s = eng::Sprite::create();
  s->setTextureRect({0, 0, 40, 20});
  s->setPosition(100, 50);
  s->setScale(3.f);
  s->setRotation(45.f);
  s->setAnchorPoint({0, 0});
  // The untransformed 40 x 20 is centred on the position: 100 - 20 = 80 and 50 - 10 = 40.
  EXPECT_EQ(Utils::GetRect(s), eng::Rect(80, 40, 40, 20));
  EXPECT_EQ(Utils::GetRect(nullptr), eng::Rect());
  // The point-and-rectangle form keeps the float form's edges.
  const eng::Rect r = Utils::GetRect(s);
  EXPECT_FALSE(Utils::IsPointInRect(eng::Vec2{80, 50}, r));
  EXPECT_TRUE(Utils::IsPointInRect(eng::Vec2{120, 60}, r));
  EXPECT_TRUE(Utils::IsPointInRect(eng::Vec2{100, 50}, r));
  EXPECT_FALSE(Utils::IsPointInRect(eng::Vec2{100, 40}, r));
}

TEST(Utils, Split) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a,,b", {"a", "", "b"}}, {"a,b,", {"a", "b"}}, {"", {}},           {",", {""}},
      {"abc", {"abc"}},         {",a", {"", "a"}},    {"a,,", {"a", ""}},
  };
  for (const auto& c : cases) {
    // The entry already present shows that Split appends and does not clear. An empty piece at the
    // very end is dropped, so "a,b," gives two pieces and "," gives one.
    std::vector<std::string> out{"kept"};
    Utils::Split(c.text, ',', out);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(out, expected) << '"' << c.text << '"';
  }
}

}  // namespace
