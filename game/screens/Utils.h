#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng {
class Sprite;
}

// Level numbering and small helpers shared by every screen. Levels are 1..90;
// a theme (100, 200, 300) holds 30 levels, a zone 15. Per-level settings keys
// use the level key number, theme code + level within the theme (101..330).
class Utils {
 public:
  Utils() = delete;

  static int GetThemeOfLevelNo(int level);
  static int GetLevelNumberOfTHEMe(int level);
  static int GetZoneLevelNoOFTotalLevel(int level);
  static int GetZoneNoOFLevel(int level);
  static int GetZoneNoofCurrentThemeatBoard(int board, int themeCode);
  static int GetFirstLevelNoOFZone(int zone);
  static int GetLevelKeyNumber(int level);

  static int32_t abs(int32_t value);
  // Wall-clock milliseconds as a wrapping 32-bit value.
  static int32_t GetTimeTicks();

  // Left and bottom edges are outside, right and top edges inside.
  static bool IsPointInRect(float x, float y, float minX, float minY, float maxX, float maxY);
  static bool IsPointInRect(const eng::Vec2& point, const eng::Rect& rect);

  // Origin = position minus half the content size, size = content size; scale, rotation and
  // anchor are not applied. A null sprite gives the empty rectangle at (0, 0).
  static eng::Rect GetRect(eng::Sprite* sprite);

  // Appends the pieces between delimiters: "a,,b" gives a, "", b; "a,b," gives a, b.
  static void Split(const std::string& text, char delimiter, std::vector<std::string>& out);
};
