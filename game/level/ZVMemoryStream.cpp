/*
 * Walks a memory buffer from front to back, building numbers with the high byte first. Both
 * classes share ReadBigEndian, which advances the position by the bytes it really read, and differ
 * in the types they return.
 */
#include "level/ZVMemoryStream.h"

#include <cstdlib>

namespace {

// Reads n bytes big-endian from data[pos..]; bytes past the end count as 0.
uint32_t ReadBigEndian(const unsigned char* data, uint32_t size, uint32_t& pos, int n) {
  uint32_t value = 0;
  for (int i = 0; i < n; ++i) {
    uint32_t byte = 0;
    if (pos < size) {
      byte = data[pos];
      ++pos;
    }
    // The bytes 01 2C give 300. If only the 01 is left, the missing byte counts as 0 and the
    // result is 256.
    value = (value << 8) | byte;
  }
  if (pos > size) pos = size;
  return value;
}

}  // namespace

// A null buffer gets size 0, so the stream is at its end from the start.
ZVMemoryStream::ZVMemoryStream(unsigned char* buffer, uint32_t length)
    : data(buffer), size(buffer ? length : 0) {}

ZVMemoryStream::~ZVMemoryStream() { std::free(data); }

int16_t ZVMemoryStream::ReadShort() {
  // Going through the unsigned 16-bit type keeps the bit pattern: FF FE reads as -2.
  return static_cast<int16_t>(static_cast<uint16_t>(ReadBigEndian(data, size, position, 2)));
}

uint8_t ZVMemoryStream::ReadByte() { return static_cast<uint8_t>(ReadBigEndian(data, size, position, 1)); }

ZVHMemoryStream::ZVHMemoryStream(unsigned char* buffer, uint32_t length)
    : data(buffer), size(buffer ? length : 0) {}

ZVHMemoryStream::~ZVHMemoryStream() { std::free(data); }

int16_t ZVHMemoryStream::ReadShort() {
  return static_cast<int16_t>(static_cast<uint16_t>(ReadBigEndian(data, size, position, 2)));
}

uint8_t ZVHMemoryStream::ReadUByte() { return static_cast<uint8_t>(ReadBigEndian(data, size, position, 1)); }

int8_t ZVHMemoryStream::ReadByte() {
  return static_cast<int8_t>(static_cast<uint8_t>(ReadBigEndian(data, size, position, 1)));
}

int32_t ZVHMemoryStream::ReadInt() {
  return static_cast<int32_t>(ReadBigEndian(data, size, position, 4));
}
