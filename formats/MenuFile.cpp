/*
 * Decodes the bytes of a menu file into a MenuFile and checks the result. DecodeMenuFile runs
 * MenuDecoder over one cursor until the data ends, with each block going down from items to states
 * to names. A fault at any level is recorded by Fail and passed up as false, and the caller then
 * gets an empty menu with the error. ValidateMenu runs once, on what the last block left.
 */
#include "formats/MenuFile.h"

#include "formats/FileCursor.h"
#include "formats/ZVMemoryStream.h"

namespace pf::formats {

namespace {

// Smallest records: an item is its toggle flag and state count; a state without a visual is x, y,
// kind and the uninterpreted value.
constexpr uint32_t kMinItemBytes = 4;
// Four 16-bit values; the fields of a visual come on top of this.
constexpr uint32_t kMinStateBytes = 8;

class MenuDecoder {
 public:
  explicit MenuDecoder(FileCursor<ZVHMemoryStream>& in) : in_(in) {}

  // Reads into a local block and assigns it at the end, so a later block replaces the whole of an
  // earlier one and nothing is merged.
  bool Block(MenuFile& out) {
    const int releaseAll = in_.S16();
    const int count = in_.S16();
    if (in_.Overrun()) return Fail("menu block header cut short");
    if (count < 0) return Fail("negative item count " + std::to_string(count));
    // Tested before the resize, so a short file cannot ask for a large table: 30000 items would
    // need at least 120000 bytes to be left.
    if (!in_.Fits(count, kMinItemBytes))
      return Fail("item count " + std::to_string(count) + " runs past the end");
    MenuFile block;
    block.releaseAll = releaseAll != 0;
    block.items.resize(static_cast<size_t>(count));
    for (MenuItemRecord& item : block.items) {
      if (!Item(item)) return false;
    }
    out = std::move(block);
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  bool Item(MenuItemRecord& item) {
    item.toggle = in_.S16() != 0;
    const int states = in_.S16();
    if (in_.Overrun()) return Fail("item record cut short");
    if (states < 0) return Fail("negative state count " + std::to_string(states));
    if (!in_.Fits(states, kMinStateBytes)) {
      return Fail("state count " + std::to_string(states) + " runs past the end");
    }
    item.states.resize(static_cast<size_t>(states));
    for (MenuStateRecord& state : item.states) {
      if (!State(state)) return false;
    }
    return true;
  }

  bool State(MenuStateRecord& s) {
    s.x = in_.S16();
    s.y = in_.S16();
    s.kind = in_.S16();
    s.value4 = in_.S16();
    // The further fields are in the file only for kinds 1 and 2. Reading them for another kind
    // would consume the start of the next record. A cut in the first four values is noticed later,
    // by Name or by the test at the end.
    if (s.HasVisual()) {
      s.index = in_.S16();
      for (int16_t& v : s.value6) v = in_.S16();
      if (!Name(s.assetName, "asset name") || !Name(s.assetFolder, "asset folder")) return false;
    }
    if (in_.Overrun()) return Fail("state record cut short");
    return true;
  }

  bool Name(std::string& out, const char* what) {
    const int length = in_.S16();
    if (in_.Overrun()) return Fail(std::string(what) + " length cut short");
    if (length < 0) return Fail(std::string("negative ") + what + " length " + std::to_string(length));
    if (!in_.Bytes(length, out))
      return Fail(std::string(what) + " of " + std::to_string(length) + " bytes runs past the end");
    return true;
  }

  // Returns false so that a caller can record the reason and leave in one statement.
  bool Fail(const std::string& reason) {
    error_ = in_.Where(reason);
    return false;
  }

  FileCursor<ZVHMemoryStream>& in_;
  std::string error_;
};

}  // namespace

// The asset name is used twice: folder "Menu" and name "Hud" give "/Sprites/Menu/Hud/ZVHud".
std::string MenuAssetPath(const MenuStateRecord& state) {
  return "/Sprites/" + state.assetFolder + "/" + state.assetName + "/ZV" + state.assetName;
}

bool ValidateMenu(const MenuFile& menu, std::string& error) {
  const size_t n = menu.items.size();
  for (size_t i = 0; i < n; ++i) {
    const MenuItemRecord& item = menu.items[i];
    for (size_t s = 0; s < item.states.size(); ++s) {
      const MenuStateRecord& state = item.states[s];
      if (state.HasVisual() && (state.assetName.empty() || state.assetFolder.empty())) {
        error = "item " + std::to_string(i) + " state " + std::to_string(s) +
                " shows a visual but names no asset";
        return false;
      }
    }
    if (item.toggle) {
      // With three items, a toggle at index 2 is refused because 2 + 1 >= 3. A toggle at index 0
      // takes item 1 with it, and the flag of item 1 is then not looked at.
      if (i + 1 >= n) {
        error = "toggle item " + std::to_string(i) + " has no second item";
        return false;
      }
      ++i;  // the pair's second item
    }
  }
  return true;
}

bool DecodeMenuFile(unsigned char* buffer, uint32_t size, MenuFile& out, std::string& error) {
  out = MenuFile{};
  ZVHMemoryStream stream(buffer, size);
  FileCursor<ZVHMemoryStream> in(stream);
  MenuDecoder decoder(in);
  // Data that is at its end from the start holds no block, and the result is an empty menu and
  // true.
  while (!in.AtEnd()) {
    if (!decoder.Block(out)) {
      error = decoder.error();
      out = MenuFile{};
      return false;
    }
  }
  if (!ValidateMenu(out, error)) {
    out = MenuFile{};
    return false;
  }
  return true;
}

// DecodeMenuFile takes over the buffer it is given, so it gets a copy and the caller's data stays
// the caller's.
bool DecodeMenuBytes(const uint8_t* data, size_t size, MenuFile& out, std::string& error) {
  return DecodeMenuFile(StreamCopy(data, size), static_cast<uint32_t>(size), out, error);
}

}  // namespace pf::formats
