#pragma once

#include <cstdint>

// Big-endian cursors over a whole file held in memory. Every multi-byte value
// of the game's data files is big-endian and every 16-bit value is signed.
//
// The stream owns the buffer it is given (allocated with malloc, as the file
// utilities hand it out) and frees it. A read past the end yields 0 for the
// missing bytes and leaves the stream at its end, so that the callers' loops,
// which test IsEof() between records only, always finish.

class ZVMemoryStream {
 public:
  ZVMemoryStream(unsigned char* buffer, uint32_t length);
  ~ZVMemoryStream();
  ZVMemoryStream(const ZVMemoryStream&) = delete;
  ZVMemoryStream& operator=(const ZVMemoryStream&) = delete;

  bool IsEof() const { return position >= size; }
  int16_t ReadShort();
  uint8_t ReadByte();

  uint32_t GetPosition() const { return position; }
  uint32_t GetSize() const { return size; }
  // Bytes left to read; callers use it to check a count before allocating.
  uint32_t Remaining() const { return position >= size ? 0 : size - position; }

 private:
  uint32_t position = 0;
  unsigned char* data = nullptr;
  uint32_t size = 0;
};

class ZVHMemoryStream {
 public:
  ZVHMemoryStream(unsigned char* buffer, uint32_t length);
  ~ZVHMemoryStream();
  ZVHMemoryStream(const ZVHMemoryStream&) = delete;
  ZVHMemoryStream& operator=(const ZVHMemoryStream&) = delete;

  bool IsEof() const { return position >= size; }
  int16_t ReadShort();
  uint8_t ReadUByte();
  int8_t ReadByte();
  int32_t ReadInt();

  uint32_t GetPosition() const { return position; }
  uint32_t GetSize() const { return size; }
  uint32_t Remaining() const { return position >= size ? 0 : size - position; }

 private:
  uint32_t position = 0;
  unsigned char* data = nullptr;
  uint32_t size = 0;
};
