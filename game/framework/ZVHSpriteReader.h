#pragma once

// Reads the vertex file of a clip image into the mesh a ZVHSprite draws.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/VertexRecord.h"

class ZVHSpriteReader {
 public:
  // Null when the file cannot be read, or (with a log line naming it) when it is inconsistent.
  static std::unique_ptr<ZVHSpriteReader> create(const std::string& path);
  bool initWithFile(const std::string& path);

  VertexRecordList GetAllVerticesVector() const { return m_vertices; }
  std::vector<uint8_t> GetAllIndices() const { return m_indices; }
  bool isSmooth() const { return m_smooth; }

 private:
  std::vector<uint8_t> m_indices;
  VertexRecordList m_vertices;
  bool m_smooth = false;
};
