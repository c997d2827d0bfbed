#pragma once

// Writer and readable source form of a sprite-tool folder's description file ("ZVBin"). The
// records are those the game reads (game/framework/ZVSpriteToolFile.h); the writer lays them out
// in the file's flat lists.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/SpriteToolFile.h"

namespace pf::formats {

// False (with `error` set) when a list is longer than 32767 entries, or more than 32767 separate
// pictures are declared.
bool EncodeSpriteTool(const pf::formats::SpriteToolFile& file, std::vector<uint8_t>& bytes,
                      std::string& error);
bool WriteSpriteToolFile(const std::string& path, const pf::formats::SpriteToolFile& file,
                         std::string* error = nullptr);

// Source form ('#' starts a comment; all values whole pixels, y growing downwards):
//
//   atlas {                       modules are rectangles of ZVImage.png
//     module 0 0 0 64 32          index x y width height
//   }
//   separate 3                    or: one picture per module, ZVImage0.png ... ZVImage2.png
//   frame 0 0 0 128 64 {          index x y width height, then its placements
//     place 0 10 4 5              module x y transform [extra]
//   }
//   group 12 1 {                  frames per second, loop byte (loops only when 1)
//     anim {
//       aframe 0 3 0 0 64 32 {    first tick, last tick, rectangle x y width height
//         place 0 0 0 0
//       }
//     }
//   }
//
// Exactly one of atlas and separate comes first. The result must pass the game's own decoder.
bool ParseSpriteToolText(const std::string& text, pf::formats::SpriteToolFile& file, std::string& error);
std::string FormatSpriteToolText(const pf::formats::SpriteToolFile& file);

}  // namespace pf::formats
