/*
 * Replaces a file in one step: the bytes go to a temporary file beside the target, which is then
 * renamed over it. Readers of the path see the old content or the new, not a half-written mix. On
 * failure after the temporary file is made, it is removed and the target is left as it was.
 */
#include "formats/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace pf::formats {

namespace {

// Callers may pass a null error when they only need the result.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// write() may take fewer bytes than asked, so the loop moves on by what was taken until nothing is
// left.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  const std::filesystem::path target(path);
  // A bare file name has no parent path, so the current folder is used.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Fail(error, "cannot create folder " + folder.string() + ": " + ec.message());

  // Same folder as the target, so that the rename stays on one file system.
  std::string temp =
      (folder / std::string(".").append(target.filename().string()).append(".XXXXXX")).string();
  // mkstemp replaces the X's in temp itself, so temp names the real file from here on.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0)
    return Fail(error, "cannot create a temporary file next to " + path + ": " + std::strerror(errno));
  const bool written = WriteAll(fd, bytes.data(), bytes.size());
  // Kept because the calls below can change errno.
  const int writeErrno = errno;
  // mkstemp makes the file owner-only; outputs get the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  // Closed even after a failed write; close() can itself report a write error.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(temp.c_str());
    return Fail(error, "cannot write " + path + ": " + std::strerror(written ? errno : writeErrno));
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    // Saved before unlink, which may overwrite errno.
    const int renameErrno = errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot replace " + path + ": " + std::strerror(renameErrno));
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  return WriteFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace pf::formats
