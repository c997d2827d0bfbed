#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/VertexRecord.h"

// Reads a clip outline file ("ZVClip" + k): the outline vertices and the triangle
// indices of the clip picture's mesh.
class SpriteReader {
 public:
  // Null when the file is missing, unreadable or damaged (with one log line naming it).
  static std::unique_ptr<SpriteReader> create(const std::string& path);

  // The path is looked up below the data root. False, with a log line, when no data
  // comes back or the file is refused; the lists are then empty.
  bool initWithFile(const std::string& path);

  VertexRecordList GetAllVerticesVector() const { return vertices; }
  std::vector<uint8_t> GetAllIndices() const { return indices; }

  // The lists without copying, for callers that only look.
  const VertexRecordList& vertexList() const { return vertices; }
  const std::vector<uint8_t>& indexList() const { return indices; }

 private:
  std::vector<uint8_t> indices;
  VertexRecordList vertices;
};
