/*
 * Converts a MenuFile to the bytes of a menu file and to and from a nested text. ParseZvhMenuText
 * walks the statements of the source and gives each state line to ParseState, while
 * FormatZvhMenuText walks the menu and has FormatState write the lines. EncodeZvhMenu runs
 * ValidateMenu before it writes anything, so a parsed menu meets the pairing rules only there.
 * WriteZvhMenuFile encodes in memory first and then writes the file atomically.
 */
#include "formats/MenuWriter.h"

#include "formats/BigEndianWriter.h"
#include "formats/ZvhSourceText.h"

namespace pf::formats {

using pf::formats::MenuFile;
using pf::formats::MenuItemRecord;
using pf::formats::MenuStateRecord;

namespace {

// Text positions are multiplied by this when parsed and divided by it when formatted: 12.5 is
// stored as 125.
constexpr int kPosition = 10;
// Indexed by the position of a state in its item, so the order must match the values of MenuState.
const char* const kStateNames[pf::formats::kMenuStateCount] = {"appear", "idle", "pressed", "released"};

// Counts and name lengths both go through here, which keeps them within what a signed 16-bit field
// can hold.
bool PutCount(BigEndianWriter& out, size_t n, const char* what, std::string& error) {
  if (n > 32767) {
    error = std::string("more than 32767 ") + what;
    return false;
  }
  out.PutShort(static_cast<int16_t>(n));
  return true;
}

// The length is in bytes, not characters: "é" in UTF-8 is stored with length 2.
bool PutName(BigEndianWriter& out, const std::string& name, std::string& error) {
  if (!PutCount(out, name.size(), "bytes in an asset name or folder", error)) return false;
  for (const char c : name) out.PutUByte(static_cast<uint8_t>(c));
  return true;
}

// Reads exactly count numbers separated by commas. On failure out may already hold the numbers
// before the bad one.
bool ParseShorts(const std::string& text, size_t count, int16_t* out) {
  size_t start = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t comma = text.find(',', start);
    const bool last = i + 1 == count;
    // A comma must follow each number but the last. For three numbers, "1,2" fails at the second
    // for want of a comma, and "1,2,3,4" fails at the third because one is left.
    if (last != (comma == std::string::npos)) return false;
    const std::string part = text.substr(start, last ? std::string::npos : comma - start);
    int64_t v = 0;
    if (!ParseScaled(part, 1, v) || v < INT16_MIN || v > INT16_MAX) return false;
    out[i] = static_cast<int16_t>(v);
    // After the last number comma is npos and the sum wraps to 0, but the loop ends before start
    // is used again.
    start = comma + 1;
  }
  return true;
}

bool ParseState(const SourceStatement& st, size_t index, MenuStateRecord& s, std::string& error) {
  StatementReader r(st, error);
  if (st.block) return r.Fail("a state has no block");
  if (st.keyword != "state") {
    // A named state must stand at its own position: `pressed` as the second line has index 1,
    // where `idle` is expected, and is refused. The range test comes first because kStateNames has
    // no entry for index 4 or above.
    if (index >= pf::formats::kMenuStateCount || st.keyword != kStateNames[index]) {
      return r.Fail(
          "'" + st.keyword + "' cannot be state record " + std::to_string(index) +
          (index < pf::formats::kMenuStateCount ? std::string(" (") + kStateNames[index] + ")" : "") +
          "; use `state` for a record by position");
    }
  }
  std::string what;
  if (!r.String(0, what)) return false;
  int32_t value = 0;
  if (what == "none") {
    s.kind = pf::formats::kVisualNone;
    // The second argument counts the plain words after the keyword: one for `none`, two for `frame
    // 7`, where the number is the second.
    if (!r.Only({"pos", "v4"}, 1)) return false;
  } else if (what == "frame" || what == "anim") {
    s.kind = what == "frame" ? pf::formats::kVisualFrame : pf::formats::kVisualAnim;
    if (!r.Only({"pos", "v4", "v6", "asset", "folder"}, 2) || !r.Int(1, INT16_MIN, INT16_MAX, value))
      return false;
    s.index = static_cast<int16_t>(value);
    if (!r.Has("asset") || !r.Has("folder")) return r.Fail(what + " needs asset= and folder=");
    r.NamedString("asset", s.assetName);
    r.NamedString("folder", s.assetFolder);
    std::string v6;
    r.NamedString("v6", v6);
    // Without v6= the three values keep their zeros, which is also what FormatState leaves out.
    if (r.Has("v6") && !ParseShorts(v6, 3, s.value6.data()))
      return r.Fail("v6='" + v6 + "' is not three whole numbers a,b,c");
  } else if (what == "kind") {
    if (!r.Only({"pos", "v4"}, 2) || !r.Int(1, INT16_MIN, INT16_MAX, value)) return false;
    // Kinds 1 and 2 bring an index and asset names, which a `kind` line has no place for, and -1
    // is already spelled `none`. Refusing them keeps one spelling for each kind.
    if (value == pf::formats::kVisualNone || value == pf::formats::kVisualFrame ||
        value == pf::formats::kVisualAnim) {
      return r.Fail("kind " + std::to_string(value) + " is written as none, frame or anim");
    }
    s.kind = static_cast<int16_t>(value);
  } else {
    return r.Fail("a state shows none, frame N, anim N or kind K, not '" + what + "'");
  }
  int32_t v4 = 0;
  if (!r.NamedScaledPair("pos", kPosition, s.x, s.y) || !r.NamedInt("v4", INT16_MIN, INT16_MAX, v4))
    return false;
  s.value4 = static_cast<int16_t>(v4);
  return true;
}

// Optional values are left out when they are zero, since ParseState starts from a record with
// zeros there. Records from index 4 on have no name and are written as `state`.
std::string FormatState(const MenuStateRecord& s, size_t index) {
  std::string line = "    ";
  line += index < pf::formats::kMenuStateCount ? kStateNames[index] : "state";
  if (s.kind == pf::formats::kVisualNone) {
    line += " none";
  } else if (s.HasVisual()) {
    line += s.kind == pf::formats::kVisualFrame ? " frame " : " anim ";
    line += std::to_string(s.index) + " asset=" + Quote(s.assetName) + " folder=" + Quote(s.assetFolder);
  } else {
    line += " kind " + std::to_string(s.kind);
  }
  // Both coordinates are written if either is set: x 0 and y 1200 give pos=0,120.
  if (s.x != 0 || s.y != 0)
    line += " pos=" + FormatScaled(s.x, kPosition) + "," + FormatScaled(s.y, kPosition);
  if (s.value4 != 0) line += " v4=" + std::to_string(s.value4);
  if (s.HasVisual() && (s.value6[0] != 0 || s.value6[1] != 0 || s.value6[2] != 0)) {
    line += " v6=" + std::to_string(s.value6[0]) + "," + std::to_string(s.value6[1]) + "," +
            std::to_string(s.value6[2]);
  }
  return line + "\n";
}

}  // namespace

