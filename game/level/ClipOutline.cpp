/*
 * Turns the bytes of an outline file into the vertex and index lists of a mesh. The buffer
 * overload copies the caller's bytes into a block that a stream owns, then calls the stream
 * overload, which runs DecodeRecord until the stream ends. Records gather in a local result that
 * is moved to the caller only after each index has been checked.
 */
#include "level/ClipOutline.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "level/CheckedCount.h"
#include "level/ZVMemoryStream.h"

namespace {

// Appends one record to `out`. On failure `out` may hold part of a record, which is why the caller
// passes a local.
bool DecodeRecord(ZVMemoryStream& stream, ClipOutlineData& out, std::string& reason) {
  if (stream.Remaining() < 4) {
    reason = "file ends inside the picture size";
    return false;
  }
  const int16_t width = stream.ReadShort();
  const int16_t height = stream.ReadShort();
  if (width < 1 || height < 1) {
    reason = "picture size " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  int16_t vertexCount = 0;
  if (!ReadCheckedCount(stream, "vertex", 4, vertexCount, reason)) return false;
  out.vertices.reserve(out.vertices.size() + static_cast<size_t>(vertexCount));
  const float w = width;
  const float h = height;
  for (int i = 0; i < vertexCount; ++i) {
    VertexRecord vertex;
    vertex.x = stream.ReadShort();
    vertex.y = stream.ReadShort();
    // In a 200 x 100 picture the vertex (50, 25) gets u = 0.25 and v = 0.75.
    vertex.u = vertex.x / w;
    vertex.v = 1.0f - vertex.y / h;
    out.vertices.push_back(vertex);
  }
  int16_t indexCount = 0;
  if (!ReadCheckedCount(stream, "index", 2, indexCount, reason)) return false;
  out.indices.reserve(out.indices.size() + static_cast<size_t>(indexCount));
  for (int i = 0; i < indexCount; ++i) {
    // Only the low byte survives: a stored 258 becomes index 2.
    out.indices.push_back(static_cast<uint8_t>(static_cast<uint16_t>(stream.ReadShort()) & 0xFF));
  }
  return true;
}

}  // namespace

bool DecodeClipOutline(ZVMemoryStream& stream, ClipOutlineData& outline, std::string& reason) {
  outline = ClipOutlineData();
  ClipOutlineData out;
  while (!stream.IsEof()) {
    if (!DecodeRecord(stream, out, reason)) return false;
  }
  // The mesh is drawn straight from these lists; an index past the vertices would
  // make GL read outside them.
  for (size_t i = 0; i < out.indices.size(); ++i) {
    if (out.indices[i] >= out.vertices.size()) {
      reason = "index " + std::to_string(i) + " refers to vertex " + std::to_string(out.indices[i]) + " of " +
               std::to_string(out.vertices.size());
      return false;
    }
  }
  outline = std::move(out);
  return true;
}

bool DecodeClipOutline(const unsigned char* data, size_t size, ClipOutlineData& outline,
                       std::string& reason) {
  outline = ClipOutlineData();
  if (size > UINT32_MAX) {
    reason = "file too large";
    return false;
  }
  // malloc(0) may return null, which would be taken for lack of memory, so an empty file asks for
  // one byte.
  auto* copy = static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
  if (copy == nullptr) {
    reason = "out of memory";
    return false;
  }
  if (size != 0) std::memcpy(copy, data, size);
  ZVMemoryStream stream(copy, static_cast<uint32_t>(size));
  return DecodeClipOutline(stream, outline, reason);
}
