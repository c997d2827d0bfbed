/*
 * Builds level data paths by joining the root, numbered folder and file name: root "Test_Levels"
 * and level 7 give "Test_Levels/Level7/ZVLevel".
 */
#include "formats/DataLayout.h"

namespace pf::formats {

std::string LevelFilePath(const std::string& root, int level) {
  return root + "/Level" + std::to_string(level) + "/ZVLevel";
}

std::string ClipPicturePath(const std::string& root, int folder, int clip) {
  return root + "/ClipFolder" + std::to_string(folder) + "/Clip" + std::to_string(clip) + ".png";
}

std::string ClipOutlinePath(const std::string& root, int folder, int clip) {
  return root + "/ClipFolder" + std::to_string(folder) + "/ZVClip" + std::to_string(clip);
}

}  // namespace pf::formats
