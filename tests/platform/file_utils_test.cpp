#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Skips.h"
#include "tests/support/TempDir.h"

using eng::FileUtils;
using pf::test::LogCapture;
using pf::test::TempDir;

namespace {

// A data root "<tmp>/data" with a secret file beside it that must stay unreachable.
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot = fu()->getDataRoot();
    oldSearch = fu()->getSearchPaths();
    root = tmp / "data";
    pf::test::writeFile(root + "/a.txt", "top level");
    // The length is given because the first byte is zero. Line ends and 0x1a are included since a
    // text-mode read could alter them on some platforms.
    pf::test::writeFile(root + "/bin.dat", std::string("\x00\x01\r\n\x1a\xff", 6));
    pf::test::writeFile(root + "/empty.bin", "");
    pf::test::writeFile(root + "/Test_Levels/Level1/ZVLevel", "level one");
    pf::test::writeFile(root + "/Fonts/Font_Level/ZVFont", "glyphs");
    pf::test::writeFile(root + "/Menu_HD/Sprites/Hud/Hud/ZVHud", "hud");
    // The same name as the top-level file with other content, so a read shows which search path
    // won.
    pf::test::writeFile(root + "/Menu_HD/a.txt", "menu copy");
    pf::test::writeFile(tmp / "secret", "do not read");
    fu()->setDataRoot(root);
    // The empty entry stands for the root itself, so lookups start with no group folder.
    fu()->setSearchPaths({""});
  }
  void TearDown() override {
    fu()->setDataRoot(oldRoot);
    fu()->setSearchPaths(oldSearch);
  }
  static FileUtils* fu() { return FileUtils::getInstance(); }

  TempDir tmp;
  std::string root;
  std::string oldRoot;
  std::vector<std::string> oldSearch;
};

