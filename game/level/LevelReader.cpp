/*
 * Loads one level into memory: the decoded file, its hint cuts, the picture and outline paths of
 * its clips, and one sprite per element in file order. initWithFile empties the reader, decodes
 * the file, then walks the elements, loading each clip the first time an element uses it. An
 * unreadable or refused level file fails the load, but a missing picture or outline does not: the
 * first one that matters is described in missingPiece and loading goes on.
 */
#include "level/LevelReader.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/textures/TextureCache.h"
#include "formats/ZVMemoryStream.h"
#include "level/SpriteReader.h"
#include "level/ZVSprite.h"
#include "formats/Codes.h"

// Hands out a loaded reader or null; a reader that failed is destroyed here, which also releases
// whatever it had gathered.
std::unique_ptr<LevelReader> LevelReader::create(const std::string& folderName, int levelNumber) {
  auto reader = std::make_unique<LevelReader>();
  if (!reader->initWithFile(folderName, levelNumber)) return nullptr;
  return reader;
}

LevelReader::~LevelReader() {
  clear();
}

void LevelReader::clear() {
  // Gives back the reference each sprite got from new in initWithFile. A sprite that someone else
  // has retained lives on.
  for (ZVSprite* sprite : elementSprites) sprite->release();
  elementSprites.clear();
  fakeCuts.clear();
  picturePaths.clear();
  outlinePaths.clear();
  level = pf::formats::LevelSource();
  missingPiece.clear();
}

