/*
 * Keeps key/value settings in one SQLite connection that opens on first use and is shared between
 * threads under m_mutex. Reads and writes call ensureOpen, then run a statement that openAt
 * prepared. When the file cannot be used, ensureOpen falls back in steps: a file that can only be
 * read is copied into memory, otherwise an empty in-memory store serves the run. Damage found
 * while opening, reading or writing closes the connection and renames the file, so that the next
 * opening can build a fresh one. A batch holds m_mutex from beginBatch to the matching endBatch
 * and wraps its writes in one transaction.
 */
#include "engine/platform/UserDefault.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/platform/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
void (*g_savedListener)() = nullptr;

void notifySaved() {
  if (g_savedListener) g_savedListener();
}

// Guards dirOverride only. ensureOpen takes it while holding m_mutex, so code that holds it must
// not go on to take m_mutex.
std::mutex& dirMutex() {
  static std::mutex m;
  return m;
}

std::string& dirOverride() {
  static std::string dir;
  return dir;
}

std::string& appFolder() {
  static std::string name = "app";
  return name;
}

// The first usable variable wins. A relative XDG_DATA_HOME is skipped, and without HOME the result
// is relative to the working directory: "app-save" for the folder name "app".
std::string defaultStoreDirectory() {
  if (const char* env = std::getenv("PF_SAVE_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return std::string(xdg) + "/" + appFolder();
  }
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/" + appFolder();
  return appFolder() + "-save";
}

// Failures that say nothing about the file's contents (permissions, locks, disk): the file is kept.
bool isEnvironmental(int rc) {
  // The low byte is the primary result code; extended codes add detail above it. For example, 1544
  // (SQLITE_READONLY_DIRECTORY) & 0xff is 8, SQLITE_READONLY.
  switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

// Narrower than the opposite of isEnvironmental. Once a store is open, a code in neither group,
// such as SQLITE_CONSTRAINT, leaves the file where it is.
bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// SQLite may return null for a column's text or a database's file name, and a std::string must not
// be built from null.
const char* orEmpty(const char* s) {
  return s ? s : "";
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
  static UserDefault instance;
  return &instance;
}

UserDefault::~UserDefault() {
  closeLocked();
}

// An empty name is ignored. Unlike setStoreDirectory this leaves an open store open, so the new
// name counts from the next directory lookup.
void UserDefault::setAppFolderName(const std::string& name) {
  if (!name.empty()) appFolder() = name;
}

void UserDefault::setStoreDirectory(const std::string& dir) {
  {
    std::lock_guard lock(dirMutex());
    dirOverride() = dir;
  }
  // Called after dirMutex is released: close takes m_mutex, and ensureOpen takes the two in the
  // opposite order, so holding both here could deadlock.
  getInstance()->close();
}

std::string UserDefault::getStoreDirectory() {
  std::lock_guard lock(dirMutex());
  return dirOverride().empty() ? defaultStoreDirectory() : dirOverride();
}

std::string UserDefault::getStoreFilePath() {
  return getStoreDirectory() + "/" + kStoreFileName;
}

// The lock belongs to the open descriptor, so heldFd stays open in a static; closing it would give
// up the claim.
bool UserDefault::claimStore(std::string* why) {
  static int heldFd = -1;
  static std::string heldDir;
  const std::string dir = getStoreDirectory();
  // A repeated claim must stop here. flock treats a second descriptor as a rival even within one
  // process, so the game would be refused by its own lock.
  if (heldFd >= 0 && heldDir == dir) return true;
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string path = dir + "/" + kLockFileName;
  // Non-blocking: a FIFO put there must not hang the start-up.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    log("UserDefault: no lock can be made at %s; another game on this store would not be noticed",
        path.c_str());
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // The last byte is never read into, so the text stays terminated. Cutting at the newline turns
    // "1234\n" into "1234"; an empty file leaves the process number out of the message.
    char pid[32] = {0};
    const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
    if (n > 0) pid[n] = '\0';
    for (char& c : pid) {
      if (c == '\n') c = '\0';
    }
    ::close(fd);
    if (why) {
      *why = "another game" + (pid[0] ? " (process " + std::string(pid) + ")" : std::string()) +
             " is using the settings store in " + dir + "; close it first (or pass another --save-dir)";
    }
    return false;
  }
  // The previous folder's lock is dropped only once the new one is held, so a refused claim leaves
  // the old claim in force.
  if (heldFd >= 0) ::close(heldFd);
  heldFd = fd;
  heldDir = dir;
  const std::string pid = std::to_string(::getpid()) + "\n";
  // The file is emptied only under the lock, so a refused process cannot wipe the holder's number.
  // Failure here is only logged, because the lock itself does the excluding.
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
    log("UserDefault: could not note this process in %s", path.c_str());
  return true;
}

