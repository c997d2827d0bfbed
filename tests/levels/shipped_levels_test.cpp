// The levels and the zone background as the build packages them: every file the game
// reads is there and decodes, and the first zone teaches what the game expects it to.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "formats/AssetFile.h"
#include "formats/LevelFile.h"
#include "gameplay/LevelTable.h"

namespace {

namespace fs = std::filesystem;

constexpr int kZoneOneLevels = 15;
constexpr int kThemeOneLevels = 30;

fs::path DataDir() {
  const char* dir = std::getenv("PF_DATA_DIR");
  return dir ? fs::path(dir) : fs::path("build/data");
}

std::vector<unsigned char> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's header; 0 when it is not a PNG.
void PngSize(const fs::path& path, int& w, int& h) {
  const std::vector<unsigned char> b = ReadAll(path);
  w = h = 0;
  if (b.size() < 24 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return;
  w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
  h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
}

// The levels 1, 2, ... the build packaged.
int LevelsPresent() {
  int n = 0;
  while (fs::is_regular_file(pf::formats::LevelFilePath((DataDir() / "Test_Levels").string(), n + 1))) ++n;
  return n;
}

pf::formats::LevelSource Level(int n) {
  const std::vector<unsigned char> bytes =
      ReadAll(pf::formats::LevelFilePath((DataDir() / "Test_Levels").string(), n));
  pf::formats::LevelSource level;
  std::string reason;
  EXPECT_TRUE(pf::formats::DecodeLevelFile(bytes.data(), bytes.size(), level, reason))
      << "level " << n << ": " << reason;
  return level;
}

bool Has(const pf::formats::LevelSource& l, int type, int colour, int property) {
  for (size_t i = 0; i < l.elements.size(); ++i) {
    if ((type < 0 || l.elements[i].type == type) && (colour < 0 || l.elements[i].colour == colour) &&
        (property < 0 || l.elements[i].property == property)) {
      return true;
    }
  }
  return false;
}

TEST(ShippedLevels, EveryLevelDecodesWithItsClipsAndHintCuts) {
  const std::string root = (DataDir() / "Test_Levels").string();
  ASSERT_GE(LevelsPresent(), kZoneOneLevels);
  for (int n = 1; n <= LevelsPresent(); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const pf::formats::LevelSource l = Level(n);
    ASSERT_GT(l.elements.size(), 0u);
    EXPECT_TRUE(Has(l, 1, 1, -1)) << "a target box";
    EXPECT_GE(l.hintCuts.size(), 1u);
    EXPECT_LE(static_cast<int>(l.hintCuts.size()), pf::LevelTable::cutBudget(n))
        << "the hint fits the budget";
    for (const auto& c : l.clips) {
      const std::string picture = pf::formats::ClipPicturePath(root, c.folder, c.clip);
      const std::string outline = pf::formats::ClipOutlinePath(root, c.folder, c.clip);
      int w = 0, h = 0;
      PngSize(picture, w, h);
      EXPECT_GT(w, 0) << picture;
      const std::vector<unsigned char> o = ReadAll(outline);
      // The outline's first record starts with the picture's size.
      ASSERT_GE(o.size(), 8u) << outline;
      EXPECT_EQ((o[0] << 8) | o[1], w) << outline;
      EXPECT_EQ((o[2] << 8) | o[3], h) << outline;
    }
  }
}

TEST(ShippedLevels, TheFirstZoneTeachesInTheExpectedOrder) {
  // Level 1 is the tutorial's: its first element is the box the hand cuts.
  const pf::formats::LevelSource one = Level(1);
  ASSERT_GT(one.elements.size(), 0u);
  EXPECT_EQ(one.elements[0].type, 1);
  EXPECT_EQ(one.elements[0].colour, 1);

  // Neutral boxes arrive with level 6 and risky boxes with level 11, each with the
  // introduced obstacle that carries its caption.
  for (int n = 1; n <= kZoneOneLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const pf::formats::LevelSource l = Level(n);
    EXPECT_FALSE(n < 6 && Has(l, 1, 3, -1)) << "no neutral box before level 6";
    EXPECT_FALSE(n < 11 && Has(l, 1, 2, -1)) << "no risky box before level 11";
    EXPECT_EQ(Has(l, 0, -1, 8), n == 6 || n == 11) << "captions only where a box is introduced";
    // Uncuttable boxes come in level 16, the special platforms and bolts in later themes.
    EXPECT_FALSE(Has(l, 1, 4, -1));
    for (int special : {1, 2, 3, 4, 6}) EXPECT_FALSE(Has(l, -1, -1, special)) << "property " << special;
  }
  EXPECT_TRUE(Has(Level(6), 1, 3, -1));
  EXPECT_TRUE(Has(Level(11), 1, 2, -1));
  int withTrigger = 0;
  for (int n = 1; n <= kZoneOneLevels; ++n) withTrigger += Has(Level(n), 0, 5, -1) ? 1 : 0;
  EXPECT_GE(withTrigger, 2) << "bonus coins appear in the first zone";
}

TEST(ShippedLevels, TheSecondZoneIntroducesUncuttableBoxes) {
  if (LevelsPresent() < kThemeOneLevels) GTEST_SKIP() << "levels 16-30 are not packaged";
  // Level 16 brings the metal box with its caption; every level of the zone uses it, and
  // theme one has no special platforms, bolts or conveyors.
  const pf::formats::LevelSource intro = Level(16);
  EXPECT_TRUE(Has(intro, 1, 4, -1));
  EXPECT_TRUE(Has(intro, 0, -1, 8));
  for (int n = 16; n <= kThemeOneLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const pf::formats::LevelSource l = Level(n);
    EXPECT_TRUE(Has(l, 1, 4, 0)) << "an uncuttable box";
    EXPECT_EQ(Has(l, 0, -1, 8), n == 16) << "the caption only where the box is introduced";
    for (int special : {1, 2, 3, 4, 6}) EXPECT_FALSE(Has(l, -1, -1, special)) << "property " << special;
  }
  int withRisky = 0, withNeutral = 0, withTrigger = 0;
  for (int n = 16; n <= kThemeOneLevels; ++n) {
    withRisky += Has(Level(n), 1, 2, -1) ? 1 : 0;
    withNeutral += Has(Level(n), 1, 3, -1) ? 1 : 0;
    withTrigger += Has(Level(n), 0, 5, -1) ? 1 : 0;
  }
  EXPECT_GE(withRisky, 2) << "the zone combines the metal box with risky boxes";
  EXPECT_GE(withNeutral, 1) << "and with crates";
  EXPECT_GE(withTrigger, 1) << "and with a bonus coin";
}

TEST(ZoneBackground, ThreeFramesEachShowingItsThemesPicture) {
  const fs::path asset = DataDir() / "Menu_HD/Sprites/Background/BG_theme/ZVBG_theme";
  const std::vector<unsigned char> bytes = ReadAll(asset);
  ASSERT_FALSE(bytes.empty()) << asset;
  pf::formats::AssetFile file;
  std::string error;
  ASSERT_TRUE(pf::formats::DecodeAssetBytes(bytes.data(), bytes.size(), file, error)) << error;
  ASSERT_EQ(file.frames.size(), 3u);
  std::set<std::string> pictures;
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const pf::formats::FrameRecord& f = file.frames[i];
    EXPECT_EQ(f.width, 640);
    EXPECT_EQ(f.height, 960);
    ASSERT_EQ(f.modules.size(), 1u);
    EXPECT_EQ(f.modules[0].kind, pf::formats::kModuleClip);
    ASSERT_EQ(f.clips.size(), 1u);
    const std::string picture = pf::formats::ClipImagePath("Menu_HD", f.clips[0]);
    int w = 0, h = 0;
    PngSize(DataDir() / picture, w, h);
    EXPECT_EQ(w, 640) << picture;
    EXPECT_EQ(h, 960) << picture;
    EXPECT_TRUE(fs::is_regular_file(DataDir() / pf::formats::ClipMeshPath("Menu_HD", f.clips[0])));
    pictures.insert(picture);
  }
  EXPECT_EQ(pictures.size(), 3u) << "one picture per theme";
}

}  // namespace
