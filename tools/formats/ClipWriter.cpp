/*
 * Turns clip outline records into file bytes and converts them to and from an editable text form.
 * Encoding and parsing build their result in a local variable and hand it over only on success, so
 * a failed encode leaves the caller's bytes as they were, while a failed parse leaves the record
 * list empty. Writing a file encodes everything first, so a refused record is reported before the
 * path is used for output.
 */
#include "tools/formats/ClipWriter.h"

#include <sstream>

#include "tools/formats/BigEndianWriter.h"
#include "tools/formats/ShortRecordText.h"

namespace pf::formats {

bool EncodeClipOutline(const std::vector<ClipOutlineSource>& records, std::vector<uint8_t>& bytes,
                       std::string& error) {
  BigEndianWriter out;
  // No record count is written; the records simply follow one another. One with 3 vertices and 3
  // indices takes 2+2+2+12+2+6 = 26 bytes.
  for (size_t r = 0; r < records.size(); ++r) {
    const auto& record = records[r];
    // Both counts are stored as signed 16-bit values, so this has to come before the casts below:
    // 32768 would turn negative.
    if (record.vertices.size() > 32767 || record.indices.size() > 32767) {
      error = "outline record " + std::to_string(r) + " has more than 32767 vertices or indices";
      return false;
    }
    out.PutShort(record.width);
    out.PutShort(record.height);
    out.PutShort(static_cast<int16_t>(record.vertices.size()));
    for (const auto& p : record.vertices) {
      out.PutShort(p.x);
      out.PutShort(p.y);
    }
    out.PutShort(static_cast<int16_t>(record.indices.size()));
    for (int16_t index : record.indices) out.PutShort(index);
  }
  bytes = out.Take();
  return true;
}

bool WriteClipOutlineFile(const std::string& path, const std::vector<ClipOutlineSource>& records,
                          std::string* error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!EncodeClipOutline(records, bytes, reason)) {
    if (error) *error = path + ": " + reason;
    return false;
  }
  return WriteBinaryFile(path, bytes, error);
}

bool ParseClipOutlineText(const std::string& text, std::vector<ClipOutlineSource>& records,
                          std::string& error) {
  records.clear();
  std::vector<ShortRecord> lines;
  if (!ParseShortRecords(text, lines, error)) return false;
  std::vector<ClipOutlineSource> out;
  for (const auto& line : lines) {
    if (line.keyword == "size") {
      if (!CheckValueCount(line, 2, error)) return false;
      ClipOutlineSource record;
      record.width = line.values[0];
      record.height = line.values[1];
      out.push_back(std::move(record));
      continue;
    }
    if (line.keyword != "vertex" && line.keyword != "indices") {
      error = "line " + std::to_string(line.line) + ": unknown record '" + line.keyword + "'";
      return false;
    }
    // vertex and indices lines belong to the latest size line; without one, back() below would be
    // undefined behaviour.
    if (out.empty()) {
      error = "line " + std::to_string(line.line) + ": " + line.keyword + " before the first size line";
      return false;
    }
    if (line.keyword == "vertex") {
      if (!CheckValueCount(line, 2, error)) return false;
      out.back().vertices.push_back({line.values[0], line.values[1]});
    } else {
      out.back().indices.insert(out.back().indices.end(), line.values.begin(), line.values.end());
    }
  }
  records = std::move(out);
  return true;
}

std::string FormatClipOutlineText(const std::vector<ClipOutlineSource>& records) {
  std::ostringstream out;
  for (const auto& record : records) {
    out << "size " << record.width << ' ' << record.height << '\n';
    for (const auto& p : record.vertices) out << "vertex " << p.x << ' ' << p.y << '\n';
    // Three indices go on a line, so each full line is one triangle. Seven indices give lines of
    // 3, 3 and 1, which the parser joins again.
    for (size_t i = 0; i < record.indices.size(); i += 3) {
      out << "indices";
      for (size_t j = i; j < i + 3 && j < record.indices.size(); ++j) out << ' ' << record.indices[j];
      out << '\n';
    }
  }
  return out.str();
}

}  // namespace pf::formats