void UserDefault::setSavedListener(void (*listener)()) {
  g_savedListener = listener;
}

void UserDefault::close() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  closeLocked();
  // Lets the next access try again after an earlier opening had failed altogether.
  m_openFailed = false;
}

bool UserDefault::isReadOnly() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Opens the store first, since m_readOnly is only known after an attempt to open it.
  ensureOpen();
  return m_readOnly;
}

UserDefault::Batch::Batch() {
  UserDefault::getInstance()->beginBatch();
}

UserDefault::Batch::~Batch() {
  UserDefault::getInstance()->endBatch();
}

void UserDefault::beginBatch() {
  m_mutex.lock();  // held until the matching endBatch
  // Only the outermost batch starts a transaction; an inner one just raises the depth, and
  // endBatch lowers it again.
  if (m_batchDepth++ > 0) return;
  m_batchFailed = false;
  m_batchOpen = false;
  // Returning here keeps both the lock and the raised depth, which the matching endBatch undoes.
  if (!ensureOpen()) return;
  // IMMEDIATE takes SQLite's write lock now, so a rival writer shows up here and not halfway
  // through the group.
  int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    m_batchOpen = true;
  } else {
    // Keep the writes rather than drop them: they land one by one.
    logError("UserDefault: cannot group the next writes: %s", sqlite3_errmsg(m_db));
  }
}

void UserDefault::endBatch() {
  if (--m_batchDepth == 0) {
    // Commits only a group with an open transaction and no failed write. A failed COMMIT sets
    // m_batchFailed and so joins the rollback path below.
    if (m_batchOpen && m_db && !m_batchFailed &&
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      logError("UserDefault: saving a group of writes failed: %s", sqlite3_errmsg(m_db));
      m_batchFailed = true;
    }
    if (m_batchFailed) {
      // Autocommit is off only while a transaction is open. After some errors SQLite has already
      // rolled back by itself, and another ROLLBACK would just fail.
      if (m_db && sqlite3_get_autocommit(m_db) == 0)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
      logError("UserDefault: a group of writes was undone as a whole; none of it is saved");
      // The group counts as one lost event, however many of its writes failed.
      ++m_lostEvents;
    } else if (m_batchOpen && m_db) {
      // Runs once for the whole group, with m_mutex still held; the mutex is recursive, so the
      // listener can read settings on this thread.
      notifySaved();
    }
    m_batchOpen = false;
    m_batchFailed = false;
  }
  m_mutex.unlock();
}

// Expects m_mutex to be held, except in the destructor. Statements go first because sqlite3_close
// refuses with SQLITE_BUSY while any remain. Calling it with nothing open is harmless.
void UserDefault::closeLocked() {
  if (m_select) sqlite3_finalize(m_select);
  if (m_upsert) sqlite3_finalize(m_upsert);
  m_select = m_upsert = nullptr;
  // An open batch dies with the connection (SQLite rolls it back); its writes are not saved.
  if (m_batchOpen) m_batchFailed = true;
  m_batchOpen = false;
  if (m_db) sqlite3_close(m_db);
  m_db = nullptr;
  m_readOnly = false;
}

