#pragma once

// Bounds-checked reading on top of the byte streams. The streams themselves return 0 past the end;
// the studio's loaders need to know that it happened, and need to refuse a count that promises more
// records than the data can hold before they allocate for it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pf::formats {

template <class Stream>
class FileCursor {
 public:
  explicit FileCursor(Stream& stream) : stream_(stream) {}

  int16_t S16() {
    if (stream_.Remaining() < 2) overrun_ = true;
    return stream_.ReadShort();
  }
  int32_t S32() {
    if (stream_.Remaining() < 4) overrun_ = true;
    return stream_.ReadInt();
  }
  // `count` raw bytes appended to `out`; false (and overrun) when the data is shorter.
  bool Bytes(int count, std::string& out) {
    if (count <= 0) return true;
    if (stream_.Remaining() < static_cast<uint32_t>(count)) {
      overrun_ = true;
      return false;
    }
    out.reserve(out.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(static_cast<char>(stream_.ReadUByte()));
    return true;
  }

  // Whether `count` records of at least `minBytes` each can still follow.
  bool Fits(int count, uint32_t minBytes) const {
    return count <= 0 || static_cast<uint64_t>(count) * minBytes <= stream_.Remaining();
  }

  bool AtEnd() const { return stream_.IsEof(); }
  bool Overrun() const { return overrun_; }
  uint32_t Position() const { return stream_.GetPosition(); }

  // "reason at byte N"
  std::string Where(const std::string& reason) const {
    return reason + " at byte " + std::to_string(stream_.GetPosition());
  }

 private:
  Stream& stream_;
  bool overrun_ = false;
};

// The streams own and free a malloc'd buffer, so decoding caller-held bytes starts from a copy.
inline unsigned char* StreamCopy(const uint8_t* data, size_t size) {
  auto* copy = static_cast<unsigned char*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(copy, data, size);
  return copy;
}

}  // namespace pf::formats
