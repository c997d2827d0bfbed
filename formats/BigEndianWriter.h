#pragma once

// Byte sink for the studio's big-endian data formats: every multi-byte value is
// written most significant byte first, the way the game's byte streams read it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The writers' files go out through the one atomic write.
#include "formats/AtomicFile.h"

namespace pf::formats {

class BigEndianWriter {
 public:
  void PutShort(int16_t value);
  void PutUByte(uint8_t value) { bytes_.push_back(value); }
  void PutByte(int8_t value) { bytes_.push_back(static_cast<uint8_t>(value)); }
  void PutInt(int32_t value);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }
  size_t size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace pf::formats
