#pragma once

// Writer and readable source form of the zvh menu file (the animated buttons of one screen, for
// example "Menu_HD/Menus/MainMenu/MenuMain/ZVMenuMain"). The records are those the game reads
// (game/framework/zvhMenuFile.h); the writer puts them into one block.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/MenuFile.h"

namespace pf::formats {

// False (with `error` set) when a list is longer than 32767 entries or a name than 32767 bytes.
bool EncodeZvhMenu(const pf::formats::MenuFile& menu, std::vector<uint8_t>& bytes, std::string& error);
bool WriteZvhMenuFile(const std::string& path, const pf::formats::MenuFile& menu,
                      std::string* error = nullptr);

// Source form ('#' starts a comment). Positions are in points (stored ÷ 10 exact to 0.1).
//
//   menu release_all {                 release_all: every item plays its released state
//     item {                           one item: its state records in order
//       appear   anim 3 asset="Main_Menu" folder="Main_Menu" pos=0,120
//       idle     anim 4 asset="Main_Menu" folder="Main_Menu" pos=0,120
//       pressed  frame 7 asset="Hud" folder="Hud" pos=0,120
//       released none pos=0,120
//     }
//     item toggle {                    this item and the next form an on/off toggle
//       ...
//     }
//   }
//
// A state line starts with its name (appear, idle, pressed, released for records 0 to 3, or
// `state` for any record) and then what it shows: `none`, `frame N` (frame N of the asset),
// `anim N` (animation N of the asset) or `kind K` for any other stored kind (shows nothing).
// `asset=` and `folder=` name the asset "/Sprites/" + folder + "/" + asset + "/ZV" + asset and are
// needed for frame and anim. Optional: pos=x,y, v4=N and, for frame and anim, v6=a,b,c (the file's
// uninterpreted values). Whether the items fit together is the game's own check
// (pf::formats::ValidateMenu), which the compiler runs on the result.
bool ParseZvhMenuText(const std::string& text, pf::formats::MenuFile& menu, std::string& error);
std::string FormatZvhMenuText(const pf::formats::MenuFile& menu);

}  // namespace pf::formats
