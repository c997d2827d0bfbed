#include "level/LevelReader.h"

#include <cstdlib>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/textures/TextureCache.h"
#include "level/SpriteReader.h"
#include "level/ZVMemoryStream.h"
#include "level/ZVSprite.h"

std::unique_ptr<LevelReader> LevelReader::create(const std::string& folderName, int levelNumber) {
  auto reader = std::make_unique<LevelReader>();
  if (!reader->initWithFile(folderName, levelNumber)) return nullptr;
  return reader;
}

LevelReader::~LevelReader() {
  clear();
}

void LevelReader::clear() {
  for (ZVSprite* sprite : elementSprites) sprite->release();
  elementSprites.clear();
  fakeCuts.clear();
  picturePaths.clear();
  outlinePaths.clear();
  level = LevelFileData();
}

bool LevelReader::initWithFile(const std::string& folderName, int levelNumber) {
  clear();
  auto* files = eng::FileUtils::getInstance();
  const std::string root = files->fullPathForFilename(folderName);
  // A refused root (one that leaves the data root) comes back empty; name the request then.
  const std::string path = LevelFilePath(root.empty() ? folderName : root, levelNumber);
  unsigned long size = 0;
  unsigned char* data = root.empty() ? nullptr : files->getFileData(path, "rb", &size);
  if (data == nullptr || size == 0) {
    std::free(data);
    eng::logError("LevelReader: level file %s is missing or empty", path.c_str());
    return false;
  }
  if (size > UINT32_MAX) {
    std::free(data);
    eng::logError("LevelReader: level file %s refused: file too large", path.c_str());
    return false;
  }

  std::string reason;
  {
    ZVMemoryStream stream(data, static_cast<uint32_t>(size));
    if (!DecodeLevelFile(stream, level, reason)) {
      eng::logError("LevelReader: level file %s refused: %s", path.c_str(), reason.c_str());
      return false;
    }
  }

  const int hintCount = static_cast<int>(level.hintCuts.size());
  fakeCuts.reserve(level.hintCuts.size());
  for (const HintCutRecord& cut : level.hintCuts) {
    fakeCuts.emplace_back(cut.cutNumber, eng::Vec2(cut.startX, cut.startY), eng::Vec2(cut.endX, cut.endY),
                          hintCount);
  }

  picturePaths.reserve(level.clips.size());
  outlinePaths.reserve(level.clips.size());
  for (const ClipFile& clip : level.clips) {
    picturePaths.push_back(ClipPicturePath(root, clip.folderNumber, clip.clipNumber));
    outlinePaths.push_back(ClipOutlinePath(root, clip.folderNumber, clip.clipNumber));
  }

  // Each clip is loaded once for all its elements: the picture through the texture cache,
  // the outline through SpriteReader (not read when the picture is missing).
  struct LoadedClip {
    bool loaded = false;
    eng::Texture2D* texture = nullptr;
    std::unique_ptr<SpriteReader> outline;
  };
  std::vector<LoadedClip> clips(level.clips.size());
  elementSprites.reserve(level.clipIndex.size());
  for (size_t i = 0; i < level.clipIndex.size(); ++i) {
    const auto clipIndex = static_cast<size_t>(level.clipIndex[i]);
    LoadedClip& clip = clips[clipIndex];
    if (!clip.loaded) {
      clip.loaded = true;
      clip.texture = eng::TextureCache::getInstance()->addImage(picturePaths[clipIndex]);
      if (clip.texture == nullptr) {
        eng::logError("LevelReader: clip picture %s cannot be loaded; its elements have no texture",
                      picturePaths[clipIndex].c_str());
      } else {
        clip.outline = SpriteReader::create(outlinePaths[clipIndex]);
      }
    }
    auto* sprite = new ZVSprite();
    // A missing picture leaves the element without texture; it is still listed.
    if (!sprite->initWithClip(clip.texture, clip.outline.get())) sprite->init();
    sprite->setPosition(eng::Vec2(level.x[i], level.y[i]));
    sprite->setRotation(level.rotation[i]);
    sprite->setScaleX(level.scaleX[i] / 100.0f);
    sprite->setScaleY(level.scaleY[i] / 100.0f);
    sprite->setTag(static_cast<int>(i));
    sprite->setBodyProperty(level.property[i]);
    sprite->setBodtColor(level.colour[i]);
    sprite->setBodyType(level.type[i]);
    elementSprites.push_back(sprite);
  }
  return true;
}
