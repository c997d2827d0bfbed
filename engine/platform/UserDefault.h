#pragma once

// The player's key/value settings store: bool, integer (32- and 64-bit) and string values by key, in an
// SQLite file "settings.sqlite" in the store directory. Every write is committed (and synced) before the
// setter returns, except inside a Batch, whose writes land together when it ends. A key never written reads
// false / 0 / "" (or the given default). A damaged store file is moved aside (kept for inspection,
// never deleted) with a log line, and play continues from defaults. A store that can be read but not
// written is read into memory with one log line: progress shows, and changes last for this run only.

#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class UserDefault {
 public:
  static UserDefault* getInstance();

  // Where the store lives. Default: env PF_SAVE_DIR, else $XDG_DATA_HOME/APP, else
  // ~/.local/share/APP, where APP is the application's folder name (set by the application
  // object: its name in lower case; "app" before one exists). Setting it closes an open store;
  // the next access opens the new one.
  static void setStoreDirectory(const std::string& dir);
  static void setAppFolderName(const std::string& name);
  static std::string getStoreDirectory();
  static std::string getStoreFilePath();
  static constexpr const char* kStoreFileName = "settings.sqlite";
  static constexpr const char* kLockFileName = "settings.sqlite.lock";

  // One game per store: claims the store folder for this process with a lock on kLockFileName
  // beside the store, held until the process ends (the system drops the lock of a process that
  // died, so a stale lock never blocks). False, with `why` naming the holder's process id, while
  // another live process holds it: two games on one store would each write back the balance they
  // read. A folder where no lock can be made (read-only) is not refused: nothing can be written.
  static bool claimStore(std::string* why);

  // Called after every write or batch that reached the file (not for a failed or undone one): a host
  // whose files live in memory (the browser's) copies them to lasting storage then. Null: none.
  static void setSavedListener(void (*listener)());

  bool getBoolForKey(const char* key);
  bool getBoolForKey(const char* key, bool defaultValue);
  int getIntegerForKey(const char* key);
  int getIntegerForKey(const char* key, int defaultValue);
  // Integers are stored as 64-bit; the 32-bit read clamps a value outside its range (a damaged
  // store) to the nearest end rather than wrapping its sign.
  long long getInteger64ForKey(const char* key, long long defaultValue = 0);
  std::string getStringForKey(const char* key);
  std::string getStringForKey(const char* key, const std::string& defaultValue);

  // Whether the key holds a value at all (a written false or 0 counts; a missing key reads alike).
  bool hasKey(const char* key);

  void setBoolForKey(const char* key, bool value);
  void setIntegerForKey(const char* key, int value);
  void setInteger64ForKey(const char* key, long long value);
  void setStringForKey(const char* key, const std::string& value);

  // Groups the writes of one event (a win, a purchase, a skip) into one transaction: after a kill at
  // any point either all of them are on disk or none. Scoped: the writes made while it lives (on any
  // thread; other threads wait) are committed when it ends; batches nest, the outermost commits.
  // A write that fails inside a batch rolls the whole batch back (logged), so an event never lands
  // in part.
  //   { eng::UserDefault::Batch batch; store->setIntegerForKey(...); store->setBoolForKey(...); }
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

  // True while the store could be read but not written (see above).
  bool isReadOnly();

  // How many events (a batch, or a write outside one) failed to land since the process started:
  // a caller compares it before and after an event to learn whether the event was saved.
  unsigned long long lostEvents();

  // Writes are durable already; this also folds the write-ahead log into the main file.
  void flush();

  // Closes the store (the next access reopens it). For shutdown and tests.
  void close();

 private:
  friend class Batch;
  UserDefault() = default;
  void beginBatch();
  void endBatch();
  bool openReadOnlyCopy(const std::string& path, const std::string& why);
  ~UserDefault();
  bool ensureOpen();
  bool openAt(const std::string& path, bool quiet = false);
  void moveAside(const std::string& path, const char* why);
  void closeLocked();
  // Reads the value for key into *out (as text or integer); false if the key was never written.
  bool readInteger(const char* key, long long* out);
  bool readText(const char* key, std::string* out);
  void readFailed(const char* key, int rc);
  void write(const char* key, const std::string* text, long long integer);

  // Recursive: a Batch holds it for its whole life while the setters inside take it again.
  std::recursive_mutex m_mutex;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_select = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  bool m_openFailed = false;
  bool m_readOnly = false;
  std::string m_openError;  // why the last openAt failed
  int m_batchDepth = 0;
  bool m_batchFailed = false;
  bool m_batchOpen = false;  // the BEGIN of the outermost batch succeeded
  unsigned long long m_lostEvents = 0;
};

}  // namespace eng
