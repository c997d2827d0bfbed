#pragma once

// Writer and readable text form of the level file ("ZVLevel"): one block of a clip
// table, an element table and the stored hint cuts, all big-endian signed 16-bit.

#include <cstdint>
#include <string>
#include <vector>

namespace pf::formats {

struct LevelClipEntry {
  int16_t folder = 0;
  int16_t clip = 0;
};

struct LevelElementEntry {
  int16_t clipIndex = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t rotation = 0;  // degrees, clockwise
  int16_t scaleX = 100;  // scale × 100
  int16_t scaleY = 100;
  int16_t type = 0;
  int16_t property = 0;
  int16_t colour = 0;
};

struct LevelHintCutEntry {
  int16_t cutNumber = 0;
  int16_t startX = 0;
  int16_t startY = 0;
  int16_t endX = 0;
  int16_t endY = 0;
};

struct LevelSource {
  std::vector<LevelClipEntry> clips;
  std::vector<LevelElementEntry> elements;
  std::vector<LevelHintCutEntry> hintCuts;
};

// The file bytes. False (with `error` set) when a table holds more than 32767 entries,
// which the 16-bit counts cannot express.
bool EncodeLevel(const LevelSource& level, std::vector<uint8_t>& bytes, std::string& error);
bool WriteLevelFile(const std::string& path, const LevelSource& level, std::string* error = nullptr);

// Text form, one record per line; '#' starts a comment:
//   clip <folder> <clip>
//   element <clip index> <x> <y> <rotation> <scale x %> <scale y %> <type> <property> <colour>
//   hint <cut number> <start x> <start y> <end x> <end y>
// Records keep their order within each table. Parse errors name the line.
bool ParseLevelText(const std::string& text, LevelSource& level, std::string& error);
std::string FormatLevelText(const LevelSource& level);

}  // namespace pf::formats
