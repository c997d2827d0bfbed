#pragma once

// A zvh text table ("ZVText" + n + "_EN"): blocks of a count N and N strings (length, then the
// bytes), big-endian signed 16-bit, until the end of the data. Each block replaces the one before.

#include <cstdint>
#include <string>
#include <vector>

namespace pf::formats {

struct TextFile {
  int count = 0;                     // as read from the last block
  std::vector<std::string> strings;  // raw bytes, handed to the labels unchanged
};

// Takes ownership of a malloc() buffer. Refused (false, `error` set) when a count or a length is
// negative or runs past the end of the data.
bool DecodeTextFile(unsigned char* buffer, uint32_t size, TextFile& out, std::string& error);
bool DecodeTextBytes(const uint8_t* data, size_t size, TextFile& out, std::string& error);

}  // namespace pf::formats
