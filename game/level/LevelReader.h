#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/LevelFile.h"
#include "level/FakeCuts.h"

class ZVSprite;

// Reads a level file (pf::formats::LevelFilePath: "<root>/Level<n>/ZVLevel") into one element sprite per
// element, in file order, and the level's stored hint cuts.
//
// The reader owns the element sprites (they only carry the decoded attributes and are
// never put on the stage). The hint cuts are values: every caller gets its own copy.
class LevelReader {
 public:
  // Null when the file is missing or refused (one log line names the file and why).
  static std::unique_ptr<LevelReader> create(const std::string& folderName, int levelNumber);

  LevelReader() = default;
  ~LevelReader();
  LevelReader(const LevelReader&) = delete;
  LevelReader& operator=(const LevelReader&) = delete;

  // `folderName` is the level root below the data root ("Test_Levels"). False, with a
  // log line, when the file cannot be read or is damaged; the reader is then empty.
  bool initWithFile(const std::string& folderName, int levelNumber);

  std::vector<ZVSprite*> GetAllElementsoftheLevel() const { return elementSprites; }
  std::vector<FakeCuts> GetAllFakeCutsoftheLevel() const { return fakeCuts; }

  // The decoded tables and the clip file names, one per clip table entry.
  const pf::formats::LevelSource& getLevelData() const { return level; }
  const std::vector<std::string>& getPicturePaths() const { return picturePaths; }
  const std::vector<std::string>& getOutlinePaths() const { return outlinePaths; }

  // Empty when every element that makes a body has its picture and an outline of three or more
  // vertices; otherwise what the first one lacks. Such a level cannot be played as designed (a
  // missing target would make it a free win), so the game refuses it.
  const std::string& getMissingPiece() const { return missingPiece; }

  // More elements than this and the level is refused: 1,000 overlapping boxes ran at 65 ms a frame
  // (3,000 hung). 100 of them cost ~15 ms a frame more than level 1 on the desktop with software
  // GL, about one 60 Hz frame; the levels use 13 at most.
  static constexpr size_t kMaxElements = 100;

 private:
  void clear();

  pf::formats::LevelSource level;  // the clip table, the element table and the hint cuts as stored
  std::vector<FakeCuts> fakeCuts;
  std::vector<ZVSprite*> elementSprites;
  std::vector<std::string> picturePaths;
  std::vector<std::string> outlinePaths;
  std::string missingPiece;
};
