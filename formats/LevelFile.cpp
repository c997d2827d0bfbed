/*
 * Converts a level between its stored bytes, a LevelSource in memory and a line-based text. Bytes
 * are read by DecodeLevelFile and made by EncodeLevel, and both call ValidateLevel, so the limits
 * are kept in one place. The text functions work on the same structure but leave the clip index
 * check to EncodeLevel. The decoder and the text parser fill a local level and move it to the
 * caller's at the end, so a failure leaves the caller with an empty one.
 */
#include "formats/LevelFile.h"

#include <sstream>
#include <utility>

#include "formats/AtomicFile.h"
#include "formats/BigEndianWriter.h"
#include "formats/CheckedCount.h"
#include "formats/FileCursor.h"
#include "formats/ShortRecordText.h"
#include "formats/ZVMemoryStream.h"

namespace pf::formats {

namespace {

// Entry sizes are the number of 16-bit fields times two: 2, 9 and 5 fields give 4, 18 and 10
// bytes. They must follow any change to the records, since ReadCheckedCount is given them to test
// a count before the table is resized.
constexpr uint32_t kClipEntryBytes = 4;
constexpr uint32_t kElementEntryBytes = 18;
constexpr uint32_t kHintCutEntryBytes = 10;
constexpr size_t kMaxCount = 32767;

bool CheckCount(size_t count, const char* what, std::string& reason) {
  if (count <= kMaxCount) return true;
  reason = std::to_string(count) + " " + what + " entries; a level holds at most 32767";
  return false;
}

}  // namespace

// The table sizes are tested first, then the elements in order, so reason describes the first
// fault found.
bool ValidateLevel(const LevelSource& level, std::string& reason) {
  if (!CheckCount(level.clips.size(), "clip", reason) ||
      !CheckCount(level.elements.size(), "element", reason) ||
      !CheckCount(level.hintCuts.size(), "hint cut", reason)) {
    return false;
  }
  for (size_t i = 0; i < level.elements.size(); ++i) {
    const int16_t clipIndex = level.elements[i].clipIndex;
    // With three clips the indexes 0 to 2 pass, while 3 and -1 are refused. With an empty clip
    // table no element can pass.
    if (clipIndex < 0 || static_cast<size_t>(clipIndex) >= level.clips.size()) {
      reason = "element " + std::to_string(i) + " uses clip " + std::to_string(clipIndex) +
               " but the clip table has " + std::to_string(level.clips.size()) + " entries";
      return false;
    }
  }
  return true;
}

bool DecodeLevelFile(ZVMemoryStream& stream, LevelSource& level, std::string& reason) {
  level = LevelSource();
  // Tested apart from the counts so that an empty file gets its own reason instead of a complaint
  // about the clip count.
  if (stream.IsEof()) {
    reason = "empty file";
    return false;
  }
  LevelSource out;

  int16_t count = 0;
  if (!ReadCheckedCount(stream, "clip", kClipEntryBytes, count, reason)) return false;
  out.clips.resize(static_cast<size_t>(count));
  for (LevelClipEntry& clip : out.clips) {
    clip.folder = stream.ReadShort();
    clip.clip = stream.ReadShort();
  }

  if (!ReadCheckedCount(stream, "element", kElementEntryBytes, count, reason)) return false;
  out.elements.resize(static_cast<size_t>(count));
  for (LevelElementEntry& e : out.elements) {
    // The order of this list is the order in the file. EncodeLevel has the same list, and the two
    // must change together or the values land in the wrong fields.
    for (int16_t* field :
         {&e.clipIndex, &e.x, &e.y, &e.rotation, &e.scaleX, &e.scaleY, &e.type, &e.property, &e.colour}) {
      *field = stream.ReadShort();
    }
  }
  // The same checks as the encoder's, before the hint cuts so that the first fault is named.
  if (!ValidateLevel(out, reason)) return false;

  // The hint cut table was still empty when ValidateLevel ran above. Its length needs no second
  // test against 32767, because count is an int16_t.
  if (!ReadCheckedCount(stream, "hint cut", kHintCutEntryBytes, count, reason)) return false;
  out.hintCuts.resize(static_cast<size_t>(count));
  for (LevelHintCutEntry& h : out.hintCuts) {
    for (int16_t* field : {&h.cutNumber, &h.startX, &h.startY, &h.endX, &h.endY}) *field = stream.ReadShort();
  }

  // The format is one block per file; trailing data means a damaged or mis-built file.
  if (!stream.IsEof()) {
    reason = std::to_string(stream.Remaining()) + " bytes after the level block (one block per file)";
    return false;
  }
  level = std::move(out);
  return true;
}

bool DecodeLevelFile(const unsigned char* data, size_t size, LevelSource& level, std::string& reason) {
  level = LevelSource();
  // The stream takes a 32-bit size. Without this test a buffer of 4 GiB plus 10 bytes would be
  // decoded as if it had 10.
  if (size > UINT32_MAX) {
    reason = "file too large";
    return false;
  }
  ZVMemoryStream stream(StreamCopy(data, size), static_cast<uint32_t>(size));
  return DecodeLevelFile(stream, level, reason);
}

// The result has 6 bytes for the three counts plus 4, 18 and 10 for each clip, element and hint
// cut: one clip and two elements make 6 + 4 + 36 = 46 bytes. The caller's bytes are replaced only
// on success.
bool EncodeLevel(const LevelSource& level, std::vector<uint8_t>& bytes, std::string& error) {
  if (!ValidateLevel(level, error)) return false;
  BigEndianWriter out;
  out.PutShort(static_cast<int16_t>(level.clips.size()));
  for (const auto& c : level.clips) {
    out.PutShort(c.folder);
    out.PutShort(c.clip);
  }
  out.PutShort(static_cast<int16_t>(level.elements.size()));
  for (const auto& e : level.elements) {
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
  return WriteFileAtomically(path, bytes, error);
}

// The keyword picks the table, so the three kinds of line may be mixed. An element may stand
// before the clip it uses, since its index is not compared with the clip table here.
bool ParseLevelText(const std::string& text, LevelSource& level, std::string& error) {
  level = LevelSource();
  std::vector<ShortRecord> records;
  if (!ParseShortRecords(text, records, error)) return false;
  LevelSource out;
  for (const auto& r : records) {
    const auto& v = r.values;
    if (r.keyword == "clip") {
      // The number of values must be known before v is indexed; the same holds for the two kinds
      // below.
      if (!CheckValueCount(r, 2, error)) return false;
      out.clips.push_back({v[0], v[1]});
    } else if (r.keyword == "element") {
      if (!CheckValueCount(r, 9, error)) return false;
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

// Writes the tables one after the other, clips first, whatever order the lines had in a parsed
// text. The heading lines start with '#', so they can stay in when the text is parsed again.
std::string FormatLevelText(const LevelSource& level) {
  std::ostringstream out;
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
