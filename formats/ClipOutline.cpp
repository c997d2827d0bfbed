/*
 * Converts clip outlines between file bytes, text, records and a drawable mesh, with the records
 * as the common form in the middle. Decoding reads records until the stream ends, validates them
 * together and then builds the mesh. Encoding runs the same validation before it writes a byte.
 * The text parser checks only syntax, so values from text meet the size and index rules when they
 * are encoded.
 */
#include "formats/ClipOutline.h"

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

// Sizes of at least 1 also keep ClipOutlineMesh from dividing by zero.
bool CheckSize(int16_t width, int16_t height, std::string& reason) {
  if (width >= 1 && height >= 1) return true;
  reason = "picture size " + std::to_string(width) + " x " + std::to_string(height);
  return false;
}

// The mesh is drawn straight from the appended lists; an index past the vertices would
// make GL read outside them.
bool CheckIndices(const std::vector<ClipOutlineSource>& records, std::string& reason) {
  // The total over all records comes first, because indices are not offset per record: one in an
  // early record may refer to a vertex of a later one.
  size_t vertexCount = 0;
  for (const auto& record : records) vertexCount += record.vertices.size();
  // Position counted across all records, for the error message.
  size_t at = 0;
  for (const auto& record : records) {
    for (int16_t index : record.indices) {
      // Tested after the same cut to 8 bits that the mesh applies: 260 becomes 4, and -1 becomes
      // 255, which needs at least 256 vertices.
      const auto low = static_cast<uint8_t>(static_cast<uint16_t>(index) & 0xFF);
      if (low >= vertexCount) {
        reason = "index " + std::to_string(at) + " refers to vertex " + std::to_string(low) + " of " +
                 std::to_string(vertexCount);
        return false;
      }
      ++at;
    }
  }
  return true;
}

// Reads size, vertex count, vertices, index count and indices, in the order EncodeClipOutline
// writes them. Index values are not judged here, since that needs the vertices of every record.
bool DecodeRecord(ZVMemoryStream& stream, ClipOutlineSource& record, std::string& reason) {
  if (stream.Remaining() < 4) {
    reason = "file ends inside the picture size";
    return false;
  }
  record.width = stream.ReadShort();
  record.height = stream.ReadShort();
  if (!CheckSize(record.width, record.height, reason)) return false;
  int16_t count = 0;
  if (!ReadCheckedCount(stream, "vertex", 4, count, reason)) return false;
  // ReadCheckedCount has confirmed that count × 4 bytes remain, so the loop reads without further
  // checks.
  record.vertices.resize(static_cast<size_t>(count));
  for (ClipPoint& p : record.vertices) {
    p.x = stream.ReadShort();
    p.y = stream.ReadShort();
  }
  if (!ReadCheckedCount(stream, "index", 2, count, reason)) return false;
  record.indices.resize(static_cast<size_t>(count));
  for (int16_t& index : record.indices) index = stream.ReadShort();
  return true;
}

}  // namespace

bool ValidateClipOutline(const std::vector<ClipOutlineSource>& records, std::string& reason) {
  for (size_t r = 0; r < records.size(); ++r) {
    const auto& record = records[r];
    if (!CheckSize(record.width, record.height, reason)) return false;
    // 32767 is the largest int16_t, so the count casts in EncodeClipOutline lose nothing.
    if (record.vertices.size() > 32767 || record.indices.size() > 32767) {
      reason = "outline record " + std::to_string(r) + " has more than 32767 vertices or indices";
      return false;
    }
  }
  return CheckIndices(records, reason);
}

bool DecodeClipOutlineRecords(ZVMemoryStream& stream, std::vector<ClipOutlineSource>& records,
                              std::string& reason) {
  records.clear();
  // Records gather in a local list and reach the caller only after validation, so a failure part
  // way leaves the output empty.
  std::vector<ClipOutlineSource> out;
  // Leftover bytes too few for a size start another record and make the whole file fail.
  while (!stream.IsEof()) {
    out.emplace_back();
    if (!DecodeRecord(stream, out.back(), reason)) return false;
  }
  if (!ValidateClipOutline(out, reason)) return false;
  records = std::move(out);
  return true;
}

// Expects records that passed ValidateClipOutline. Positions stay in picture pixels, and each
// record's texture coordinates use that record's own size.
ClipOutlineData ClipOutlineMesh(const std::vector<ClipOutlineSource>& records) {
  ClipOutlineData out;
  size_t vertices = 0, indices = 0;
  for (const auto& record : records) {
    vertices += record.vertices.size();
    indices += record.indices.size();
  }
  out.vertices.reserve(vertices);
  out.indices.reserve(indices);
  for (const auto& record : records) {
    const float w = record.width;
    const float h = record.height;
    for (const ClipPoint& p : record.vertices) {
      VertexRecord vertex;
      vertex.x = p.x;
      vertex.y = p.y;
      // In a 100 x 50 picture the vertex (25, 10) gets u = 0.25 and v = 1 - 0.2 = 0.8; v is
      // flipped because y runs upwards.
      vertex.u = vertex.x / w;
      vertex.v = 1.0f - vertex.y / h;
      out.vertices.push_back(vertex);
    }
    for (int16_t index : record.indices) {
      out.indices.push_back(static_cast<uint8_t>(static_cast<uint16_t>(index) & 0xFF));
    }
  }
  return out;
}

bool DecodeClipOutline(ZVMemoryStream& stream, ClipOutlineData& outline, std::string& reason) {
  outline = ClipOutlineData();
  std::vector<ClipOutlineSource> records;
  if (!DecodeClipOutlineRecords(stream, records, reason)) return false;
  outline = ClipOutlineMesh(records);
  return true;
}

bool DecodeClipOutline(const unsigned char* data, size_t size, ClipOutlineData& outline,
                       std::string& reason) {
  outline = ClipOutlineData();
  // The stream takes a 32-bit size, so a larger one is refused before the cast below could shorten
  // it.
  if (size > UINT32_MAX) {
    reason = "file too large";
    return false;
  }
  // The stream frees its buffer, hence the copy of the caller's data.
  ZVMemoryStream stream(StreamCopy(data, size), static_cast<uint32_t>(size));
  return DecodeClipOutline(stream, outline, reason);
}

// Validation comes first, so `bytes` keeps its old content when the records are refused.
bool EncodeClipOutline(const std::vector<ClipOutlineSource>& records, std::vector<uint8_t>& bytes,
                       std::string& error) {
  if (!ValidateClipOutline(records, error)) return false;
  BigEndianWriter out;
  for (const auto& record : records) {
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
  return WriteFileAtomically(path, bytes, error);
}

// A size line opens a record, and the vertex and indices lines after it go to the latest one.
// `records` stays empty on failure.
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
    if (out.empty()) {
      error = "line " + std::to_string(line.line) + ": " + line.keyword + " before the first size line";
      return false;
    }
    if (line.keyword == "vertex") {
      if (!CheckValueCount(line, 2, error)) return false;
      out.back().vertices.push_back({line.values[0], line.values[1]});
    } else {
      // Any number of values per line is taken, and several lines build one list in order.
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
    // Three indices per line, one triangle each; the inner bound handles a remainder, so 7 indices
    // give lines of 3, 3 and 1.
    for (size_t i = 0; i < record.indices.size(); i += 3) {
      out << "indices";
      for (size_t j = i; j < i + 3 && j < record.indices.size(); ++j) out << ' ' << record.indices[j];
      out << '\n';
    }
  }
  return out.str();
}

}  // namespace pf::formats