TEST_F(FileUtilsTest, FullPathLookupOfFilesAndFolders) {
  // Names are taken relative to the root with or without a leading slash, and one that already
  // starts with the root is not prefixed twice. Dots may be used as long as the result stays
  // inside: "Fonts/../a.txt" gives the top-level file. A trailing slash is dropped.
  struct Case {
    std::string name, expected;
  } cases[] = {
      {"a.txt", root + "/a.txt"},
      {"/a.txt", root + "/a.txt"},
      {"./a.txt", root + "/a.txt"},
      {"Fonts/../a.txt", root + "/a.txt"},
      {"Test_Levels", root + "/Test_Levels"},
      {"Test_Levels/Level1/ZVLevel", root + "/Test_Levels/Level1/ZVLevel"},
      {"Fonts/Font_Level", root + "/Fonts/Font_Level"},
      {"Fonts/Font_Level/", root + "/Fonts/Font_Level"},
      {root + "/a.txt", root + "/a.txt"},
      // Not found: handed back unchanged.
      {"missing.png", "missing.png"},
      {"/Sprites/Hud/Hud/ZVHud", "/Sprites/Hud/Hud/ZVHud"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fu()->fullPathForFilename(c.name), c.expected) << c.name;

  // A folder found by lookup reads its files by appending to it.
  std::string folder = fu()->fullPathForFilename("Fonts/Font_Level");
  EXPECT_EQ(fu()->getStringFromFile(folder + "/ZVFont"), "glyphs");
  // Group + unchanged name reads the grouped file.
  EXPECT_EQ(fu()->getStringFromFile("Menu_HD" + fu()->fullPathForFilename("/Sprites/Hud/Hud/ZVHud")), "hud");
}

TEST_F(FileUtilsTest, NothingEscapesTheDataRoot) {
  // What counts is where the name ends up: "Test_Levels/Level1/../../../secret" goes two folders
  // down and three up, one above the root. The folders a and b do not exist, and that name is
  // refused all the same.
  const std::string escapes[] = {"../secret",          "/../secret",
                                 "Fonts/../../secret", "Test_Levels/Level1/../../../secret",
                                 root + "/../secret",  root + "/Fonts/../../secret",
                                 "a/b/../../../secret"};
  for (const auto& name : escapes) {
    // Made anew for each name, so the count below covers a single lookup. It is read before the
    // further calls, which could log again.
    LogCapture logs;
    // A refused name gives an empty string, unlike a missing one, which comes back unchanged.
    EXPECT_EQ(fu()->fullPathForFilename(name), "") << name;
    EXPECT_EQ(logs.count("leaves the data root"), 1u) << name;
    // Starts at a value that is not 0, to prove that a failed read resets the size.
    unsigned long size = 99;
    EXPECT_EQ(fu()->getFileData(name, "rb", &size), nullptr) << name;
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(fu()->isFileExist(name)) << name;
  }
  // An absolute path outside the root counts as relative to the root: this is not the real file.
  ASSERT_TRUE(std::filesystem::exists("/etc/hostname") || std::filesystem::exists("/etc/passwd"));
  // "/etc/passwd" is looked for as etc/passwd below the root, where the fixture made no such file.
  // The last entry is a file that surely exists, as SetUp wrote it.
  const std::string outside[] = {"/etc/passwd", "/etc/hostname", tmp / "secret"};
  for (const std::string& name : outside) {
    unsigned long size = 99;
    EXPECT_EQ(fu()->getFileData(name, "rb", &size), nullptr) << name;
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(fu()->getStringFromFile(name), "");
  }
  // Search paths cannot leave it either.
  LogCapture logs;
  fu()->addSearchPath("../");
  // The refused path is not added, so the list still holds just the root entry.
  EXPECT_EQ(fu()->getSearchPaths(), std::vector<std::string>{""});
  EXPECT_EQ(logs.count("outside the data root"), 1u);
}

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
  fu()->addSearchPath("Menu_HD");
  // The root is tried first without success, then Menu_HD. The leading slash in the next lookup
  // makes no difference.
  EXPECT_EQ(fu()->fullPathForFilename("Sprites/Hud/Hud/ZVHud"), root + "/Menu_HD/Sprites/Hud/Hud/ZVHud");
  EXPECT_EQ(fu()->fullPathForFilename("/Sprites/Hud/Hud/ZVHud"), root + "/Menu_HD/Sprites/Hud/Hud/ZVHud");
  // Both folders hold a.txt, and the root wins because it comes first.
  EXPECT_EQ(fu()->getStringFromFile("a.txt"), "top level");
  fu()->addSearchPath("Menu_HD", true);  // moving an existing entry is not a duplicate add
  EXPECT_EQ(fu()->getSearchPaths().size(), 2u);
  // With the order turned round the Menu_HD copy wins, while a file missing there is still found
  // in the root.
  fu()->setSearchPaths({"Menu_HD", ""});
  EXPECT_EQ(fu()->getStringFromFile("a.txt"), "menu copy");
  EXPECT_EQ(fu()->getStringFromFile("Test_Levels/Level1/ZVLevel"), "level one");
}

TEST_F(FileUtilsTest, WholeFileReads) {
  LogCapture logs;  // the refused modes are logged
  unsigned long size = 0;
  unsigned char* data = fu()->getFileData("bin.dat", "rb", &size);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(size, 6u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), std::string("\x00\x01\r\n\x1a\xff", 6));
  std::free(data);  // the buffer comes from malloc

  // An empty file fails just like a missing one, so a caller cannot tell them apart by the result.
  // A folder is no file, and modes that could write are refused even though a.txt exists.
  struct Case {
    const char* name;
    const char* mode;
  } failures[] = {{"missing.bin", "rb"}, {"empty.bin", "rb"}, {"Test_Levels", "rb"},
                  {"a.txt", "wb"},       {"a.txt", "r+b"},    {"a.txt", ""}};
  for (const auto& c : failures) {
    // Set again for each case, since the previous failure left it at 0.
    size = 77;
    EXPECT_EQ(fu()->getFileData(c.name, c.mode, &size), nullptr) << c.name << " " << c.mode;
    EXPECT_EQ(size, 0u) << c.name;
  }
  EXPECT_EQ(fu()->getFileData("a.txt", nullptr, &size), nullptr);
  EXPECT_EQ(pf::test::readFile(root + "/a.txt"), "top level");  // a write mode touched nothing
  EXPECT_EQ(fu()->getStringFromFile("missing.bin"), "");
  // The size pointer may be null. The buffer still belongs to the caller and has to be freed.
  unsigned char* noSize = fu()->getFileData("a.txt", "rb", nullptr);
  EXPECT_NE(noSize, nullptr);
  std::free(noSize);
}

