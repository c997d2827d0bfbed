/*
 * Finds, reads and decodes a clip's vertex file, then builds from it the vertices, indices and
 * smooth flag that the getters hand out.
 */
#include "framework/ZVHSpriteReader.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "formats/MeshFile.h"
#include "framework/ZVHMesh.h"

std::unique_ptr<ZVHSpriteReader> ZVHSpriteReader::create(const std::string& path) {
  auto reader = std::make_unique<ZVHSpriteReader>();
  if (!reader->initWithFile(path)) return nullptr;
  return reader;
}

bool ZVHSpriteReader::initWithFile(const std::string& path) {
  const std::string full = eng::FileUtils::getInstance()->fullPathForFilename(path);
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
  // The members change only here, after decoding has succeeded, so a failed load leaves the mesh
  // read earlier as it was.
  m_vertices = std::move(mesh.vertices);
  m_indices = std::move(mesh.indices);
  m_smooth = mesh.smooth;
  return true;
}
