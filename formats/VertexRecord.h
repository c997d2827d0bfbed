#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pf::formats {

// The vertex of clip outlines, element meshes and body records: position, colour,
// texture coordinate, packed in this order (20 bytes) so that a list of them can be
// handed to GL as one interleaved array.
struct VertexRecord {
  float x = 0.0f;
  float y = 0.0f;
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;
  float u = 0.0f;
  float v = 0.0f;

  bool operator==(const VertexRecord&) const = default;
};
static_assert(sizeof(VertexRecord) == 20, "vertex records are handed to GL with a 20-byte stride");

using VertexRecordList = std::vector<VertexRecord>;

// Byte offsets for the GL attribute pointers.
constexpr int kVertexRecordStride = 20;
constexpr int kVertexRecordColourOffset = 8;
constexpr int kVertexRecordTexCoordOffset = 12;
static_assert(offsetof(VertexRecord, r) == kVertexRecordColourOffset);
static_assert(offsetof(VertexRecord, u) == kVertexRecordTexCoordOffset);

}  // namespace pf::formats

// The game's meshes name the record without a namespace.
using pf::formats::kVertexRecordColourOffset;
using pf::formats::kVertexRecordStride;
using pf::formats::kVertexRecordTexCoordOffset;
using pf::formats::VertexRecord;
using pf::formats::VertexRecordList;
