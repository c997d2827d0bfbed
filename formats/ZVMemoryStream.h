#pragma once

#include <cstdint>

// Big-endian cursors over a whole file held in memory. Every multi-byte value
// of the game's data files is big-endian and every 16-bit value is signed.
//
// The stream owns the buffer it is given (allocated with malloc, as the file
// utilities hand it out) and frees it. A read past the end yields 0 for the
// missing bytes and leaves the stream at its end, so that the callers' loops,
// which test IsEof() between records only, always finish.

namespace pf::formats {

// The buffer, the position and the reads both streams share.
class BigEndianCursor {
 public:
  BigEndianCursor(const BigEndianCursor&) = delete;
  BigEndianCursor& operator=(const BigEndianCursor&) = delete;

  bool IsEof() const { return position >= size; }
  uint32_t GetPosition() const { return position; }
  uint32_t GetSize() const { return size; }
  // Bytes left to read; callers use it to check a count before allocating.
  uint32_t Remaining() const { return position >= size ? 0 : size - position; }

 protected:
  BigEndianCursor(unsigned char* buffer, uint32_t length);
  ~BigEndianCursor();
  // The next n bytes (at most 4) as one big-endian number.
  uint32_t ReadBigEndian(int n);

 private:
  uint32_t position = 0;
  unsigned char* data = nullptr;
  uint32_t size = 0;
};

class ZVMemoryStream : public BigEndianCursor {
 public:
  ZVMemoryStream(unsigned char* buffer, uint32_t length) : BigEndianCursor(buffer, length) {}

  int16_t ReadShort();
  uint8_t ReadByte();
};

class ZVHMemoryStream : public BigEndianCursor {
 public:
  ZVHMemoryStream(unsigned char* buffer, uint32_t length) : BigEndianCursor(buffer, length) {}

  int16_t ReadShort();
  uint8_t ReadUByte();
  int8_t ReadByte();
  int32_t ReadInt();
};

}  // namespace pf::formats

// The game names the two streams without a namespace, as it always has.
using pf::formats::ZVHMemoryStream;
using pf::formats::ZVMemoryStream;
