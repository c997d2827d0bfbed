/*
 * Appends integers to a byte buffer with the most significant byte first, and saves finished bytes
 * to a file, creating its folder when needed.
 */
#include "tools/formats/BigEndianWriter.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace pf::formats {

void BigEndianWriter::PutShort(int16_t value) {
  // Shifting the unsigned form keeps negative values exact: -2 becomes 0xFFFE and is stored as FF
  // FE.
  const auto bits = static_cast<uint16_t>(value);
  bytes_.push_back(static_cast<uint8_t>(bits >> 8));
  bytes_.push_back(static_cast<uint8_t>(bits & 0xFF));
}

void BigEndianWriter::PutInt(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<uint8_t>((bits >> shift) & 0xFF));
}

bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  const std::filesystem::path target(path);
  if (target.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
      if (error) *error = "cannot create folder " + target.parent_path().string() + ": " + ec.message();
      return false;
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    if (error) *error = "cannot open " + path + " for writing";
    return false;
  }
  // An empty vector skips fwrite and leaves an empty file.
  const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
  // Buffered bytes can still fail to reach the disk while closing, so the close result counts too.
  const bool closed = std::fclose(file) == 0;
  if (written != bytes.size() || !closed) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace pf::formats