TEST_F(FileUtilsTest, AFileReadBeforeIsReadAgainAsItIsNowOrFoundMissing) {
  // The game reads the same files at every level start; what was found is kept, what is on
  // disk is what is read.
  EXPECT_EQ(fu()->getStringFromFile("a.txt"), "top level");
  pf::test::writeFile(root + "/a.txt", "changed");
  EXPECT_EQ(fu()->getStringFromFile("a.txt"), "changed");
  std::filesystem::remove(root + "/a.txt");
  {
    LogCapture logs;
    EXPECT_EQ(fu()->getStringFromFile("a.txt"), "");
    EXPECT_EQ(logs.count("no such file: a.txt"), 1u);
  }
  EXPECT_FALSE(fu()->isFileExist("a.txt"));
  // A file that was missing is found once it is there.
  {
    LogCapture logs;
    EXPECT_EQ(fu()->getStringFromFile("late.txt"), "");
    EXPECT_EQ(fu()->fullPathForFilename("late.txt"), "late.txt");
  }
  pf::test::writeFile(root + "/late.txt", "here now");
  EXPECT_EQ(fu()->fullPathForFilename("late.txt"), root + "/late.txt");
  EXPECT_EQ(fu()->getStringFromFile("late.txt"), "here now");
  // A new search folder or root is looked up afresh.
  fu()->setSearchPaths({"Menu_HD", ""});
  pf::test::writeFile(root + "/a.txt", "back");
  EXPECT_EQ(fu()->getStringFromFile("a.txt"), "menu copy");
  EXPECT_EQ(fu()->fullPathForFilename("a.txt"), root + "/Menu_HD/a.txt");
  fu()->setSearchPaths({""});
  EXPECT_EQ(fu()->fullPathForFilename("a.txt"), root + "/a.txt");
  EXPECT_EQ(fu()->getStringFromFile("a.txt"), "back");
}

TEST_F(FileUtilsTest, ExistenceChecks) {
  EXPECT_TRUE(fu()->isFileExist("a.txt"));
  // The two checks do not overlap: a folder is not a file and a file is not a folder.
  EXPECT_FALSE(fu()->isFileExist("Test_Levels"));
  EXPECT_TRUE(fu()->isDirectoryExist("Test_Levels"));
  EXPECT_TRUE(fu()->isDirectoryExist(root + "/Fonts/Font_Level"));
  EXPECT_FALSE(fu()->isDirectoryExist("a.txt"));
  EXPECT_FALSE(fu()->isFileExist("missing"));
}

TEST(FileUtilsRoot, DefaultsToEnvironmentThenExecutableFolder) {
  // The tests run with PF_DATA_DIR set to the packaged data folder.
  const char* env = std::getenv("PF_DATA_DIR");
  PF_REQUIRE(env != nullptr, "PF_DATA_DIR not set (ctest sets it to the built data folder)");
  // Compared as paths, with the environment's value normalised, so a setting such as "x/../data"
  // matches a root stored as "data".
  EXPECT_EQ(std::filesystem::path(FileUtils::getInstance()->getDataRoot()),
            std::filesystem::path(env).lexically_normal());
}

}  // namespace
