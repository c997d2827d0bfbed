#pragma once

// The level file ("ZVLevel"): one block of a clip table, an element table and the stored
// hint cuts, all big-endian signed 16-bit. The records, the decoder the game uses, the
// encoder the tools use and the readable text form are defined here once, and both
// directions apply the same checks (`ValidateLevel`): a file the encoder writes is a file
// the decoder accepts.
//
// Block layout:
//   clip count K, then K × (folder, clip)
//   element count E, then E × (clip index, x, y, rotation, scale x, scale y, type,
//                              property, colour)
//   hint cut count H, then H × (cut number, start x, start y, end x, end y)

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/DataLayout.h"

namespace pf::formats {

class ZVMemoryStream;

// One clip table entry: which picture and outline an element draws (file order).
struct LevelClipEntry {
  int16_t folder = 0;
  int16_t clip = 0;
};

struct LevelElementEntry {
  int16_t clipIndex = 0;  // into the clip table
  int16_t x = 0;
  int16_t y = 0;
  int16_t rotation = 0;  // degrees, clockwise
  int16_t scaleX = 100;  // scale × 100
  int16_t scaleY = 100;
  int16_t type = 0;
  int16_t property = 0;
  int16_t colour = 0;
};

// One stored solution cut (level points).
struct LevelHintCutEntry {
  int16_t cutNumber = 0;
  int16_t startX = 0;
  int16_t startY = 0;
  int16_t endX = 0;
  int16_t endY = 0;
};

// The level block as stored, tables in file order.
struct LevelSource {
  std::vector<LevelClipEntry> clips;
  std::vector<LevelElementEntry> elements;
  std::vector<LevelHintCutEntry> hintCuts;
};

// What both directions require: no table longer than a 16-bit count can say, and every
// element's clip index inside the clip table. False with `reason` set otherwise.
bool ValidateLevel(const LevelSource& level, std::string& reason);

// Decodes one whole level file. A file that is empty, cut short, holds a negative count or
// a count running past its end, fails `ValidateLevel`, or carries anything after its one
// block is refused: false, with `reason` set to a short description and `level` left empty.
// Nothing is allocated before its count has been checked against the bytes left.
bool DecodeLevelFile(ZVMemoryStream& stream, LevelSource& level, std::string& reason);
// The same over a caller's buffer (copied; the caller keeps its own).
bool DecodeLevelFile(const unsigned char* data, size_t size, LevelSource& level, std::string& reason);

// The file bytes; false (with `error` set) for a level `ValidateLevel` refuses.
bool EncodeLevel(const LevelSource& level, std::vector<uint8_t>& bytes, std::string& error);
// Encodes and writes atomically; the error names the path.
bool WriteLevelFile(const std::string& path, const LevelSource& level, std::string* error = nullptr);

// Text form, one record per line; '#' starts a comment:
//   clip <folder> <clip>
//   element <clip index> <x> <y> <rotation> <scale x %> <scale y %> <type> <property> <colour>
//   hint <cut number> <start x> <start y> <end x> <end y>
// Records keep their order within each table. Parse errors name the line.
bool ParseLevelText(const std::string& text, LevelSource& level, std::string& error);
std::string FormatLevelText(const LevelSource& level);

}  // namespace pf::formats
