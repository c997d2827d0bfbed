#pragma once

// Decoding of the level file ("ZVLevel") from memory, without files, textures or
// GL, so that tests and the fuzz target exercise exactly what LevelReader uses.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ZVMemoryStream;

// One clip table entry: which picture and outline an element draws.
struct ClipFile {
  int16_t clipNumber = 0;
  int16_t folderNumber = 0;
};

// One stored solution cut, as written in the file (level points).
struct HintCutRecord {
  int16_t cutNumber = 0;
  int16_t startX = 0;
  int16_t startY = 0;
  int16_t endX = 0;
  int16_t endY = 0;
};

// The level block as stored: the clip table, the element table kept as one list
// per field (file order) and the hint cuts. Scales are the stored values (× 100).
struct LevelFileData {
  int16_t clipCount = 0;
  int16_t elementCount = 0;
  std::vector<int16_t> clipIndex;
  std::vector<int16_t> x;
  std::vector<int16_t> y;
  std::vector<int16_t> rotation;
  std::vector<int16_t> scaleX;
  std::vector<int16_t> scaleY;
  std::vector<int16_t> type;
  std::vector<int16_t> property;
  std::vector<int16_t> colour;
  std::vector<HintCutRecord> hintCuts;
  std::vector<ClipFile> clips;
};

// Decodes one whole level file. A file that is empty, cut short, holds a negative
// count or a count running past its end, refers to a clip outside its clip table, or
// carries anything after its one block is refused: false, with `reason` set to a short
// description and `level` left empty. Nothing is allocated before its count has been
// checked against the bytes left.
bool DecodeLevelFile(ZVMemoryStream& stream, LevelFileData& level, std::string& reason);

// The same over a caller's buffer (copied; the caller keeps its own).
bool DecodeLevelFile(const unsigned char* data, size_t size, LevelFileData& level, std::string& reason);

// File names under the resolved level root folder.
std::string LevelFilePath(const std::string& root, int level);
std::string ClipPicturePath(const std::string& root, int folder, int clip);
std::string ClipOutlinePath(const std::string& root, int folder, int clip);
