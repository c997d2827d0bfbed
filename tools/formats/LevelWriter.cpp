/*
 * Encodes a level's three tables into file bytes and converts them to and from text with one
 * record per line. The tables are stored in a fixed order of clips, elements and hint cuts, each
 * led by its own count. Parsing sorts lines into the tables by keyword, so lines of different
 * kinds may be mixed, and the formatter writes text that the parser accepts. Both directions work
 * on local data until they succeed.
 */
#include "tools/formats/LevelWriter.h"

#include <sstream>

#include "tools/formats/BigEndianWriter.h"
#include "tools/formats/ShortRecordText.h"

namespace pf::formats {

namespace {

// The largest value of a signed 16-bit count.
constexpr size_t kMaxCount = 32767;

bool CheckCount(size_t count, const char* what, std::string& error) {
  if (count <= kMaxCount) return true;
  error = std::to_string(count) + " " + what + " entries; a level holds at most 32767";
  return false;
}

}  // namespace

bool EncodeLevel(const LevelSource& level, std::vector<uint8_t>& bytes, std::string& error) {
  // All three sizes are checked before a byte is produced, so the casts below cannot overflow and
  // a refusal leaves `bytes` unchanged.
  if (!CheckCount(level.clips.size(), "clip", error) ||
      !CheckCount(level.elements.size(), "element", error) ||
      !CheckCount(level.hintCuts.size(), "hint cut", error)) {
    return false;
  }
  BigEndianWriter out;
  out.PutShort(static_cast<int16_t>(level.clips.size()));
  for (const auto& c : level.clips) {
    out.PutShort(c.folder);
    out.PutShort(c.clip);
  }
  out.PutShort(static_cast<int16_t>(level.elements.size()));
  for (const auto& e : level.elements) {
    // This order is the file layout. With one clip, one element and one hint cut, the level takes
    // 6 bytes of counts plus 4 + 18 + 10, so 38 bytes.
    for (int16_t v : {e.clipIndex, e.x, e.y, e.rotation, e.scaleX, e.scaleY, e.type, e.property, e.colour}) {
      out.PutShort(v);
    }
  }
  out.PutShort(static_cast<int16_t>(level.hintCuts.size()));
  for (const auto& h : level.hintCuts) {
    for (int16_t v : {h.cutNumber, h.startX, h.startY, h.endX, h.endY}) out.PutShort(v);
  }
  bytes = out.Take();
  return true;
}

bool WriteLevelFile(const std::string& path, const LevelSource& level, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!EncodeLevel(level, bytes, reason)) {
    if (error) *error = path + ": " + reason;
    return false;
  }
  return WriteBinaryFile(path, bytes, error);
}

bool ParseLevelText(const std::string& text, LevelSource& level, std::string& error) {
  // Cleared up front, so after a failed parse the caller holds an empty level and not the previous
  // one.
  level = LevelSource();
  std::vector<ShortRecord> records;
  if (!ParseShortRecords(text, records, error)) return false;
  LevelSource out;
  for (const auto& r : records) {
    const auto& v = r.values;
    if (r.keyword == "clip") {
      if (!CheckValueCount(r, 2, error)) return false;
      out.clips.push_back({v[0], v[1]});
    } else if (r.keyword == "element") {
      if (!CheckValueCount(r, 9, error)) return false;
      // The values fill the struct by position, so the order of the fields in LevelElementEntry is
      // also the order in the text. The count check above makes the nine accesses valid.
      out.elements.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
    } else if (r.keyword == "hint") {
      if (!CheckValueCount(r, 5, error)) return false;
      out.hintCuts.push_back({v[0], v[1], v[2], v[3], v[4]});
    } else {
      error = "line " + std::to_string(r.line) + ": unknown record '" + r.keyword + "'";
      return false;
    }
  }
  level = std::move(out);
  return true;
}

std::string FormatLevelText(const LevelSource& level) {
  std::ostringstream out;
  // The parser skips these '#' lines; they label the columns for whoever edits the text.
  out << "# clip <folder> <clip>\n";
  for (const auto& c : level.clips) out << "clip " << c.folder << ' ' << c.clip << '\n';
  out << "# element <clip index> <x> <y> <rotation> <scale x %> <scale y %> <type> <property> <colour>\n";
  for (const auto& e : level.elements) {
    out << "element " << e.clipIndex << ' ' << e.x << ' ' << e.y << ' ' << e.rotation << ' ' << e.scaleX
        << ' ' << e.scaleY << ' ' << e.type << ' ' << e.property << ' ' << e.colour << '\n';
  }
  out << "# hint <cut number> <start x> <start y> <end x> <end y>\n";
  for (const auto& h : level.hintCuts) {
    out << "hint " << h.cutNumber << ' ' << h.startX << ' ' << h.startY << ' ' << h.endX << ' ' << h.endY
        << '\n';
  }
  return out.str();
}

}  // namespace pf::formats
