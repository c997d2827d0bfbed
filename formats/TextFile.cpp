/*
 * Decodes a text table by pulling big-endian 16-bit values through a FileCursor over a stream that
 * owns the buffer, block after block until the data ends. DecodeTextBytes joins the same path with
 * a copy of its input, because the stream frees what it is given.
 */
#include "formats/TextFile.h"

#include "formats/FileCursor.h"
#include "formats/ZVMemoryStream.h"

namespace pf::formats {

bool DecodeTextFile(unsigned char* buffer, uint32_t size, TextFile& out, std::string& error) {
  out = TextFile{};
  ZVHMemoryStream stream(buffer, size);
  FileCursor<ZVHMemoryStream> in(stream);
  auto fail = [&](const std::string& reason) {
    error = in.Where(reason);
    out = TextFile{};
    return false;
  };
  while (!in.AtEnd()) {
    const int count = in.S16();
    if (in.Overrun()) return fail("string count cut short");
    if (count < 0) return fail("negative string count " + std::to_string(count));
    // Each string takes at least its two length bytes, so a count of 100 needs 200 more bytes. The
    // check must come before the vector is sized, or a bad count would allocate for nothing.
    if (!in.Fits(count, 2)) return fail("string count " + std::to_string(count) + " runs past the end");
    std::vector<std::string> strings(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const int length = in.S16();
      if (in.Overrun()) return fail("string length cut short");
      if (length < 0) return fail("negative string length " + std::to_string(length));
      if (!in.Bytes(length, strings[static_cast<size_t>(i)])) {
        return fail("string of " + std::to_string(length) + " bytes runs past the end");
      }
    }
    out.count = count;
    out.strings = std::move(strings);
  }
  return true;
}

bool DecodeTextBytes(const uint8_t* data, size_t size, TextFile& out, std::string& error) {
  return DecodeTextFile(StreamCopy(data, size), static_cast<uint32_t>(size), out, error);
}

}  // namespace pf::formats
