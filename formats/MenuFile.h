#pragma once

// The zvh menu file ("Menu_HD/Menus/.../ZV" + name): blocks of a release-all flag, an item count
// and the items, big-endian, 16-bit values signed, until the end of the data; each block replaces
// the one before it. An item is a toggle flag and its state records (appear, idle, pressed,
// released); a state names a static frame or an animation of an asset by the asset's name and
// folder. These are the file's records with the stored integers unscaled; zvhResourceManager
// turns them into a zvhMenuGroup, and the content tools write them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pf::formats {

inline constexpr float kMenuPositionFactor = 10.0f;

// Indexes into an item's state records.
enum MenuState : int { kStateAppear = 0, kStateIdle = 1, kStatePressed = 2, kStateReleased = 3 };
inline constexpr int kMenuStateCount = 4;

// What a state shows. Any other stored kind is kept as read and shows nothing, like kVisualNone.
enum MenuVisualKind : int16_t { kVisualNone = -1, kVisualFrame = 1, kVisualAnim = 2 };

struct MenuStateRecord {
  int16_t x = 0;  // ÷ 10
  int16_t y = 0;
  int16_t kind = kVisualNone;
  int16_t value4 = 0;  // stored, not interpreted
  // Fields present only for kinds 1 and 2.
  int16_t index = 0;                // frame index (kind 1) or animation index (kind 2)
  std::array<int16_t, 3> value6{};  // stored, not interpreted
  std::string assetName;            // e.g. "Hud"
  std::string assetFolder;          // e.g. "Hud"

  bool HasVisual() const { return kind == kVisualFrame || kind == kVisualAnim; }
  bool operator==(const MenuStateRecord&) const = default;
};

struct MenuItemRecord {
  bool toggle = false;  // this item and the next one form an on/off toggle
  std::vector<MenuStateRecord> states;
  bool operator==(const MenuItemRecord&) const = default;
};

// The last block of the file.
struct MenuFile {
  bool releaseAll = false;  // the released state is played by every item, not only the activated one
  std::vector<MenuItemRecord> items;
  bool operator==(const MenuFile&) const = default;
};

// "/Sprites/" + folder + "/" + name + "/ZV" + name: the asset a state's visual comes from.
std::string MenuAssetPath(const MenuStateRecord& state);

// Takes ownership of a malloc() buffer. Refused (false, `error` set, `out` empty) when the data is
// cut short, a count or a name length is negative or runs past the end, or the items do not fit
// together (see ValidateMenu).
bool DecodeMenuFile(unsigned char* buffer, uint32_t size, MenuFile& out, std::string& error);
bool DecodeMenuBytes(const uint8_t* data, size_t size, MenuFile& out, std::string& error);

// What the menu machinery needs: every toggle item has a next item to pair with (the second item of
// a pair is taken as it is, whatever its own toggle flag says), and every state with a visual names
// an asset.
bool ValidateMenu(const MenuFile& menu, std::string& error);

}  // namespace pf::formats