bool LevelReader::initWithFile(const std::string& folderName, int levelNumber) {
  // Lets the same reader be loaded again without leaking the previous level's sprites or mixing in
  // its lists.
  clear();
  auto* files = eng::FileUtils::getInstance();
  const std::string root = files->fullPathForFilename(folderName);
  // A refused root (one that leaves the data root) comes back empty; name the request then.
  const std::string path = pf::formats::LevelFilePath(root.empty() ? folderName : root, levelNumber);
  unsigned long size = 0;
  unsigned char* data = root.empty() ? nullptr : files->getFileData(path, "rb", &size);
  if (data == nullptr || size == 0) {
    // The buffer may exist even when the size is 0, so it is freed here too; free accepts null.
    std::free(data);
    eng::logError("LevelReader: level file %s is missing or empty", path.c_str());
    return false;
  }
  // The stream takes a 32-bit size. Without this test a file of 4294967297 bytes would be cast
  // down to a length of 1.
  if (size > UINT32_MAX) {
    std::free(data);
    eng::logError("LevelReader: level file %s refused: file too large", path.c_str());
    return false;
  }

  std::string reason;
  {
    ZVMemoryStream stream(data, static_cast<uint32_t>(size));
    if (!pf::formats::DecodeLevelFile(stream, level, reason)) {
      eng::logError("LevelReader: level file %s refused: %s", path.c_str(), reason.c_str());
      return false;
    }
  }

  if (level.elements.size() > kMaxElements) {
    eng::logError("LevelReader: level file %s refused: %zu elements, at most %zu can be played", path.c_str(),
                  level.elements.size(), kMaxElements);
    // The level has already been decoded at this point, so it is dropped again rather than left
    // behind in a reader that reported failure.
    clear();
    return false;
  }

  const int hintCount = static_cast<int>(level.hintCuts.size());
  fakeCuts.reserve(level.hintCuts.size());
  for (const pf::formats::LevelHintCutEntry& cut : level.hintCuts) {
    fakeCuts.emplace_back(cut.cutNumber, eng::Vec2(cut.startX, cut.startY), eng::Vec2(cut.endX, cut.endY),
                          hintCount);
  }

  // Both lists run parallel to level.clips, so an element's clip index addresses all three.
  picturePaths.reserve(level.clips.size());
  outlinePaths.reserve(level.clips.size());
  for (const pf::formats::LevelClipEntry& clip : level.clips) {
    picturePaths.push_back(pf::formats::ClipPicturePath(root, clip.folder, clip.clip));
    outlinePaths.push_back(pf::formats::ClipOutlinePath(root, clip.folder, clip.clip));
  }

  // Each clip is loaded once for all its elements: the picture through the texture cache,
  // the outline through SpriteReader (not read when the picture is missing).
  struct LoadedClip {
    // Means tried, not succeeded: it is set before loading, so a missing picture is looked up and
    // logged once, not once per element.
    bool loaded = false;
    eng::Texture2D* texture = nullptr;
    std::unique_ptr<SpriteReader> outline;
  };
  std::vector<LoadedClip> clips(level.clips.size());
  elementSprites.reserve(level.elements.size());
  {
    // The pictures the elements use, decoded side by side while the loop below waits for each.
    std::vector<bool> used(level.clips.size(), false);
    std::vector<std::string> pictures;
    for (const pf::formats::LevelElementEntry& element : level.elements) {
      const auto clipIndex = static_cast<size_t>(element.clipIndex);
      // Lists each picture once, in order of first use: elements with clips 2, 0, 2 ask for 2 and
      // then 0, the order in which the loop below wants them.
      if (clipIndex < used.size() && !used[clipIndex]) {
        used[clipIndex] = true;
        pictures.push_back(picturePaths[clipIndex]);
      }
    }
    eng::TextureCache::getInstance()->prefetch(pictures);
  }
  for (size_t i = 0; i < level.elements.size(); ++i) {
    const pf::formats::LevelElementEntry& element = level.elements[i];
    const auto clipIndex = static_cast<size_t>(element.clipIndex);
    LoadedClip& clip = clips[clipIndex];
    if (!clip.loaded) {
      clip.loaded = true;
      clip.texture = eng::TextureCache::getInstance()->addImage(picturePaths[clipIndex]);
      if (clip.texture == nullptr) {
        eng::logError("LevelReader: clip picture %s cannot be loaded", picturePaths[clipIndex].c_str());
      } else {
        clip.outline = SpriteReader::create(outlinePaths[clipIndex]);
      }
    }
    // Only the first problem is kept, and only for types that make something in the game; a broken
    // clip used solely by other types is not reported here.
    if (missingPiece.empty() && (element.type == static_cast<int>(pf::ElementType::Obstacle) ||
                                 element.type == static_cast<int>(pf::ElementType::Loose))) {
      // An arrow area is only a picture; every other such element is a body.
      const bool pictureOnly = element.type == static_cast<int>(pf::ElementType::Obstacle) &&
                               element.property == static_cast<int>(pf::Property::ArrowArea);
      char what[64];
      std::snprintf(what, sizeof what, "element %zu (clip %d of folder %d): ", i, level.clips[clipIndex].clip,
                    level.clips[clipIndex].folder);
      if (clip.texture == nullptr) {
        missingPiece = what + ("clip picture " + picturePaths[clipIndex] + " cannot be loaded");
      } else if (!pictureOnly && (!clip.outline || clip.outline->vertexList().size() < 3)) {
        missingPiece =
            what + ("clip outline " + outlinePaths[clipIndex] + " is missing, damaged or too short");
      }
    }
    auto* sprite = new ZVSprite();
    // A missing picture leaves the element without texture; it is still listed.
    if (!sprite->initWithClip(clip.texture, clip.outline.get())) sprite->init();
    sprite->setPosition(eng::Vec2(element.x, element.y));
    sprite->setRotation(element.rotation);
    // Scales are stored as hundredths: 150 becomes 1.5. The float divisor matters, as an integer
    // division would give 1.
    sprite->setScaleX(element.scaleX / 100.0f);
    sprite->setScaleY(element.scaleY / 100.0f);
    // The tag is the element's index in the level file, which is also its place in elementSprites.
    sprite->setTag(static_cast<int>(i));
    sprite->setBodyProperty(element.property);
    sprite->setBodtColor(element.colour);
    sprite->setBodyType(element.type);
    // No retain: the reference from new passes to the list and is released in clear.
    elementSprites.push_back(sprite);
  }
  // Success here does not mean that every clip was found; missingPiece tells.
  return true;
}
