/*
 * Checks that an atomic write either puts the complete new contents in place or leaves the target
 * as it was and reports an error. Each test has its own folder under the system's temporary
 * directory. Failures are real ones: a lowered file size limit stops the write itself, and a
 * directory standing at the target stops the replacement. Listing the folder tree afterwards shows
 * up any temporary file left over.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/AtomicFile.h"
#include "formats/LevelFile.h"

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pf_atomic_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, since the folder name is the same each
    // time.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Everything in the folder tree, to see that no temporary file is left behind.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    // Folders are listed too, and the order among siblings is unspecified. The name lists compared
    // below have one entry per folder level, so their order is fixed.
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    return names;
  }

  fs::path dir_;
};

// Lowers the file size limit so that writes past it fail (as on a full disk).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // SIGXFSZ ends the process by default. With it ignored, a write past the limit fails with an
    // error the code under test can handle.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    // Only the soft limit is lowered; the hard one stays, so the destructor can raise it again
    // without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back up before the signal handler is restored.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(AtomicFileTest, WritesTheWholeFileAndCreatesItsFolders) {
  const fs::path target = dir_ / "a" / "b" / "ZVLevel";
  std::string error;
  // The length is given because the text starts with a zero byte, at which a plain C string would
  // end.
  ASSERT_TRUE(pf::formats::WriteFileAtomically(target.string(), std::string("\0\1level", 7), &error))
      << error;
  EXPECT_EQ(Read(target), std::string("\0\1level", 7));
  ASSERT_TRUE(pf::formats::WriteFileAtomically(target.string(), std::string("ab"), &error)) << error;
  EXPECT_EQ(Read(target), "ab") << "a shorter file keeps nothing of the longer one";
  EXPECT_EQ(Files(), (std::vector<std::string>{"a", "b", "ZVLevel"}));
}

TEST_F(AtomicFileTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
  const fs::path target = dir_ / "ZVClip0";
  std::string error;
  ASSERT_TRUE(pf::formats::WriteFileAtomically(target.string(), std::string("old outline"), &error)) << error;
  {
    // The limit holds for the whole process, so the scope ends as soon as the write has been
    // tried.
    FileSizeLimit limit(4096);
    EXPECT_FALSE(pf::formats::WriteFileAtomically(target.string(), std::string(100000, 'x'), &error));
  }
  EXPECT_NE(error.find(target.string()), std::string::npos) << error;
  EXPECT_EQ(Read(target), "old outline");
  EXPECT_EQ(Files(), (std::vector<std::string>{"ZVClip0"}));
}

TEST_F(AtomicFileTest, FailedWriteOfANewFileLeavesNothing) {
  const fs::path target = dir_ / "Level3" / "ZVLevel";
  pf::formats::LevelSource level;
  level.hintCuts.resize(2000);  // 20 kB
  std::string error;
  {
    FileSizeLimit limit(4096);
    EXPECT_FALSE(pf::formats::WriteLevelFile(target.string(), level, &error));
  }
  EXPECT_FALSE(fs::exists(target)) << "no truncated level file that a build would take for up to date";
  // The folder created for the target stays behind after the failure; only files must not.
  EXPECT_EQ(Files(), (std::vector<std::string>{"Level3"}));
}

TEST_F(AtomicFileTest, TargetThatCannotBeReplacedIsReported) {
  const fs::path target = dir_ / "taken";
  // A plain file cannot be renamed over a directory, so the write gets as far as its last step and
  // fails there.
  fs::create_directories(target / "inside");
  std::string error;
  EXPECT_FALSE(pf::formats::WriteFileAtomically(target.string(), std::string("bytes"), &error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(Files().size(), 2u) << "the temporary file is removed";
}

}  // namespace
