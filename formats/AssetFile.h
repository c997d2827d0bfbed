#pragma once

// The zvh asset file: blocks of top-level frames and animations, all big-endian, 16-bit values
// signed. This is the file as records, with the stored integers unscaled; zvhResourceManager turns
// it into frames, modules and animations with their nodes, and the content tools write it.

#include <cstdint>
#include <string>
#include <vector>

namespace pf::formats {

// Scale factors of the stored transforms.
inline constexpr float kTopFrameAnchorFactor = 1000.0f;
inline constexpr float kAnchorFactor = 100.0f;  // animation frames and modules
inline constexpr float kPositionFactor = 10.0f;
inline constexpr float kScaleFactor = 100.0f;

enum ModuleKind : int16_t {
  kModuleClip = 0,
  kModuleText = 1,
  kModuleFrame = 2,      // a top-level frame of the same asset
  kModuleAnimFrame = 3,  // one frame of one track of an animation
  kModuleAnim = 4,       // frame 0 of every track of an animation
};

struct ModuleRecord {
  int16_t kind = kModuleClip;
  int16_t clipIndex = 0;    // kind 0: into the frame's clip list
  int16_t textIndex = 0;    // kind 1: into the frame's text list
  int16_t stringIndex = 0;  // kind 1: string of that text file
  std::string fontName;     // kind 1: empty means "Arial" at 30, and no size is stored
  int16_t fontSize = 0;     // kind 1, stored only with a font name
  int16_t animIndex = 0;    // kinds 3 and 4
  int16_t actionIndex = 0;  // kind 3
  int16_t frameIndex = 0;   // kind 2: top-level frame; kind 3: frame of the track
  int16_t anchorX = 50;     // ÷ 100
  int16_t anchorY = 50;
  int16_t x = 0;  // ÷ 10
  int16_t y = 0;
  int16_t rotation = 0;  // degrees
  int16_t scaleX = 100;  // ÷ 100
  int16_t scaleY = 100;
  int32_t colour = 0x00FFFFFF;  // bits 0-7 red, 8-15 green, 16-23 blue

  bool operator==(const ModuleRecord&) const = default;
};

struct ClipRef {
  int16_t folder = 0;
  int16_t clip = 0;
  bool operator==(const ClipRef&) const = default;
};

struct TextRef {
  int16_t folder = 0;
  int16_t number = 0;
  bool operator==(const TextRef&) const = default;
};

// A frame record; top-level frames use width and height, animation frames the tween fields.
struct FrameRecord {
  int16_t id = 0;
  int16_t anchorX = 500;  // ÷ 1000 for top-level frames, ÷ 100 for animation frames
  int16_t anchorY = 500;
  int16_t x = 0;
  int16_t y = 0;
  int16_t rotation = 0;
  int16_t scaleX = 100;
  int16_t scaleY = 100;
  int32_t colour = 0x00FFFFFF;
  int16_t width = 0;
  int16_t height = 0;
  int16_t tween = 0;     // 0 key frame, 1 tween to the next frame of the track
  int16_t duration = 0;  // ticks
  int16_t relative = 0;  // non-zero: the tween carries the animation named by module 0
  std::vector<ClipRef> clips;
  std::vector<TextRef> texts;
  std::vector<ModuleRecord> modules;

  bool operator==(const FrameRecord&) const = default;
};

struct ActionRecord {
  std::vector<FrameRecord> frames;
  bool operator==(const ActionRecord&) const = default;
};

struct AnimRecord {
  int16_t endMode = 0;  // 0 first frames at the end, 1 last frames, 2 loop
  int16_t ticksPerSecond = 30;
  std::vector<ActionRecord> actions;
  bool operator==(const AnimRecord&) const = default;
};

// The records of every block in order (a later block adds to the lists of the earlier ones).
struct AssetFile {
  std::vector<FrameRecord> frames;
  std::vector<AnimRecord> anims;
  bool operator==(const AssetFile&) const = default;
};

// Clip and text paths a frame's references stand for.
std::string ClipImagePath(const std::string& group, const ClipRef& ref);
std::string ClipMeshPath(const std::string& group, const ClipRef& ref);
std::string TextPath(const TextRef& ref);

// Takes ownership of a malloc() buffer. Refused (false, `error` set) when the data is cut short or a
// count runs past it, or when the records do not fit together (see ValidateAsset).
bool DecodeAssetFile(unsigned char* buffer, uint32_t size, AssetFile& out, std::string& error);
bool DecodeAssetBytes(const uint8_t* data, size_t size, AssetFile& out, std::string& error);

// What makes an asset buildable and playable: module kinds 0 to 4; every clip, text, frame,
// animation, track and frame index inside its list; positive ticks per second for an animation with
// frames; no negative duration; a moving relative tween whose module 0 names an animation (kind 3
// or 4); no frame that would end up inside itself (through frame references, animation references
// or relative tweens); no animation whose relative tweens lead back to it.
bool ValidateAsset(const AssetFile& asset, std::string& error);

// Whether tween frame `f` of a track moves, turns or scales towards the next frame.
bool TweenChanges(const FrameRecord& frame, const FrameRecord& next);

}  // namespace pf::formats
