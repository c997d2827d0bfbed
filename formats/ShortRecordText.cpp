/*
 * Splits text line by line into a keyword and its 16-bit values, stopping at the first bad value,
 * and leaves the number of values a keyword needs to a separate check.
 */
#include "formats/ShortRecordText.h"

#include <charconv>
#include <sstream>

namespace pf::formats {

bool ParseShortRecords(const std::string& text, std::vector<ShortRecord>& records, std::string& error) {
  records.clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so messages match the numbering of the text.
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    ShortRecord record;
    record.line = number;
    if (!(words >> record.keyword)) continue;
    std::string word;
    while (words >> word) {
      int value = 0;
      const char* end = word.data() + word.size();
      const auto [ptr, ec] = std::from_chars(word.data(), end, value);
      // Testing the end pointer refuses 12x, and testing the range before the cast keeps 40000
      // from turning into -25536.
      if (ec != std::errc() || ptr != end || value < INT16_MIN || value > INT16_MAX) {
        error = "line " + std::to_string(number) + ": '" + word + "' is not a 16-bit integer";
        return false;
      }
      record.values.push_back(static_cast<int16_t>(value));
    }
    records.push_back(std::move(record));
  }
  return true;
}

bool CheckValueCount(const ShortRecord& record, size_t count, std::string& error) {
  if (record.values.size() == count) return true;
  error = "line " + std::to_string(record.line) + ": " + record.keyword + " needs " + std::to_string(count) +
          " values, got " + std::to_string(record.values.size());
  return false;
}

}  // namespace pf::formats