// Call it with the connection closed, as SQLite would otherwise keep using the renamed file. If
// the rename fails, the file stays in place and only a log line results.
void UserDefault::moveAside(const std::string& path, const char* why) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string target = path + ".damaged-" + stamp;
  // A rename would replace an existing file, so a second one within the same second gets "-2"
  // after the stamp, the next "-3".
  for (int n = 2; fileExists(target); ++n) target = path + ".damaged-" + stamp + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    logError("UserDefault: settings store %s is damaged (%s) and cannot be moved aside: %s", path.c_str(),
             why, ec.message().c_str());
    return;
  }
  // The journal files belong to the damaged file; keep them beside it.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (fileExists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
  }
  logError("UserDefault: settings store %s is damaged (%s); moved it to %s and starting from defaults",
           path.c_str(), why, target.c_str());
}

// Opens and prepares the store at `path` (":memory:" for the fallback). Returns false with m_db closed
// on failure; a damaged file is reported through the return of setUp below.
bool UserDefault::openAt(const std::string& path, bool quiet) {
  // Returns SQLITE_OK or the code that decides the file's fate. On failure it may leave m_db and a
  // statement set; the loop below clears them through closeLocked.
  auto setUp = [this, &path]() -> int {
    int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(m_db, 1);
    // SQLite quietly opens a write-protected file for reading only; every write would then fail.
    if (sqlite3_db_readonly(m_db, "main") == 1) return SQLITE_READONLY;
    // Set before the first statement, so that each lock wait lasts up to two seconds before
    // SQLITE_BUSY is returned.
    sqlite3_busy_timeout(m_db, 2000);
    // An in-memory database keeps its own journal mode without an error, so the same steps serve
    // ":memory:". The value column has no type, so integers and text are stored as they were
    // bound.
    const char* steps[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=FULL",
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value)",
    };
    for (const char* sql : steps) {
      rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(check);
    bool ok = rc == SQLITE_ROW &&
              std::string(orEmpty(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)))) == "ok";
    sqlite3_finalize(check);
    // A row other than "ok", or no row, means corrupt contents. Other codes pass through
    // unchanged, so that a lock or disk error is not mistaken for damage.
    if (!ok) return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    rc = sqlite3_prepare_v2(m_db, "SELECT value FROM settings WHERE key = ?1", -1, &m_select, nullptr);
    if (rc != SQLITE_OK) return SQLITE_CORRUPT;  // a foreign table of that name
    rc = sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1, &m_upsert,
                            nullptr);
    if (rc != SQLITE_OK) return SQLITE_CORRUPT;
    return SQLITE_OK;
  };

  // The second pass runs only after moveAside. If the rename failed, it meets the same file again
  // and gives up, since only attempt 0 may move a file.
  for (int attempt = 0; attempt < 2; ++attempt) {
    int rc = setUp();
    if (rc == SQLITE_OK) return true;
    // Read before closeLocked, which destroys the connection's message. When setUp chose the code
    // itself, the connection may hold no error, and the general text for rc is used.
    std::string why = m_db && sqlite3_errcode(m_db) != SQLITE_OK ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    closeLocked();
    // Setting up an existing file failed for a reason in its contents (not a database, corrupt,
    // unknown format, a foreign schema): keep it aside and start a fresh one.
    if (attempt == 0 && !isEnvironmental(rc) && path != ":memory:" && fileExists(path)) {
      moveAside(path, why.c_str());
      continue;
    }
    m_openError = why;
    if (!quiet) logError("UserDefault: cannot open the settings store %s: %s", path.c_str(), why.c_str());
    return false;
  }
  return false;
}

// An in-memory fallback also sets m_db, so later calls stay on it until the store is closed.
// m_openFailed stops repeated attempts once even memory has failed.
bool UserDefault::ensureOpen() {
  if (m_db) return true;
  if (m_openFailed) return false;
  std::string dir = getStoreDirectory();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec)
    logError("UserDefault: cannot create the settings folder %s: %s", dir.c_str(), ec.message().c_str());
  const std::string path = dir + "/" + kStoreFileName;
  struct stat st;
  // A missing file passes this test, because openAt creates it.
  if (!ec && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // A FIFO or device there would hang the open or feed it without end; a folder cannot be one.
    logError("UserDefault: settings store %s refused: it is not a regular file", path.c_str());
  } else if (!ec) {
    // Quiet, because the file may still be readable; the error is logged below only if the
    // read-only copy fails too.
    if (openAt(path, /*quiet=*/true)) return true;
    // Readable but not writable (a write-protected file or folder): show the player's progress.
    if (fileExists(path) && openReadOnlyCopy(path, m_openError)) return true;
    logError("UserDefault: cannot open the settings store %s: %s", path.c_str(), m_openError.c_str());
  }
  // Play on with a store that lasts for this run only.
  logError("UserDefault: settings will not be saved in this session");
  if (openAt(":memory:")) return true;
  m_openFailed = true;
  return false;
}

