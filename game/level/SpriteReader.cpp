/*
 * Loads a clip outline file into the reader's two lists. The old lists are cleared first and the
 * new ones are moved in only after the whole file has decoded, so any failure leaves both empty.
 */
#include "level/SpriteReader.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "formats/ClipOutline.h"
#include "formats/ZVMemoryStream.h"

std::unique_ptr<SpriteReader> SpriteReader::create(const std::string& path) {
  auto reader = std::make_unique<SpriteReader>();
  if (!reader->initWithFile(path)) return nullptr;
  return reader;
}

bool SpriteReader::initWithFile(const std::string& path) {
  indices.clear();
  vertices.clear();
  // getFileData does the full-path lookup below the data root.
  unsigned long size = 0;
  unsigned char* data = eng::FileUtils::getInstance()->getFileData(path, "rb", &size);
  if (data == nullptr || size == 0) {
    // The buffer is still ours here and in the size check below, so both free it by hand.
    std::free(data);
    eng::logError("SpriteReader: clip outline %s is missing or empty", path.c_str());
    return false;
  }
  if (size > UINT32_MAX) {
    std::free(data);
    eng::logError("SpriteReader: clip outline %s refused: file too large", path.c_str());
    return false;
  }
  // From here the stream owns `data` and frees it on either return.
  ZVMemoryStream stream(data, static_cast<uint32_t>(size));
  pf::formats::ClipOutlineData outline;
  std::string reason;
  if (!pf::formats::DecodeClipOutline(stream, outline, reason)) {
    eng::logError("SpriteReader: clip outline %s refused: %s", path.c_str(), reason.c_str());
    return false;
  }
  vertices = std::move(outline.vertices);
  indices = std::move(outline.indices);
  return true;
}
