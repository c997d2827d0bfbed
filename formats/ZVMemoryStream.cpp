/*
 * Implements the typed reads of both streams, which narrow the result of the shared ReadBigEndian
 * to their own width and sign.
 */
#include "formats/ZVMemoryStream.h"

#include <cstdlib>

namespace pf::formats {

// A null buffer gets size 0 whatever length says, so the stream starts at its end and no read
// touches the pointer.
BigEndianCursor::BigEndianCursor(unsigned char* buffer, uint32_t length)
    : data(buffer), size(buffer ? length : 0) {}

BigEndianCursor::~BigEndianCursor() {
  std::free(data);
}

// Bytes past the end count as 0.
uint32_t BigEndianCursor::ReadBigEndian(int n) {
  uint32_t value = 0;
  for (int i = 0; i < n; ++i) {
    uint32_t byte = 0;
    if (position < size) {
      byte = data[position];
      ++position;
    }
    // The bytes 12 34 give 0x1234, while a lone 12 at the end of the data gives 0x1200.
    value = (value << 8) | byte;
  }
  return value;
}

int16_t ZVMemoryStream::ReadShort() {
  return static_cast<int16_t>(static_cast<uint16_t>(ReadBigEndian(2)));
}

uint8_t ZVMemoryStream::ReadByte() {
  return static_cast<uint8_t>(ReadBigEndian(1));
}

int16_t ZVHMemoryStream::ReadShort() {
  return static_cast<int16_t>(static_cast<uint16_t>(ReadBigEndian(2)));
}

uint8_t ZVHMemoryStream::ReadUByte() {
  return static_cast<uint8_t>(ReadBigEndian(1));
}

int8_t ZVHMemoryStream::ReadByte() {
  return static_cast<int8_t>(static_cast<uint8_t>(ReadBigEndian(1)));
}

int32_t ZVHMemoryStream::ReadInt() {
  return static_cast<int32_t>(ReadBigEndian(4));
}

}  // namespace pf::formats