// Copies the store at `path`, opened for reading only, into a store in memory that serves this run.
bool UserDefault::openReadOnlyCopy(const std::string& path, const std::string& why) {
  // Read-only first; a WAL store in a folder where its shared-memory file cannot be made needs
  // "immutable" (no locks, no WAL index), which reads the main file as it stands.
  for (const char* mode : {"mode=ro", "immutable=1"}) {
    sqlite3* source = nullptr;
    const std::string uri = "file:" + path + "?" + mode;
    bool copied = false;
    // Opening alone barely touches the file. The count makes SQLite read it and proves that the
    // settings table exists before anything is copied.
    if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
        sqlite3_exec(source, "SELECT count(*) FROM settings", nullptr, nullptr, nullptr) == SQLITE_OK) {
      if (openAt(":memory:", /*quiet=*/true)) {
        sqlite3_backup* backup = sqlite3_backup_init(m_db, "main", source, "main");
        // A step of -1 copies all remaining pages in one call; a result other than SQLITE_DONE
        // means the copy is incomplete.
        copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        if (backup) sqlite3_backup_finish(backup);
        if (copied) {
          // The copy replaced the prepared statements' schema; prepare them again.
          sqlite3_finalize(m_select);
          sqlite3_finalize(m_upsert);
          m_select = m_upsert = nullptr;
          copied = sqlite3_prepare_v2(m_db, "SELECT value FROM settings WHERE key = ?1", -1, &m_select,
                                      nullptr) == SQLITE_OK &&
                   sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1,
                                      &m_upsert, nullptr) == SQLITE_OK;
        }
        // Drops the half-made memory store, so that the next mode starts with no connection open.
        if (!copied) closeLocked();
      }
    }
    sqlite3_close(source);
    if (copied) {
      // Set last, because closeLocked, which runs on failed attempts, resets it.
      m_readOnly = true;
      logError("UserDefault: settings store %s can be read but not written (%s); progress will not be saved",
               path.c_str(), why.c_str());
      return true;
    }
  }
  return false;
}

// Damage closes the store and moves the file aside. The read that failed is not repeated: its
// caller gets the default, and the next access opens a new store.
void UserDefault::readFailed(const char* key, int rc) {
  logError("UserDefault: reading \"%s\" failed: %s", key, sqlite3_errmsg(m_db));
  if (!isDamage(rc)) return;
  // Copied before closing, because the connection owns the name. It is empty for an in-memory
  // store, which has no file to move.
  std::string path = orEmpty(sqlite3_db_filename(m_db, "main"));
  closeLocked();
  if (!path.empty()) moveAside(path, "read failed");
}

bool UserDefault::readInteger(const char* key, long long* out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!key || !ensureOpen()) return false;
  sqlite3_bind_text(m_select, 1, key, -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(m_select);
  // A stored NULL counts as a missing key, and *out is then left untouched.
  bool found = rc == SQLITE_ROW && sqlite3_column_type(m_select, 0) != SQLITE_NULL;
  if (found) *out = sqlite3_column_int64(m_select, 0);
  // Ends the read. A statement left mid-row would keep its read transaction open and hold back the
  // checkpoint in flush.
  sqlite3_reset(m_select);
  sqlite3_clear_bindings(m_select);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) readFailed(key, rc);
  return found;
}

