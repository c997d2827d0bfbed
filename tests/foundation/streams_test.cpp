/*
 * Pins down how ZVMemoryStream and ZVHMemoryStream decode big-endian bytes, how they sign them,
 * and what they do at the end of their data. The literal bytes go through one helper that copies
 * them to the heap, and the stream that receives the copy owns it, so no test frees a buffer.
 * Reads advance the position, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/ZVMemoryStream.h"

namespace {

// The streams take ownership of a malloc'd buffer, as the file utilities hand out.
unsigned char* Buffer(const std::vector<unsigned char>& bytes) {
  // malloc(0) may return null, which would make an empty buffer look like the failed file read
  // tested below, so at least one byte is allocated.
  auto* data = static_cast<unsigned char*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  return data;
}

struct ShortCase {
  std::vector<unsigned char> bytes;
  int16_t expected;
};

TEST(Streams, ReadShortIsBigEndianAndSigned) {
  const ShortCase cases[] = {
      {{0xFF, 0xFE}, -2},  {{0x80, 0x00}, -32768}, {{0x7F, 0xFF}, 32767},
      {{0x01, 0x2C}, 300}, {{0x00, 0x00}, 0},
  };
  for (const auto& c : cases) {
    // Each stream needs its own copy: both own their buffer, and a shared one would be freed
    // twice.
    ZVMemoryStream a(Buffer(c.bytes), 2);
    ZVHMemoryStream b(Buffer(c.bytes), 2);
    EXPECT_EQ(a.ReadShort(), c.expected);
    EXPECT_EQ(b.ReadShort(), c.expected);
    EXPECT_TRUE(a.IsEof());
    EXPECT_TRUE(b.IsEof());
  }
}

TEST(Streams, ByteReadsDifferInSign) {
  ZVMemoryStream plain(Buffer({0x80, 0xFF, 0x7F}), 3);
  EXPECT_EQ(plain.ReadByte(), 128);
  EXPECT_EQ(plain.ReadByte(), 255);
  EXPECT_EQ(plain.ReadByte(), 127);

  ZVHMemoryStream zvh(Buffer({0x80, 0x80, 0xFF, 0x7F}), 4);
  EXPECT_EQ(zvh.ReadUByte(), 128);
  EXPECT_EQ(zvh.ReadByte(), -128);
  EXPECT_EQ(zvh.ReadByte(), -1);
  EXPECT_EQ(zvh.ReadByte(), 127);
}

TEST(Streams, ReadIntIsBigEndian) {
  ZVHMemoryStream s(Buffer({0x00, 0x00, 0x01, 0x2C, 0xFF, 0xFF, 0xFF, 0xFE, 0x80, 0, 0, 0}), 12);
  EXPECT_EQ(s.ReadInt(), 300);
  EXPECT_EQ(s.ReadInt(), -2);
  EXPECT_EQ(s.ReadInt(), INT32_MIN);
  EXPECT_TRUE(s.IsEof());
}

TEST(Streams, EmptyStreamIsAtEndAndReadsZero) {
  ZVMemoryStream a(Buffer({}), 0);
  EXPECT_TRUE(a.IsEof());
  EXPECT_EQ(a.ReadShort(), 0);
  EXPECT_EQ(a.ReadByte(), 0);
  EXPECT_EQ(a.GetPosition(), 0u);

  ZVHMemoryStream b(nullptr, 10);  // a failed file read hands over null
  EXPECT_TRUE(b.IsEof());
  EXPECT_EQ(b.ReadInt(), 0);
}

TEST(Streams, ReadPastEndKeepsAvailableBytesAndStopsAtEnd) {
  ZVHMemoryStream s(Buffer({0x12, 0x34, 0x56}), 3);
  EXPECT_EQ(s.ReadInt(), 0x12345600);  // missing fourth byte reads 0
  EXPECT_EQ(s.GetPosition(), 3u);
  EXPECT_TRUE(s.IsEof());
  EXPECT_EQ(s.ReadShort(), 0);
  EXPECT_EQ(s.GetPosition(), 3u);

  ZVMemoryStream t(Buffer({0xAB}), 1);
  // As an int 0xAB00 is 43776; the cast turns it into -21760, the signed value ReadShort returns.
  EXPECT_EQ(t.ReadShort(), static_cast<int16_t>(0xAB00));
  EXPECT_TRUE(t.IsEof());
  EXPECT_EQ(t.Remaining(), 0u);
}

TEST(Streams, EofAfterExactlySizeBytes) {
  ZVMemoryStream s(Buffer({1, 2, 3, 4, 5}), 5);
  EXPECT_FALSE(s.IsEof());
  s.ReadShort();
  s.ReadShort();
  // Two shorts used four of the five bytes.
  EXPECT_FALSE(s.IsEof());
  EXPECT_EQ(s.Remaining(), 1u);
  s.ReadByte();
  EXPECT_TRUE(s.IsEof());
}

}  // namespace
