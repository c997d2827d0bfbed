#pragma once

// Writer and readable source form of the zvh asset file (frames and animations of one screen's
// art, for example "Menu_HD/Sprites/Hud/Hud/ZVHud"). The records are those the game reads
// (game/framework/zvhAssetFile.h); the writer puts them into one block.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/AssetFile.h"

namespace pf::formats {

// False (with `error` set) for an asset the decoder refuses (`ValidateAsset`), a list longer
// than 32767 entries or a font name longer than 32767 bytes.
bool EncodeZvhAsset(const pf::formats::AssetFile& asset, std::vector<uint8_t>& bytes, std::string& error);
// The same layout without `ValidateAsset`: only for tests that need a file the game must refuse.
bool EncodeZvhAssetUnchecked(const pf::formats::AssetFile& asset, std::vector<uint8_t>& bytes,
                             std::string& error);
bool WriteZvhAssetFile(const std::string& path, const pf::formats::AssetFile& asset,
                       std::string* error = nullptr);

// Source form. Numbers are in the game's units (points, degrees, scale 1 = 100 %, anchor 0..1);
// the compiler stores them with the file's fixed factors. '#' starts a comment.
//
//   frame size=640,960 anchor=0.5,0.5 pos=320,480 {     top-level frame (index = order in the file)
//     clip 1 3                  clip reference: "Clips/ClipFolder1/Clip3.png" and ".../ZVClip3"
//     text 1 2                  text reference: "/Texts/TextFolder1/ZVText2_EN"
//     image 0 pos=0,40          module: clip image by clip index
//     image folder=1 clip=4     module: clip image, its reference added to the list when missing
//     label 0 3 font="Marker" size=28    module: string 3 of text reference 0 (no font: Arial 30)
//     label folder=1 number=2 string=3   module: text by reference, added when missing
//     frameref 2                module: top-level frame 2
//     animframe 0 1 2           module: animation 0, track 1, frame 2
//     animref 1                 module: frame 0 of every track of animation 1
//   }
//   anim end=first|last|loop fps=30 {
//     track {
//       key ticks=15 pos=100,200 { modules }       key frame shown for 15 ticks
//       tween ticks=10 pos=100,200 relative { }    tween towards the next frame of the track
//       frame tween=5 ticks=3 { }                  any other tween kind, stored as given
//     }
//   }
//
// Every frame and module takes id=, anchor=x,y, pos=x,y, rot=degrees, scale=x,y and colour=#RRGGBB
// (or colour=0x... for the stored 32-bit value: bits 0-7 red, 8-15 green, 16-23 blue). Defaults:
// id = index in its list, anchor 0.5,0.5, pos 0,0, rot 0, scale 1,1, colour #ffffff.
// Errors name the line. References between records are checked by the game's own validation
// (pf::formats::ValidateAsset), which the compiler runs on the result.
bool ParseZvhAssetText(const std::string& text, pf::formats::AssetFile& asset, std::string& error);
std::string FormatZvhAssetText(const pf::formats::AssetFile& asset);

}  // namespace pf::formats
