#pragma once

// Line-oriented text of records "<keyword> <value> <value> ...", the readable source
// form of the 16-bit formats. '#' starts a comment; blank lines are skipped; every
// value must be a decimal integer within the signed 16-bit range.

#include <cstdint>
#include <string>
#include <vector>

namespace pf::formats {

struct ShortRecord {
  std::string keyword;
  std::vector<int16_t> values;
  int line = 0;
};

// False (with `error` naming the line) on a value that is not a 16-bit integer.
bool ParseShortRecords(const std::string& text, std::vector<ShortRecord>& records, std::string& error);

// "line N: <keyword> needs K values, got M" when the count differs.
bool CheckValueCount(const ShortRecord& record, size_t count, std::string& error);

}  // namespace pf::formats
