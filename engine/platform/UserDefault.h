#pragma once

// The player's key/value settings store: bool, 32-bit int and string values by key, in an SQLite file
// "settings.sqlite" in the store directory. Every write is committed (and synced) before the setter
// returns. A key never written reads false / 0 / "" (or the given default). A damaged store file is
// moved aside (kept for inspection, never deleted) with a log line, and play continues from defaults.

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

  bool getBoolForKey(const char* key);
  bool getBoolForKey(const char* key, bool defaultValue);
  int getIntegerForKey(const char* key);
  int getIntegerForKey(const char* key, int defaultValue);
  std::string getStringForKey(const char* key);
  std::string getStringForKey(const char* key, const std::string& defaultValue);

  void setBoolForKey(const char* key, bool value);
  void setIntegerForKey(const char* key, int value);
  void setStringForKey(const char* key, const std::string& value);

  // Writes are durable already; this also folds the write-ahead log into the main file.
  void flush();

  // Closes the store (the next access reopens it). For shutdown and tests.
  void close();

 private:
  UserDefault() = default;
  ~UserDefault();
  bool ensureOpen();
  bool openAt(const std::string& path);
  void moveAside(const std::string& path, const char* why);
  void closeLocked();
  // Reads the value for key into *out (as text or integer); false if the key was never written.
  bool readInteger(const char* key, long long* out);
  bool readText(const char* key, std::string* out);
  void readFailed(const char* key, int rc);
  void write(const char* key, const std::string* text, long long integer);

  std::mutex m_mutex;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_select = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  bool m_openFailed = false;
};

}  // namespace eng
