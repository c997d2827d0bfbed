/*
 * Turns a vertex file into vertices, indices and a smooth flag, sharing decoded results through a
 * process-wide map keyed by full path. initWithFile looks there first, and otherwise reads,
 * decodes and builds the mesh, then stores a copy for later readers.
 */
#include "framework/ZVHSpriteReader.h"

#include <mutex>
#include <unordered_map>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "formats/MeshFile.h"
#include "framework/ZVHMesh.h"

std::unique_ptr<ZVHSpriteReader> ZVHSpriteReader::create(const std::string& path) {
  auto reader = std::make_unique<ZVHSpriteReader>();
  if (!reader->initWithFile(path)) return nullptr;
  return reader;
}

namespace {

// Every level start builds the same menus from the same vertex files: each is read and decoded
// once a process. Only files that decoded are kept.
struct DecodedMesh {
  // The braces that fill the map entry in initWithFile rely on this member order.
  std::vector<uint8_t> indices;
  VertexRecordList vertices;
  bool smooth = false;
};
std::mutex g_decodedMutex;
// Callers must hold g_decodedMutex for as long as they use the returned map or its entries.
std::unordered_map<std::string, DecodedMesh>& decoded() {
  static std::unordered_map<std::string, DecodedMesh> meshes;
  return meshes;
}

}  // namespace

bool ZVHSpriteReader::initWithFile(const std::string& path) {
  const std::string full = eng::FileUtils::getInstance()->fullPathForFilename(path);
  {
    std::lock_guard<std::mutex> lock(g_decodedMutex);
    if (auto it = decoded().find(full); it != decoded().end()) {
      m_vertices = it->second.vertices;
      m_indices = it->second.indices;
      m_smooth = it->second.smooth;
      return true;
    }
  }
  unsigned long size = 0;
  unsigned char* data = eng::FileUtils::getInstance()->getFileData(full, "rb", &size);
  if (data == nullptr) return false;
  pf::formats::MeshFile file;
  std::string error;
  if (!pf::formats::DecodeMeshFile(data, static_cast<uint32_t>(size), file, error)) {
    eng::logError("mesh file %s rejected: %s", path.c_str(), error.c_str());
    return false;
  }
  pf::formats::Mesh mesh = pf::formats::BuildMesh(file);
  m_vertices = std::move(mesh.vertices);
  m_indices = std::move(mesh.indices);
  m_smooth = mesh.smooth;
  // The lock is not held during reading and decoding, so two threads may decode the same file; the
  // later one just replaces the entry.
  std::lock_guard<std::mutex> lock(g_decodedMutex);
  decoded()[full] = {m_indices, m_vertices, m_smooth};
  return true;
}
