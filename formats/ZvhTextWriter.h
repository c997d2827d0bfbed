#pragma once

// Writer and readable source form of a zvh text table ("Texts/TextFolder" + f + "/ZVText" + n +
// "_EN"): one block of the string count and the strings (length, bytes), big-endian signed 16-bit.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/TextFile.h"

namespace pf::formats {

// False (with `error` set) for more than 32767 strings or a string longer than 32767 bytes.
bool EncodeZvhText(const std::vector<std::string>& strings, std::vector<uint8_t>& bytes, std::string& error);
bool WriteZvhTextFile(const std::string& path, const std::vector<std::string>& strings,
                      std::string* error = nullptr);

// Source form, one string a line, in order (string 0 first; '#' starts a comment):
//   string "Level Mastered"
//   string "Line one\nline two"
bool ParseZvhTextText(const std::string& text, std::vector<std::string>& strings, std::string& error);
std::string FormatZvhTextText(const std::vector<std::string>& strings);

}  // namespace pf::formats
