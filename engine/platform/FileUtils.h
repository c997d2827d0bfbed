#pragma once

// Read-only access to the packaged data folder (the data root). Every name handed in — from code or
// from a data file — is looked up below the root: a leading "/" counts as relative to the root, and a
// name whose ".." segments would leave the root is refused with a log line. Nothing outside the root
// is ever opened through this class.

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FileUtils {
 public:
  static FileUtils* getInstance();

  // The packaged data folder. Default: env PF_DATA_DIR, else the installed <executable
  // dir>/../share/APP once the application's folder name APP is known (setAppFolderName) and
  // that folder exists, else the build tree's <executable dir>/../data.
  void setDataRoot(const std::string& dir);
  // The application's folder name (its name in lower case): picks the default root again,
  // unless setDataRoot chose one.
  void setAppFolderName(const std::string& name);
  const std::string& getDataRoot() const { return m_root; }

  // Folders below the root searched in order by fullPathForFilename; "" is the root itself.
  // Default: {""}. Entries may not leave the root.
  void setSearchPaths(const std::vector<std::string>& paths);
  void addSearchPath(const std::string& path, bool front = false);
  const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

  // Full path of a file or folder found under a search path. A name that is not found comes back
  // unchanged; a refused name (one that escapes the root) comes back empty. A name found once is
  // not looked up again (the data folder does not change under a running game): a file removed
  // since is found missing when it is opened.
  std::string fullPathForFilename(const std::string& name) const;

  bool isFileExist(const std::string& path) const;
  bool isDirectoryExist(const std::string& path) const;

  // Whole-file read. `mode` must be a read mode ("rb", "r"). Returns a malloc() buffer the caller
  // free()s (the byte streams take it over), and its length in *size; nullptr and 0 when the file is
  // missing, empty, unreadable, outside the root, not a regular file or larger than kMaxDataFileBytes
  // (logged: the data's largest file, a music track, is under 1 MB).
  unsigned char* getFileData(const std::string& path, const char* mode, unsigned long* size) const;
  std::string getStringFromFile(const std::string& path) const;
  static constexpr long kMaxDataFileBytes = 64L * 1024 * 1024;

 private:
  FileUtils();
  // Absolute path inside the root for `name` under search folder `base` ("" for the root), or "" if
  // the name would leave the root.
  std::string resolveBelowRoot(const std::string& base, const std::string& name) const;
  bool isBelowRoot(const std::string& path) const;
  // The existing path `path` stands for: itself if it is already below the root, else the lookup.
  std::string locate(const std::string& path) const;

  void forgetFound();
  std::string lookUp(const std::string& name, bool& found) const;

  std::string m_root;
  bool m_rootSet = false;
  // The files getFileData has read, by the name asked for: the game reads the same ones at every
  // level start. Changing the root or the search folders forgets them.
  mutable std::mutex m_foundMutex;
  mutable std::unordered_map<std::string, std::string> m_found;
  // What fullPathForFilename found (not what it did not: a file may appear later).
  mutable std::unordered_map<std::string, std::string> m_resolved;
  std::vector<std::string> m_searchPaths;
};

// Reads a file given by the user (a path anywhere, not below the data root) whole into `text`:
// regular files only (a folder, a FIFO or a device is refused without waiting on it) and at most
// `maxBytes`. False with `why` ("is a folder", "is not a regular file", "is larger than N KB",
// "cannot be read: ...") otherwise.
bool readBoundedFile(const std::string& path, size_t maxBytes, std::string& text, std::string& why);

}  // namespace eng
