/*
 * Decodes a level block in file order: clip table, element table, hint cuts, then nothing more.
 * The buffer overload copies the bytes into a stream and calls the stream overload, which fills a
 * local result and moves it out at the very end, so a refused file leaves `level` empty. The path
 * helpers at the bottom build the names of the level file and of the clip files its table refers
 * to.
 */
#include "level/LevelFile.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "level/CheckedCount.h"
#include "level/ZVMemoryStream.h"

namespace {

// Bytes per entry, which must match the reads below: two shorts for a clip, nine for an element,
// five for a hint cut. A field added to a loop needs its size added here, or the count check lets
// through a table that runs past the end.
constexpr uint32_t kClipEntryBytes = 4;
constexpr uint32_t kElementEntryBytes = 18;
constexpr uint32_t kHintCutEntryBytes = 10;

}  // namespace

bool DecodeLevelFile(ZVMemoryStream& stream, LevelFileData& level, std::string& reason) {
  level = LevelFileData();
  if (stream.IsEof()) {
    reason = "empty file";
    return false;
  }
  LevelFileData out;

  if (!ReadCheckedCount(stream, "clip", kClipEntryBytes, out.clipCount, reason)) return false;
  out.clips.reserve(static_cast<size_t>(out.clipCount));
  for (int i = 0; i < out.clipCount; ++i) {
    ClipFile clip;
    // The folder number comes first in the file, although ClipFile declares the clip number first.
    clip.folderNumber = stream.ReadShort();
    clip.clipNumber = stream.ReadShort();
    out.clips.push_back(clip);
  }

  if (!ReadCheckedCount(stream, "element", kElementEntryBytes, out.elementCount, reason)) return false;
  const auto elements = static_cast<size_t>(out.elementCount);
  for (auto* list : {&out.clipIndex, &out.x, &out.y, &out.rotation, &out.scaleX, &out.scaleY, &out.type,
                     &out.property, &out.colour}) {
    list->reserve(elements);
  }
  for (size_t i = 0; i < elements; ++i) {
    const int16_t clipIndex = stream.ReadShort();
    // With 3 clips the valid indices are 0 to 2. Refusing others here lets later code index the
    // clip table directly.
    if (clipIndex < 0 || clipIndex >= out.clipCount) {
      reason = "element " + std::to_string(i) + " uses clip " + std::to_string(clipIndex) +
               " but the clip table has " + std::to_string(out.clipCount) + " entries";
      return false;
    }
    // Each pass adds one value to all nine lists, so position i means the same element in each of
    // them.
    out.clipIndex.push_back(clipIndex);
    out.x.push_back(stream.ReadShort());
    out.y.push_back(stream.ReadShort());
    out.rotation.push_back(stream.ReadShort());
    out.scaleX.push_back(stream.ReadShort());
    out.scaleY.push_back(stream.ReadShort());
    out.type.push_back(stream.ReadShort());
    out.property.push_back(stream.ReadShort());
    out.colour.push_back(stream.ReadShort());
  }

  int16_t hintCount = 0;
  if (!ReadCheckedCount(stream, "hint cut", kHintCutEntryBytes, hintCount, reason)) return false;
  out.hintCuts.reserve(static_cast<size_t>(hintCount));
  for (int i = 0; i < hintCount; ++i) {
    HintCutRecord cut;
    cut.cutNumber = stream.ReadShort();
    cut.startX = stream.ReadShort();
    cut.startY = stream.ReadShort();
    cut.endX = stream.ReadShort();
    cut.endY = stream.ReadShort();
    out.hintCuts.push_back(cut);
  }

  // The format is one block per file; trailing data means a damaged or mis-built file.
  if (!stream.IsEof()) {
    reason = std::to_string(stream.Remaining()) + " bytes after the level block (one block per file)";
    return false;
  }
  level = std::move(out);
  return true;
}

bool DecodeLevelFile(const unsigned char* data, size_t size, LevelFileData& level, std::string& reason) {
  // Checked before the cast to 32 bits below, which would silently shorten a larger size.
  if (size > UINT32_MAX) {
    level = LevelFileData();
    reason = "file too large";
    return false;
  }
  auto* copy = static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
  if (copy == nullptr) {
    level = LevelFileData();
    reason = "out of memory";
    return false;
  }
  if (size != 0) std::memcpy(copy, data, size);
  // The stream owns the copy from here on and frees it on return, whether decoding succeeds or
  // not.
  ZVMemoryStream stream(copy, static_cast<uint32_t>(size));
  return DecodeLevelFile(stream, level, reason);
}

// Root "Levels" and level 3 give "Levels/Level3/ZVLevel".
std::string LevelFilePath(const std::string& root, int level) {
  return root + "/Level" + std::to_string(level) + "/ZVLevel";
}

std::string ClipPicturePath(const std::string& root, int folder, int clip) {
  return root + "/ClipFolder" + std::to_string(folder) + "/Clip" + std::to_string(clip) + ".png";
}

std::string ClipOutlinePath(const std::string& root, int folder, int clip) {
  return root + "/ClipFolder" + std::to_string(folder) + "/ZVClip" + std::to_string(clip);
}
