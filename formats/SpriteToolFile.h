#pragma once

// The description file of a sprite-tool folder ("ZVBin"): modules (rectangles of the atlas
// "ZVImage.png", or one whole picture "ZVImage" + n + ".png" each), frames made of placed modules,
// and animation groups of frame animations. Big-endian, 16-bit values signed, read once in order.
// The file keeps its placements, animations and animation frames in flat lists that are handed out
// by count; these records hold them already handed out. ZVSpriteTool builds its objects from them,
// and the content tools write them.

#include <cstdint>
#include <string>
#include <vector>

namespace pf::formats {

// Bit 15 of the module count word: one picture per module, no module records.
inline constexpr uint16_t kSeparateImagesBit = 0x8000;

struct SpriteModuleRecord {
  int16_t index = 0;
  int16_t x = 0;  // the rectangle inside the atlas, pixels from its top-left corner
  int16_t y = 0;
  int16_t width = 0;
  int16_t height = 0;
  bool operator==(const SpriteModuleRecord&) const = default;
};

// A module placed in a frame or an animation frame; x, y is its top-left corner inside the frame,
// y growing downwards.
struct SpritePlacementRecord {
  int16_t module = 0;  // position in the module list
  int16_t x = 0;
  int16_t y = 0;
  int16_t transform = 0;  // 0 to 7: mirror and quarter turns; any other value changes nothing
  int16_t extra = 0;      // stored, not interpreted
  bool operator==(const SpritePlacementRecord&) const = default;
};

struct SpriteFrameRecord {
  int16_t index = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t width = 0;
  int16_t height = 0;
  std::vector<SpritePlacementRecord> placements;  // the frame's child count is their number
  bool operator==(const SpriteFrameRecord&) const = default;
};

struct SpriteAnimFrameRecord {
  int16_t firstTick = 0;
  int16_t lastTick = 0;  // shown for last - first + 1 ticks
  int16_t x = 0;         // bounding rectangle
  int16_t y = 0;
  int16_t width = 0;
  int16_t height = 0;
  std::vector<SpritePlacementRecord> placements;
  bool operator==(const SpriteAnimFrameRecord&) const = default;
};

struct SpriteAnimRecord {
  std::vector<SpriteAnimFrameRecord> frames;
  bool operator==(const SpriteAnimRecord&) const = default;
};

struct SpriteGroupRecord {
  int16_t fps = 12;
  uint8_t loop = 1;  // loopable only when exactly 1
  std::vector<SpriteAnimRecord> anims;
  bool operator==(const SpriteGroupRecord&) const = default;
};

struct SpriteToolFile {
  bool separateImages = false;
  int separateImageCount = 0;               // separate-image mode: pictures ZVImage0.png ... n-1
  std::vector<SpriteModuleRecord> modules;  // atlas mode
  std::vector<SpriteFrameRecord> frames;
  std::vector<SpriteGroupRecord> groups;

  // Modules the file declares (the loaded list may be shorter when pictures are missing).
  int ModuleCount() const { return separateImages ? separateImageCount : static_cast<int>(modules.size()); }
  bool operator==(const SpriteToolFile&) const = default;
};

// Takes ownership of a malloc() buffer. Refused (false, `error` set, `out` empty) when the data is
// empty or cut short, when a count is negative or the records it hands out run past their list,
// when a placement names a module the file does not declare, or when a group with animations has
// no positive frame rate. A frame or group count of 0 or less means none (and no further lists of
// that section follow). Bytes after the last section are ignored.
bool DecodeSpriteToolFile(unsigned char* buffer, uint32_t size, SpriteToolFile& out, std::string& error);
bool DecodeSpriteToolBytes(const uint8_t* data, size_t size, SpriteToolFile& out, std::string& error);

// The folder's picture names: "/ZVImage.png" for the atlas, "/ZVImage" + n + ".png" otherwise.
std::string SpriteToolAtlasName();
std::string SpriteToolImageName(int n);
inline constexpr const char* kSpriteToolDescriptionName = "/ZVBin";

}  // namespace pf::formats
