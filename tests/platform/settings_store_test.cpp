/*
 * Exercises the settings that UserDefault keeps in an SQLite file: defaults, durability, damaged
 * or unusable files, batches, locking and the choice of folder. The store is one instance for the
 * whole process; setStoreDirectory picks its folder and the file is opened at first use, so a test
 * can plant a file there beforehand. Calling setStoreDirectory again starts a new session on the
 * same folder, which separates stored values from remembered ones. Some tests fork a child or open
 * the file with SQLite directly, to see what exists outside the store's own connection.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/host/Application.h"
#include "engine/platform/UserDefault.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using eng::UserDefault;
using pf::test::LogCapture;
using pf::test::TempDir;

namespace {

// Gives each test a folder of its own. TearDown closes the shared store so that no connection into
// that folder is carried over to the next test.
class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override { UserDefault::setStoreDirectory(dir.path()); }
  void TearDown() override { UserDefault::getInstance()->close(); }
  UserDefault* store() { return UserDefault::getInstance(); }
  void reopen() { UserDefault::setStoreDirectory(dir.path()); }
  std::vector<std::string> setAside() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      std::string name = e.path().filename().string();
      // rfind with position 0 is a prefix test. The -wal and -shm companions are skipped, so one
      // damaged database counts once even if its side files were moved with it.
      if (name.rfind("settings.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        out.push_back(e.path().string());
      }
    }
    return out;
  }
  TempDir dir;
};

TEST_F(SettingsStore, NeverWrittenKeysReadDefaults) {
  EXPECT_FALSE(store()->getBoolForKey("ISFirstLaunch"));
  EXPECT_EQ(store()->getIntegerForKey("TotalCoinsEarned"), 0);
  EXPECT_EQ(store()->getStringForKey("XML_Version"), "");
  EXPECT_TRUE(store()->getBoolForKey("music", true));
  EXPECT_EQ(store()->getIntegerForKey("HintCount", 7), 7);
  EXPECT_EQ(store()->getStringForKey("XML_Version", "x"), "x");
  // A written key wins over the default, including a written false / 0.
  store()->setBoolForKey("music", false);
  store()->setIntegerForKey("HintCount", 0);
  EXPECT_FALSE(store()->getBoolForKey("music", true));
  EXPECT_EQ(store()->getIntegerForKey("HintCount", 7), 0);
  EXPECT_EQ(fs::path(UserDefault::getStoreFilePath()), fs::path(dir / "settings.sqlite"));
}

TEST_F(SettingsStore, ValuesRoundTripAndSurviveReopening) {
  const int ints[] = {INT_MIN, -1, 0, 1, 1000, INT_MAX};
  // The strings cover SQL quoting, an empty value, multi-byte UTF-8 and a zero byte. The last one
  // needs its length of 10 (3 + 1 + 6), or it would be cut to "nul".
  const std::string strings[] = {"", "1.0", "it's \"quoted\"; DROP TABLE settings; --",
                                 "zone \xC3\xA9\xF0\x9F\x8E\x89", std::string("nul\0inside", 10)};
  for (int i = 0; i < 6; ++i) store()->setIntegerForKey(("Stars" + std::to_string(i)).c_str(), ints[i]);
  for (int i = 0; i < 5; ++i) store()->setStringForKey(("Text" + std::to_string(i)).c_str(), strings[i]);
  store()->setBoolForKey("3IsAlwaysOpen", true);
  store()->setBoolForKey("UnlockZone2", false);
  store()->setIntegerForKey("HintCount", 1);
  store()->setIntegerForKey("HintCount", 6);  // overwrite

  // The first pass reads in the session that wrote the values; the reopen at its end makes the
  // second pass read them back from the file.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "same session" : "after reopening");
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(store()->getIntegerForKey(("Stars" + std::to_string(i)).c_str()), ints[i]);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(store()->getStringForKey(("Text" + std::to_string(i)).c_str()), strings[i]);
    EXPECT_TRUE(store()->getBoolForKey("3IsAlwaysOpen"));
    EXPECT_FALSE(store()->getBoolForKey("UnlockZone2", true));
    EXPECT_EQ(store()->getIntegerForKey("HintCount"), 6);
    reopen();
  }
}

TEST_F(SettingsStore, IntegersBeyond32BitsKeepTheirValueAndNeverWrapTheirSign) {
  struct Case {
    long long stored;
    int as32;  // what a 32-bit read gives: the nearest end of its range, never a flipped sign
  };
  // Plain truncation would fail here: 3000000000 would become -1294967296, and 4294967296 + 5
  // would become 5. Both must read as INT_MAX. The last two cases are the exact ends of the 32-bit
  // range and fit unchanged.
  const Case cases[] = {
      {2147483648LL, INT_MAX}, {3000000000LL, INT_MAX}, {-3000000000LL, INT_MIN}, {4294967296LL + 5, INT_MAX},
      {LLONG_MAX, INT_MAX},    {2147483647LL, INT_MAX}, {-2147483648LL, INT_MIN},
  };
  for (const Case& c : cases)
    store()->setInteger64ForKey(("Big" + std::to_string(c.stored)).c_str(), c.stored);
  reopen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const std::string key = "Big" + std::to_string(c.stored);
    EXPECT_EQ(store()->getInteger64ForKey(key.c_str()), c.stored);
    EXPECT_EQ(store()->getIntegerForKey(key.c_str()), c.as32);
  }
  EXPECT_EQ(store()->getInteger64ForKey("NeverWritten", -7), -7);
}

TEST_F(SettingsStore, WriteSurvivesSigkillRightAfterIt) {
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // An SQLite connection must not be used across a fork, so the child selects the folder itself
    // before its first write.
    UserDefault::setStoreDirectory(dir.path());
    for (int i = 0; i <= 90; ++i)
      UserDefault::getInstance()->setBoolForKey(("IsUnlockedLevels" + std::to_string(i)).c_str(), true);
    UserDefault::getInstance()->setIntegerForKey("TotalCoinsEarned", 1234);
    UserDefault::getInstance()->setStringForKey("XML_Version", "2");
    // SIGKILL cannot be caught, so values the parent finds later must have left the process during
    // the set calls themselves.
    raise(SIGKILL);  // no flush, no close, no destructors
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Had the child reached _exit instead, this would fail, so the test cannot pass by way of an
  // orderly exit.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  reopen();
  EXPECT_EQ(store()->getIntegerForKey("TotalCoinsEarned"), 1234);
  EXPECT_EQ(store()->getStringForKey("XML_Version"), "2");
  EXPECT_TRUE(store()->getBoolForKey("IsUnlockedLevels0"));
  EXPECT_TRUE(store()->getBoolForKey("IsUnlockedLevels90"));
}

// One kind of unreadable store file. The name becomes part of the test's name, so it may hold just
// letters, digits and underscores.
struct Damage {
  const char* name;
  std::string bytes;
};

// Joins the folder handling of SettingsStore with a Damage parameter, so the same test body runs
// for each kind of damage.
class DamagedStore : public SettingsStore, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStore, IsMovedAsideAndDefaultsAreRead) {
  const std::string garbage = GetParam().bytes;
  // SetUp has named the folder but the store is not open yet. The first read below finds this
  // file, and its message lands in the LogCapture.
  pf::test::writeFile(dir / "settings.sqlite", garbage);
  LogCapture logs;

  EXPECT_EQ(store()->getIntegerForKey("TotalCoinsEarned"), 0);
  EXPECT_FALSE(store()->getBoolForKey("ISFirstLaunch"));
  EXPECT_EQ(logs.count("damaged"), 1u);

  // The damaged file is kept, byte for byte, beside the new store.
  auto aside = setAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(pf::test::readFile(aside[0]), garbage);

  // The fresh store works and lasts.
  store()->setIntegerForKey("TotalCoinsEarned", 1000);
  reopen();
  EXPECT_EQ(store()->getIntegerForKey("TotalCoinsEarned"), 1000);
  // Still one file: the second opening accepted the fresh store instead of setting it aside too.
  EXPECT_EQ(setAside().size(), 1u);
}

// Builds 4120 bytes that begin like a real database, so looking at the opening signature alone
// does not reveal the damage. The explicit length of 16 keeps the zero byte that ends the
// signature.
std::string sqliteHeaderThenGarbage() {
  std::string s("SQLite format 3\0", 16);
  s += std::string("\x10\x00\x01\x01\x00\x40\x20\x20", 8);
  // 131 is odd, so the low byte runs through all 256 values before repeating: 7, 138, 13 and so
  // on. The content is the same on each run.
  for (int i = 0; i < 4096; ++i) s += static_cast<char>((i * 131 + 7) & 0xff);
  return s;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore,
                         ::testing::Values(Damage{"text", "this is not a database\n"},
                                           Damage{"random_bytes", std::string(3000, '\xA5')},
                                           Damage{"sqlite_header_then_garbage", sqliteHeaderThenGarbage()}),
                         [](const auto& info) { return std::string(info.param.name); });

// The file is a sound SQLite database, but its settings table lacks the columns the store uses.
// The store must notice this from the table's shape, set the file aside and still accept the
// write.
TEST_F(SettingsStore, ForeignSqliteTableIsTreatedAsDamage) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "settings.sqlite").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings(other INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  LogCapture logs;
  store()->setBoolForKey("sound", true);
  EXPECT_TRUE(store()->getBoolForKey("sound"));
  EXPECT_EQ(setAside().size(), 1u);
}

// SQLite takes a file of zero length as an empty database, so there is nothing to rescue and
// nothing to report.
TEST_F(SettingsStore, EmptyFileIsANewStoreNotDamage) {
  pf::test::writeFile(dir / "settings.sqlite", "");
  LogCapture logs;
  store()->setIntegerForKey("HintCount", 3);
  EXPECT_EQ(store()->getIntegerForKey("HintCount"), 3);
  EXPECT_EQ(logs.count("damaged"), 0u);
  EXPECT_TRUE(setAside().empty());
}

TEST_F(SettingsStore, FlushFoldsEverythingIntoTheMainFile) {
  store()->setIntegerForKey("PowerCutCount", 6);
  store()->setIntegerForKey("ExtraSliceCount", 5);
  store()->flush();
  // The main file alone, without its write-ahead log, must hold the values now.
  fs::copy_file(dir / "settings.sqlite", dir / "copy.sqlite");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "copy.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'PowerCutCount'", -1, &st, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 6);
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(store()->getIntegerForKey("ExtraSliceCount"), 5);
}

// A store the player may read but not write (a write-protected file in a write-protected folder):
// progress shows, one line says it will not be saved, and the session plays on in memory.
TEST_F(SettingsStore, ReadableButNotWritableStoreStillShowsProgress) {
  store()->setIntegerForKey("TotalCoinsEarned", 2300);
  store()->setBoolForKey("IsUnlockedLevels7", true);
  store()->setIntegerForKey("Stars107", 3);
  store()->close();  // a clean close folds the write-ahead log into the file
  const std::string before = pf::test::readFile(dir / "settings.sqlite");
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  // A folder needs its execute bits for the files in it to be reached. Without write permission,
  // SQLite cannot create its side files there either.
  const auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  fs::permissions(dir / "settings.sqlite", readOnly);
  fs::permissions(dir.path(), readOnly | exec);

  // Root ignores permission bits, so the check runs in a child that drops to an ordinary user.
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // The code 100 cannot be mistaken for a test result, as the bits below add up to 31 at most.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    // Failed expectations in a child would not reach the parent's test result, so each check sets
    // a bit in the exit code. An exit code of 5, for example, means the balance (1) and the
    // read-only flag (4) were wrong.
    int failed = 0;
    {
      LogCapture logs;
      UserDefault::setStoreDirectory(dir.path());
      if (store()->getIntegerForKey("TotalCoinsEarned") != 2300) failed |= 1;
      if (!store()->getBoolForKey("IsUnlockedLevels7") || store()->getIntegerForKey("Stars107") != 3)
        failed |= 2;
      if (!store()->isReadOnly()) failed |= 4;
      // Changes last for the run.
      {
        // The inner scope ends the batch before the values are read again, so the check covers
        // what remains after it was closed.
        UserDefault::Batch batch;
        store()->setIntegerForKey("TotalCoinsEarned", 2000);
        store()->setBoolForKey("IsUnlockedLevels8", true);
      }
      if (store()->getIntegerForKey("TotalCoinsEarned") != 2000 ||
          !store()->getBoolForKey("IsUnlockedLevels8"))
        failed |= 8;
      if (logs.count("progress will not be saved") != 1 || logs.errors().size() != 1) failed |= 16;
      store()->close();
    }
    // _exit skips destructors and the rest of the test run, which belong to the parent.
    _exit(failed);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Permissions come back before the exit code is judged, so a failed check does not leave a
  // write-protected folder behind.
  fs::permissions(dir.path(), fs::perms::owner_all);
  fs::permissions(dir / "settings.sqlite", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WIFEXITED(status));
  // Must come before the bit tests: 100 has the bit for 4 set and would be reported as a read-only
  // failure.
  ASSERT_NE(WEXITSTATUS(status), 100) << "could not drop to an ordinary user";
  EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the balance was not read";
  EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the unlocks and stars were not read";
  EXPECT_EQ(WEXITSTATUS(status) & 4, 0) << "the store does not say it is read-only";
  EXPECT_EQ(WEXITSTATUS(status) & 8, 0) << "changes did not last for the run";
  EXPECT_EQ(WEXITSTATUS(status) & 16, 0) << "expected exactly one log line that progress will not be saved";
  // Nothing was written to the file.
  EXPECT_EQ(pf::test::readFile(dir / "settings.sqlite"), before);
}

// The writes of one batch land together; nested batches join the outer one; a failed write undoes
// the whole batch.
TEST_F(SettingsStore, BatchLandsWholeOrNotAtAll) {
  {
    UserDefault::Batch batch;
    store()->setIntegerForKey("TotalCoinsEarned", 700);
    {
      UserDefault::Batch inner;
      store()->setBoolForKey("IsUnlockedLevels9", true);
    }
    EXPECT_EQ(store()->getIntegerForKey("TotalCoinsEarned"), 700);  // reads see the batch's writes
    // Not on disk before the outer batch ends.
    sqlite3* db = nullptr;
    // A second connection sees committed data alone. The table already exists, but the count stays
    // 0 although the batch has made two writes and its inner batch has ended.
    ASSERT_EQ(sqlite3_open_v2((dir / "settings.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  reopen();
  EXPECT_EQ(store()->getIntegerForKey("TotalCoinsEarned"), 700);
  EXPECT_TRUE(store()->getBoolForKey("IsUnlockedLevels9"));

  // A write that fails (here a null key, as a stand-in for a failing disk) undoes its batch.
  LogCapture logs;
  {
    UserDefault::Batch batch;
    store()->setIntegerForKey("TotalCoinsEarned", 400);
    store()->setBoolForKey(nullptr, true);
    // This write is valid by itself but follows the failed one in the same batch, so it has to
    // vanish as well.
    store()->setBoolForKey("IsUnlockedLevels10", true);
  }
  reopen();
  // 700 comes from the earlier batch, which was complete; the 400 written before the failure is
  // gone.
  EXPECT_EQ(store()->getIntegerForKey("TotalCoinsEarned"), 700);
  EXPECT_FALSE(store()->getBoolForKey("IsUnlockedLevels10"));
  EXPECT_EQ(logs.count("undone as a whole"), 1u);
}

TEST_F(SettingsStore, AFifoAtTheStorePathIsRefusedAndTheSessionPlaysOn) {
  // A FIFO has a name in the folder like a file, but opening one for reading blocks until a writer
  // appears. The store must therefore check the file type before it opens the path.
  ASSERT_EQ(::mkfifo((dir / "settings.sqlite").c_str(), 0600), 0);
  LogCapture logs;
  // Opening it used to wait for a writer for ever.
  store()->setIntegerForKey("HintCount", 3);
  EXPECT_EQ(store()->getIntegerForKey("HintCount"), 3);
  EXPECT_EQ(logs.count("settings.sqlite refused: it is not a regular file"), 1u);
  EXPECT_EQ(logs.count("will not be saved in this session"), 1u);
  EXPECT_TRUE(fs::is_fifo(dir / "settings.sqlite")) << "left as it is";
}

TEST_F(SettingsStore, OneProcessAtATimeClaimsTheStoreAndADeadOneLetsGo) {
  // The child reports its claim through ready, then blocks on hold. Nothing is written to hold,
  // and its write end stays open, so the child keeps the claim until it is killed.
  int ready[2], hold[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string why;
    const char ok = UserDefault::claimStore(&why) ? '1' : '0';
    (void)!::write(ready[1], &ok, 1);
    char c;
    (void)!::read(hold[0], &c, 1);  // holds the claim until killed
    ::_exit(0);
  }
  char ok = 0;
  // Waits for the child's answer, so the parent's claim below surely comes second.
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, '1');
  std::string why;
  EXPECT_FALSE(UserDefault::claimStore(&why));
  EXPECT_NE(why.find("another game (process " + std::to_string(child) + ")"), std::string::npos) << why;
  EXPECT_NE(why.find(dir.path().string()), std::string::npos) << why;
  // Killed, it leaves its lock file behind; the lock itself dies with it.
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The file's presence is therefore no sign that the store is taken; what counts is the lock,
  // which the next claim obtains.
  EXPECT_TRUE(fs::exists(dir / "settings.sqlite.lock"));
  EXPECT_TRUE(UserDefault::claimStore(&why)) << why;
  EXPECT_TRUE(UserDefault::claimStore(&why)) << "a second claim by the holder";
  for (int fd : {ready[0], ready[1], hold[0], hold[1]}) ::close(fd);
}

// The browser host copies the store to lasting storage when told a save landed: once per write,
// once per whole batch (nested ones included), never for a batch that was undone.
int g_saves = 0;
TEST_F(SettingsStore, SavedListenerHearsEverySaveThatLanded) {
  g_saves = 0;
  // The counter lives at namespace scope, so the lambda needs no capture.
  UserDefault::setSavedListener([] { ++g_saves; });
  store()->setIntegerForKey("TotalCoinsEarned", 100);
  EXPECT_EQ(g_saves, 1);
  {
    UserDefault::Batch batch;
    store()->setIntegerForKey("TotalCoinsEarned", 200);
    {
      UserDefault::Batch inner;
      store()->setBoolForKey("IsUnlockedLevels9", true);
    }
    EXPECT_EQ(g_saves, 1);  // nothing on disk yet
  }
  // The outer batch adds one call for its two writes, taking the count from 1 to 2; the inner
  // batch adds none.
  EXPECT_EQ(g_saves, 2);
  {
    LogCapture logs;
    {
      UserDefault::Batch batch;
      store()->setIntegerForKey("TotalCoinsEarned", 300);
      store()->setBoolForKey(nullptr, true);
    }
    EXPECT_EQ(logs.count("undone as a whole"), 1u);
  }
  EXPECT_EQ(g_saves, 2);
  // The listener is removed because the store outlives this test. The write that follows shows
  // that saving goes on without one.
  UserDefault::setSavedListener(nullptr);
  store()->setIntegerForKey("TotalCoinsEarned", 400);
  EXPECT_EQ(g_saves, 2);
}

TEST(SettingsStoreFallback, UnusableFolderKeepsTheSessionPlayable) {
  TempDir dir;
  pf::test::writeFile(dir / "file", "x");
  // The path runs through a regular file, so the folder cannot be created, whatever rights the
  // user has.
  UserDefault::setStoreDirectory(dir / "file/below-a-file");
  LogCapture logs;
  UserDefault::getInstance()->setIntegerForKey("TotalCoinsEarned", 42);
  EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("TotalCoinsEarned"), 42);
  EXPECT_GE(logs.count("will not be saved"), 1u);
  UserDefault::getInstance()->close();
}

TEST(SettingsStoreLocation, FollowsEnvironment) {
  // An empty directory drops the explicit choice, so the environment decides again.
  UserDefault::setStoreDirectory("");
  // The old values are copied because later setenv and unsetenv calls may invalidate what getenv
  // returned.
  std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  std::string oldSave = getenv("PF_SAVE_DIR") ? getenv("PF_SAVE_DIR") : "";
  unsetenv("PF_SAVE_DIR");
  setenv("XDG_DATA_HOME", "/tmp/xdg-home", 1);
  {
    // The application object names the folder: its name in lower case.
    struct Named : eng::Application {
      Named() : eng::Application("Puzzler") {}
      bool applicationDidFinishLaunching() override { return true; }
      void applicationDidEnterBackground() override {}
      void applicationWillEnterForeground() override {}
    } app;
    EXPECT_EQ(app.getName(), "Puzzler");
    EXPECT_EQ(UserDefault::getStoreDirectory(), "/tmp/xdg-home/puzzler");
  }
  setenv("PF_SAVE_DIR", "/tmp/save-here", 1);
  // PF_SAVE_DIR wins over XDG_DATA_HOME and is used as it stands, with no application folder
  // added. Below, an explicit directory wins over both.
  EXPECT_EQ(UserDefault::getStoreDirectory(), "/tmp/save-here");
  UserDefault::setStoreDirectory("/tmp/explicit");
  EXPECT_EQ(UserDefault::getStoreDirectory(), "/tmp/explicit");
  // The folder name and directory are static state, so both are reset for the tests that run later
  // in this process.
  UserDefault::setAppFolderName("app");
  UserDefault::setStoreDirectory("");
  // An empty saved value stands for a variable that was not set, so it is removed rather than set
  // to nothing.
  auto restore = [](const char* name, const std::string& value) {
    if (value.empty()) {
      unsetenv(name);
    } else {
      setenv(name, value.c_str(), 1);
    }
  };
  restore("XDG_DATA_HOME", oldXdg);
  restore("PF_SAVE_DIR", oldSave);
}

}  // namespace
