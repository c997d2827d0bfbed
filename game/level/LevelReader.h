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
// never put on the stage). The hint cut records pass to whoever takes the list from
// GetAllFakeCutsoftheLevel(): that caller deletes them; a reader whose cuts were never
// taken deletes them itself.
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
  // Hands the hint cuts over: from this call on the caller deletes them.
  std::vector<FakeCuts*> GetAllFakeCutsoftheLevel() const {
    fakeCutsHandedOut = true;
    return fakeCuts;
  }

  // The decoded tables and the clip file names, one per clip table entry.
  const pf::formats::LevelSource& getLevelData() const { return level; }
  const std::vector<std::string>& getPicturePaths() const { return picturePaths; }
  const std::vector<std::string>& getOutlinePaths() const { return outlinePaths; }

 private:
  void clear();

  pf::formats::LevelSource level;  // the clip table, the element table and the hint cuts as stored
  std::vector<FakeCuts*> fakeCuts;
  mutable bool fakeCutsHandedOut = false;
  std::vector<ZVSprite*> elementSprites;
  std::vector<std::string> picturePaths;
  std::vector<std::string> outlinePaths;
};
