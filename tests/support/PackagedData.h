#pragma once

// The packaged data folder (PF_DATA_DIR, set by ctest) and a way to give a fixture's own data
// folder the game's menus, fonts and art beside its hand-built levels: the game layer loads its
// HUD and screens from there, and a folder without them is a damaged install that logs errors.

#include <cstdlib>
#include <filesystem>

namespace pf::test {

inline std::filesystem::path packagedData() {
  const char* dir = std::getenv("PF_DATA_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path();
}

// Links every entry of the packaged data folder but its levels into `root`. False when there is
// no packaged data folder to link.
inline bool linkPackagedAssets(const std::filesystem::path& root) {
  const std::filesystem::path packaged = packagedData();
  std::error_code ec;
  if (packaged.empty() || !std::filesystem::is_directory(packaged, ec)) return false;
  for (const auto& entry : std::filesystem::directory_iterator(packaged, ec)) {
    if (entry.path().filename() == "Test_Levels") continue;
    const std::filesystem::path link = root / entry.path().filename();
    if (std::filesystem::exists(std::filesystem::symlink_status(link, ec))) continue;
    std::filesystem::create_directory_symlink(entry.path(), link, ec);
    if (ec) return false;
  }
  return true;
}

}  // namespace pf::test