bool EncodeZvhMenu(const MenuFile& menu, std::vector<uint8_t>& bytes, std::string& error) {
  // The decoder's checks: a menu the game would refuse is not written.
  if (!ValidateMenu(menu, error)) return false;
  BigEndianWriter out;
  out.PutShort(menu.releaseAll ? 1 : 0);
  if (!PutCount(out, menu.items.size(), "menu items", error)) return false;
  for (const MenuItemRecord& item : menu.items) {
    out.PutShort(item.toggle ? 1 : 0);
    if (!PutCount(out, item.states.size(), "states in an item", error)) return false;
    for (const MenuStateRecord& s : item.states) {
      out.PutShort(s.x);
      out.PutShort(s.y);
      out.PutShort(s.kind);
      out.PutShort(s.value4);
      // A state without a visual ends here after 8 bytes. A frame with asset and folder "Hud" goes
      // on with 2 for the index, 6 for value6 and 5 for each name, 26 in all.
      if (!s.HasVisual()) continue;
      out.PutShort(s.index);
      for (const int16_t v : s.value6) out.PutShort(v);
      if (!PutName(out, s.assetName, error) || !PutName(out, s.assetFolder, error)) return false;
    }
  }
  bytes = out.Take();
  return true;
}

bool WriteZvhMenuFile(const std::string& path, const MenuFile& menu, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!EncodeZvhMenu(menu, bytes, why)) {
    if (error) *error = why;
    return false;
  }
  return WriteFileAtomically(path, bytes, error);
}

bool ParseZvhMenuText(const std::string& text, MenuFile& menu, std::string& error) {
  menu = MenuFile{};
  std::vector<SourceStatement> statements;
  if (!ParseSourceText(text, statements, error)) return false;
  if (statements.empty()) {
    error = "no menu block";
    return false;
  }
  if (statements.size() > 1 || statements[0].keyword != "menu" || !statements[0].block) {
    // With more than one statement the second is the one too many, so its line is named; otherwise
    // the single statement is the wrong one.
    const int line = statements.size() > 1 ? statements[1].line : statements[0].line;
    error = "line " + std::to_string(line) + ": the source is one `menu { }` block";
    return false;
  }
  const SourceStatement& top = statements[0];
  StatementReader topReader(top, error);
  if (!topReader.Only({}, 0, {"release_all"})) return false;
  menu.releaseAll = topReader.HasWord("release_all");
  for (const SourceStatement& itemStatement : top.children) {
    StatementReader r(itemStatement, error);
    if (itemStatement.keyword != "item" || !itemStatement.block)
      return r.Fail("a menu holds `item { }` blocks");
    if (!r.Only({}, 0, {"toggle"})) return false;
    MenuItemRecord item;
    item.toggle = r.HasWord("toggle");
    for (const SourceStatement& st : itemStatement.children) {
      MenuStateRecord s;
      // The number of states read so far is the index of this one, which ParseState compares with
      // the keyword.
      if (!ParseState(st, item.states.size(), s, error)) return false;
      item.states.push_back(std::move(s));
    }
    menu.items.push_back(std::move(item));
  }
  return true;
}

// The number after '#' on an item line is the index that ValidateMenu uses in its errors, counted
// from 0. The parser skips it as a comment, so items can be moved without renumbering.
std::string FormatZvhMenuText(const MenuFile& menu) {
  std::string text = menu.releaseAll ? "menu release_all {\n" : "menu {\n";
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const MenuItemRecord& item = menu.items[i];
    text += "  item";
    if (item.toggle) text += " toggle";
    text += " {  # " + std::to_string(i) + "\n";
    for (size_t s = 0; s < item.states.size(); ++s) text += FormatState(item.states[s], s);
    text += "  }\n";
  }
  return text + "}\n";
}

}  // namespace pf::formats