bool UserDefault::readText(const char* key, std::string* out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!key || !ensureOpen()) return false;
  sqlite3_bind_text(m_select, 1, key, -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(m_select);
  bool found = rc == SQLITE_ROW && sqlite3_column_type(m_select, 0) != SQLITE_NULL;
  if (found) {
    // Fetch the text before its size: the size then refers to the converted text, and zero bytes
    // inside the value survive.
    const unsigned char* text = sqlite3_column_text(m_select, 0);
    *out = text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(m_select, 0)) : "";
  }
  sqlite3_reset(m_select);
  sqlite3_clear_bindings(m_select);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) readFailed(key, rc);
  return found;
}

// A non-null text is stored as a string and integer is ignored; otherwise integer is stored.
void UserDefault::write(const char* key, const std::string* text, long long integer) {
  if (!key) {
    logError("UserDefault: write with a null key ignored");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Inside an open batch a null key spoils the whole group, which endBatch counts once; outside,
    // it counts as a lost event here.
    if (m_batchOpen) {
      m_batchFailed = true;
    } else {
      ++m_lostEvents;
    }
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // A second attempt happens only outside a batch, after damage to a store that has a file. It
  // writes the same value into the store opened afresh.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!ensureOpen()) return;
    sqlite3_bind_text(m_upsert, 1, key, -1, SQLITE_TRANSIENT);
    if (text) {
      sqlite3_bind_text(m_upsert, 2, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_int64(m_upsert, 2, integer);
    }
    int rc = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    if (rc == SQLITE_DONE) {
      // Inside a transaction nothing is committed yet; endBatch calls the listener instead.
      if (!m_batchOpen) notifySaved();
      return;
    }
    logError("UserDefault: writing \"%s\" failed: %s", key, sqlite3_errmsg(m_db));
    if (m_batchOpen) {
      // The group cannot land whole any more; it is undone when the batch ends.
      m_batchFailed = true;
      if (isDamage(rc)) {
        std::string path = orEmpty(sqlite3_db_filename(m_db, "main"));
        closeLocked();
        if (!path.empty()) moveAside(path, "write failed");
      }
      return;
    }
    // With a full disk or a lock, for example, the file itself is not to blame: it stays, and the
    // write is given up without a retry.
    if (!isDamage(rc)) {
      ++m_lostEvents;
      return;
    }
    // The file went bad under us: set it aside and write into a fresh store.
    std::string path = orEmpty(sqlite3_db_filename(m_db, "main"));
    closeLocked();
    // A damaged in-memory store has no file to set aside, so the write is counted as lost below.
    if (path.empty()) break;
    moveAside(path, "write failed");
  }
  ++m_lostEvents;
}

unsigned long long UserDefault::lostEvents() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_lostEvents;
}

bool UserDefault::hasKey(const char* key) {
  std::string ignored;
  // Reading as text works for integers too, since SQLite converts them, so a stored 0 is found.
  return readText(key, &ignored);
}

bool UserDefault::getBoolForKey(const char* key) {
  return getBoolForKey(key, false);
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
  long long v = 0;
  return readInteger(key, &v) ? v != 0 : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key) {
  return getIntegerForKey(key, 0);
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
  long long v = 0;
  if (!readInteger(key, &v)) return defaultValue;
  // A stored 3000000000 reads as 2147483647, where a plain cast would typically give a negative
  // number.
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

long long UserDefault::getInteger64ForKey(const char* key, long long defaultValue) {
  long long v = 0;
  return readInteger(key, &v) ? v : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key) {
  return getStringForKey(key, std::string());
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
  std::string v;
  // A stored empty string is returned as such; the default is only for a missing key or a failed
  // read.
  return readText(key, &v) ? v : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
  // Stored as the integer 1 or 0, so the integer getters can read it as well.
  write(key, nullptr, value ? 1 : 0);
}

void UserDefault::setIntegerForKey(const char* key, int value) {
  write(key, nullptr, value);
}

void UserDefault::setInteger64ForKey(const char* key, long long value) {
  write(key, nullptr, value);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
  write(key, &value, 0);
}

void UserDefault::flush() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!ensureOpen()) return;
  // TRUNCATE copies the log into the main file and then cuts it to zero length. SQLITE_BUSY is no
  // error here: another connection is in the way, and the committed writes remain in the log.
  int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
    logError("UserDefault: flush failed: %s", sqlite3_errmsg(m_db));
  }
}

}  // namespace eng
