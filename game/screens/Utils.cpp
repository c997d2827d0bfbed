/*
 * Converts between a level's number, theme, zone and settings key by integer arithmetic, and adds
 * small time, rectangle and text helpers. The functions keep no state; level and zone numbers
 * count from 1, hence the shifts by one around the divisions.
 */
#include "screens/Utils.h"

#include <sys/time.h>

#include <sstream>

#include "engine/scene/Sprite.h"

// Level 30 gives 29 / 30 = 0 and theme 100; level 31 gives theme 200.
int Utils::GetThemeOfLevelNo(int level) {
  return ((level - 1) / 30) * 100 + 100;
}

int Utils::GetLevelNumberOfTHEMe(int level) {
  return ((level - 1) % 30) + 1;
}

// Multiples of 30 leave no remainder and mean the theme's last level: 60 gives 30, not 0.
int Utils::GetZoneLevelNoOFTotalLevel(int level) {
  const int rest = level % 30;
  return rest == 0 ? 30 : rest;
}

int Utils::GetZoneNoOFLevel(int level) {
  return ((level - 1) / 15) + 1;
}

// Each theme has two zones, so board 1 of theme 200 is 1 + 4 - 2 = zone 3.
int Utils::GetZoneNoofCurrentThemeatBoard(int board, int themeCode) {
  return board + (themeCode / 100) * 2 - 2;
}

int Utils::GetFirstLevelNoOFZone(int zone) {
  return zone * 15 - 14;
}

// Level 35 gives 200 + 5 = 205.
int Utils::GetLevelKeyNumber(int level) {
  return GetThemeOfLevelNo(level) + GetZoneLevelNoOFTotalLevel(level);
}

int32_t Utils::abs(int32_t value) {
  // INT32_MIN has no positive counterpart; wrap like the two's-complement negate.
  return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

int32_t Utils::GetTimeTicks() {
  timeval now{};
  gettimeofday(&now, nullptr);
  // Widened to 64 bits before multiplying; the narrowing below then keeps the low 32 bits.
  const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_usec) / 1000u;
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

bool Utils::IsPointInRect(float x, float y, float minX, float minY, float maxX, float maxY) {
  return minX < x && x <= maxX && minY < y && y <= maxY;
}

bool Utils::IsPointInRect(const eng::Vec2& point, const eng::Rect& rect) {
  return IsPointInRect(point.x, point.y, rect.getMinX(), rect.getMinY(), rect.getMaxX(), rect.getMaxY());
}

eng::Rect Utils::GetRect(eng::Sprite* sprite) {
  if (!sprite) return {};
  const eng::Vec2& p = sprite->getPosition();
  const eng::Size& s = sprite->getContentSize();
  return {p.x - s.width / 2.f, p.y - s.height / 2.f, s.width, s.height};
}

void Utils::Split(const std::string& text, char delimiter, std::vector<std::string>& out) {
  std::istringstream in(text);
  std::string piece;
  while (std::getline(in, piece, delimiter)) out.push_back(piece);
}
