/*
 * Turns the names used by code and data files into paths below one root folder, and reads those
 * files whole into memory. A name passes from fullPathForFilename to lookUp, which tries the
 * search folders through resolveBelowRoot; that works on text segments alone, so ".." is settled
 * before the disk is asked. The reading methods get their paths from locate. One mutex guards both
 * caches of earlier hits, but not the root or the search list, so those must be set before other
 * threads look names up. readBoundedFile stands apart: it takes a path from anywhere and limits
 * the kind and size of the file instead.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/platform/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// PF_DATA_DIR, else an installed data folder <exe>/../share/APP (when the application's folder
// name is known and the folder exists), else the build tree's <exe>/../data.
std::string defaultDataRoot(const std::string& appFolder) {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("PF_DATA_DIR"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without a readable link to the executable there is no folder to start from; "data" is then
  // taken relative to the working directory by normalisedAbsolute.
  if (ec) return "data";
  if (!appFolder.empty()) {
    fs::path installed = exe.parent_path() / ".." / "share" / appFolder;
    // With ec given, a missing folder is just false and does not throw, so the build tree's folder
    // comes next.
    if (fs::is_directory(installed, ec)) return installed.string();
  }
  return (exe.parent_path() / ".." / "data").string();
}

// isBelowRoot compares the root as a text prefix, so it has to be absolute, free of "." and "..",
// and without a trailing slash: "/opt/app/../data/" becomes "/opt/data". A lone "/" stays.
// Symbolic links are not resolved.
std::string normalisedAbsolute(const std::string& dir) {
  std::error_code ec;
  fs::path p = fs::absolute(dir.empty() ? fs::path(".") : fs::path(dir), ec);
  if (ec) p = dir;
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Appends the segments of `rel` to `out` (a list of segments below the root). False if ".." would
// climb above the root.
bool appendSegments(const std::string& rel, std::vector<std::string>& out) {
  size_t i = 0;
  // Empty and "." segments drop out and ".." takes back the one before: "a//b/../c" leaves a, c.
  // The <= allows one last, empty segment when rel is empty or ends in a slash; i then passes the
  // size and the loop stops.
  while (i <= rel.size()) {
    size_t j = rel.find('/', i);
    if (j == std::string::npos) j = rel.size();
    std::string seg = rel.substr(i, j - i);
    if (seg == "..") {
      // Refused at once, even if later segments would lead back below the root.
      if (out.empty()) return false;
      out.pop_back();
    } else if (!seg.empty() && seg != ".") {
      out.push_back(std::move(seg));
    }
    i = j + 1;
  }
  return true;
}

// stat follows symbolic links, so a link to a regular file counts as a file.
bool statKind(const std::string& path, bool wantDir) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return wantDir ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

bool exists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils instance;
  return &instance;
}

// The application's folder name is not known yet, so the installed folder is left out until
// setAppFolderName picks the root again.
FileUtils::FileUtils() : m_root(normalisedAbsolute(defaultDataRoot(""))), m_searchPaths{""} {}

void FileUtils::setDataRoot(const std::string& dir) {
  m_root = normalisedAbsolute(dir);
  m_rootSet = true;
  forgetFound();
}

void FileUtils::setAppFolderName(const std::string& name) {
  if (!m_rootSet) m_root = normalisedAbsolute(defaultDataRoot(name));
  forgetFound();
}

void FileUtils::forgetFound() {
  std::lock_guard<std::mutex> lock(m_foundMutex);
  m_found.clear();
  m_resolved.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  forgetFound();
  m_searchPaths.clear();
  for (const std::string& p : paths) addSearchPath(p);
  // Every entry may have been refused, or none given; the root is then searched, so that lookUp
  // has a folder to try.
  if (m_searchPaths.empty()) m_searchPaths.push_back("");
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::vector<std::string> segs;
  if (!appendSegments(path, segs)) {
    log("FileUtils: search path outside the data root refused: %s", path.c_str());
    return;
  }
  // Rebuilding the path from its segments gives each folder one spelling: "img/./hd/" and "img/hd"
  // are the same entry. A folder already listed keeps its place, even when front is asked for.
  std::string joined;
  for (const std::string& s : segs) joined += (joined.empty() ? "" : "/") + s;
  for (const std::string& existing : m_searchPaths) {
    if (existing == joined) return;
  }
  // A new folder, above all one in front, can change which file a name stands for, so earlier hits
  // no longer count.
  forgetFound();
  if (front) {
    m_searchPaths.insert(m_searchPaths.begin(), joined);
  } else {
    m_searchPaths.push_back(joined);
  }
}

std::string FileUtils::resolveBelowRoot(const std::string& base, const std::string& name) const {
  std::string rel;
  if (isBelowRoot(name)) {
    rel = name.substr(m_root.size());
  } else {
    // A leading "/" is just an empty segment: the name is relative to the search folder.
    rel = base + "/" + name;
  }
  // Folder and name are resolved together, so ".." may leave the search folder but not the root:
  // "../a.png" under "img/hd" becomes img/a.png below the root.
  std::vector<std::string> segs;
  if (!appendSegments(rel, segs)) return "";
  std::string out = m_root;
  for (const std::string& s : segs) {
    // A root of "/" already ends in the separator.
    if (out.size() > 1 || out[0] != '/') out += '/';
    out += s;
  }
  return out;
}

bool FileUtils::isBelowRoot(const std::string& path) const {
  if (m_root == "/") return !path.empty() && path[0] == '/';
  // The character after the prefix must be a slash or the end; otherwise "/srv/data2/x" would pass
  // for the root "/srv/data".
  return path.compare(0, m_root.size(), m_root) == 0 &&
         (path.size() == m_root.size() || path[m_root.size()] == '/');
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return name;
  {
    // The lock is not held during the look-up, so two threads may look up the same name at once;
    // both then store what they found.
    std::lock_guard<std::mutex> lock(m_foundMutex);
    if (auto it = m_resolved.find(name); it != m_resolved.end()) return it->second;
  }
  bool found = false;
  std::string full = lookUp(name, found);
  if (found) {
    std::lock_guard<std::mutex> lock(m_foundMutex);
    m_resolved[name] = full;
  }
  return full;
}

std::string FileUtils::lookUp(const std::string& name, bool& found) const {
  bool refused = false;
  found = true;
  // An absolute name below the root names itself; search folders do not apply to it.
  if (isBelowRoot(name)) {
    std::string p = resolveBelowRoot("", name);
    if (p.empty()) {
      refused = true;
    } else if (exists(p)) {
      return p;
    }
  } else {
    // A refusal under one folder does not end the search, since a deeper folder leaves room for
    // more "..": "../a.png" is refused under "" but stands for a.png in the root under "img". The
    // warning comes only when no folder has the name.
    for (const std::string& base : m_searchPaths) {
      std::string p = resolveBelowRoot(base, name);
      if (p.empty()) {
        refused = true;
        continue;
      }
      if (exists(p)) return p;
    }
  }
  found = false;
  if (refused) {
    logWarning("FileUtils: refused a path that leaves the data root: %s", name.c_str());
    return "";
  }
  return name;
}

std::string FileUtils::locate(const std::string& path) const {
  std::string full = fullPathForFilename(path);
  if (full.empty()) return "";
  // Only a hit (a path below the root) may be opened; an unchanged name was not found.
  if (isBelowRoot(full) && exists(full)) {
    return full;
  }
  return "";
}

bool FileUtils::isFileExist(const std::string& path) const {
  return statKind(locate(path), false);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
  return statKind(locate(path), true);
}

unsigned char* FileUtils::getFileData(const std::string& path, const char* mode, unsigned long* size) const {
  if (size) *size = 0;
  // The file is opened as "rb" whatever read mode was given; "r+" is refused because it would
  // allow writing.
  if (!mode || mode[0] != 'r' || std::strchr(mode, '+')) {
    logError("FileUtils: getFileData needs a read mode, got \"%s\" for %s", mode ? mode : "(null)",
             path.c_str());
    return nullptr;
  }
  // A file read before is opened again without the look-up; gone since, it is looked up anew.
  std::string full;
  {
    std::lock_guard<std::mutex> lock(m_foundMutex);
    if (auto it = m_found.find(path); it != m_found.end()) full = it->second;
  }
  FILE* f = full.empty() ? nullptr : std::fopen(full.c_str(), "rb");
  if (f == nullptr) {
    full = locate(path);
    if (full.empty() || !statKind(full, false)) {
      logWarning("FileUtils: no such file: %s", path.c_str());
      return nullptr;
    }
    f = std::fopen(full.c_str(), "rb");
  }
  if (f != nullptr) {
    // Asked of the open file and not of the path, so the size belongs to the file about to be
    // read. Exactly kMaxDataFileBytes still passes.
    if (struct stat st; ::fstat(fileno(f), &st) == 0 && st.st_size > kMaxDataFileBytes) {
      logError("FileUtils: %s refused: %lld bytes, more than any data file may have (%ld MB)", full.c_str(),
               static_cast<long long>(st.st_size), kMaxDataFileBytes / (1024 * 1024));
      std::fclose(f);
      return nullptr;
    }
  }
  if (!f) {
    logWarning("FileUtils: cannot open %s: %s", full.c_str(), std::strerror(errno));
    return nullptr;
  }
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long end = std::ftell(f);
    // An empty file ends here with a null buffer and length 0, without a log line.
    if (end > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
      buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(end)));
      if (buffer) {
        length = std::fread(buffer, 1, static_cast<size_t>(end), f);
        // All or nothing: a partly filled buffer is freed, so a caller never parses a truncated
        // file.
        if (length != static_cast<unsigned long>(end)) {
          logWarning("FileUtils: short read of %s (%lu of %ld bytes)", full.c_str(), length, end);
          std::free(buffer);
          buffer = nullptr;
          length = 0;
        }
      }
    }
  }
  std::fclose(f);
  // Remembered only after a complete read, so a failed one goes through locate again next time.
  if (buffer != nullptr) {
    std::lock_guard<std::mutex> lock(m_foundMutex);
    m_found[path] = full;
  }
  if (size) *size = length;
  return buffer;
}

bool readBoundedFile(const std::string& path, size_t maxBytes, std::string& text, std::string& why) {
  text.clear();
  // Non-blocking open: a FIFO would otherwise wait for a writer before fstat could refuse it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file";
    ::close(fd);
    return false;
  }
  // Closes the descriptor and returns false, so both size checks can return its result directly.
  // The limit in the message is rounded down to whole KB.
  const auto tooLarge = [&] {
    why = "is larger than " + std::to_string(maxBytes / 1024) + " KB";
    text.clear();
    ::close(fd);
    return false;
  };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
  // The size can change while it is read: read at most one byte past the cap.
  text.resize(maxBytes + 1);
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    // A signal interrupted the read before any byte arrived; try again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::string("cannot be read: ") + std::strerror(errno);
      text.clear();
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // The spare byte tells a full file from one too long: with a cap of 1024, got is 1024 for a file
  // that just fits and 1025 for anything longer.
  if (got > maxBytes) return tooLarge();
  text.resize(got);
  ::close(fd);
  return true;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
  unsigned long size = 0;
  unsigned char* data = getFileData(path, "rb", &size);
  if (!data) return {};
  // Built from the length, so zero bytes inside the file are kept. A missing file and an empty one
  // both give an empty string.
  std::string s(reinterpret_cast<char*>(data), size);
  std::free(data);
  return s;
}

}  // namespace eng
