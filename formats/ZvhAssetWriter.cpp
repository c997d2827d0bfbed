/*
 * Turns an AssetFile into big-endian binary form and converts it to and from readable source text.
 * The Encoder walks the frames, then the animations with their tracks, and stops at the first
 * failure. On the text side, ParseZvhAssetText has the source split into statements and passes
 * each to a frame or anim parser, while FormatZvhAssetText prints the same statements and leaves
 * out values that equal a default. The parser's defaults and the printer's omissions must
 * therefore agree. Parsing does not call ValidateAsset; EncodeZvhAsset does so before it encodes.
 */
#include "formats/ZvhAssetWriter.h"

#include <cstdio>

#include "formats/BigEndianWriter.h"
#include "formats/ZvhSourceText.h"

namespace pf::formats {

using pf::formats::ActionRecord;
using pf::formats::AnimRecord;
using pf::formats::AssetFile;
using pf::formats::FrameRecord;
using pf::formats::ModuleRecord;

namespace {

// Stored integers per written unit: an anchor of 0.5 is 500 on a top-level frame but 50 on a
// module or track frame, a position of 12.5 is 125, and a scale of 1 is 100.
constexpr int kTopAnchor = 1000;
constexpr int kAnchor = 100;
constexpr int kPosition = 10;
constexpr int kScale = 100;
constexpr int32_t kWhite = 0x00FFFFFF;

// Appends one asset to a byte buffer. A method that returns false has stored a reason, and its
// caller must stop there: the bytes put out so far stay in the buffer, so Take is for use after
// Asset has succeeded.
class Encoder {
 public:
  bool Count(size_t n, const char* what) {
    // Counts are signed 16-bit values in the file; 32768 would turn into -32768.
    if (n > 32767) return Fail(std::string("more than 32767 ") + what);
    out_.PutShort(static_cast<int16_t>(n));
    return true;
  }

  // The kind goes first because it decides which fields follow. After them, the transform and
  // colour have the same layout for every accepted kind.
  bool Module(const ModuleRecord& m) {
    out_.PutShort(m.kind);
    switch (m.kind) {
      case pf::formats::kModuleClip:
        out_.PutShort(m.clipIndex);
        break;
      case pf::formats::kModuleText:
        out_.PutShort(m.textIndex);
        out_.PutShort(m.stringIndex);
        if (!Count(m.fontName.size(), "bytes in a font name")) return false;
        for (const char c : m.fontName) out_.PutUByte(static_cast<uint8_t>(c));
        // A name length of 0 stands for no font, and then no size is written: the transform
        // follows the zero directly.
        if (!m.fontName.empty()) out_.PutShort(m.fontSize);
        break;
      case pf::formats::kModuleFrame:
        out_.PutShort(m.frameIndex);
        break;
      case pf::formats::kModuleAnimFrame:
        out_.PutShort(m.animIndex);
        out_.PutShort(m.actionIndex);
        out_.PutShort(m.frameIndex);
        break;
      case pf::formats::kModuleAnim:
        out_.PutShort(m.animIndex);
        break;
      default:
        return Fail("module kind " + std::to_string(m.kind) + " does not exist");
    }
    Transform(m.anchorX, m.anchorY, m.x, m.y, m.rotation, m.scaleX, m.scaleY);
    out_.PutInt(m.colour);
    return true;
  }

  // Track frames and top-level frames share this method and differ in the middle: tween, duration
  // and relative for the first, width and height for the second. No marker for the form is
  // written, so a reader must know it from the list the frame is in.
  bool Frame(const FrameRecord& f, bool animationForm) {
    out_.PutShort(f.id);
    Transform(f.anchorX, f.anchorY, f.x, f.y, f.rotation, f.scaleX, f.scaleY);
    out_.PutInt(f.colour);
    if (animationForm) {
      out_.PutShort(f.tween);
      out_.PutShort(f.duration);
      out_.PutShort(f.relative);
    } else {
      out_.PutShort(f.width);
      out_.PutShort(f.height);
    }
    // Both reference lists go out ahead of the modules, whose clip and text indices count into
    // them.
    if (!Count(f.clips.size(), "clip references")) return false;
    for (const auto& c : f.clips) {
      out_.PutShort(c.folder);
      out_.PutShort(c.clip);
    }
    if (!Count(f.texts.size(), "text references")) return false;
    for (const auto& t : f.texts) {
      out_.PutShort(t.folder);
      out_.PutShort(t.number);
    }
    if (!Count(f.modules.size(), "modules")) return false;
    for (const auto& m : f.modules) {
      if (!Module(m)) return false;
    }
    return true;
  }

  bool Asset(const AssetFile& asset) {
    if (!Count(asset.frames.size(), "frames")) return false;
    for (const auto& f : asset.frames) {
      if (!Frame(f, false)) return false;
    }
    if (!Count(asset.anims.size(), "animations")) return false;
    for (const AnimRecord& a : asset.anims) {
      // The track count is written before the end mode and rate, although the tracks themselves
      // come after those two values.
      if (!Count(a.actions.size(), "tracks")) return false;
      out_.PutShort(a.endMode);
      out_.PutShort(a.ticksPerSecond);
      for (const ActionRecord& track : a.actions) {
        if (!Count(track.frames.size(), "frames in a track")) return false;
        for (const auto& f : track.frames) {
          if (!Frame(f, true)) return false;
        }
      }
    }
    return true;
  }

  bool Fail(const std::string& reason) {
    error_ = reason;
    return false;
  }
  std::vector<uint8_t> Take() { return out_.Take(); }
  const std::string& error() const { return error_; }

 private:
  // Seven shorts, 14 bytes, in one order for modules and both frame forms. The values are already
  // scaled integers, so nothing is converted here.
  void Transform(int16_t ax, int16_t ay, int16_t x, int16_t y, int16_t rot, int16_t sx, int16_t sy) {
    out_.PutShort(ax);
    out_.PutShort(ay);
    out_.PutShort(x);
    out_.PutShort(y);
    out_.PutShort(rot);
    out_.PutShort(sx);
    out_.PutShort(sy);
  }

  BigEndianWriter out_;
  std::string error_;
};

// ---- source form -------------------------------------------------------------------------------

bool ParseColour(StatementReader& r, const SourceStatement& s, int32_t& colour) {
  for (const SourceArg& a : s.args) {
    if (a.key != "colour") continue;
    const std::string& v = a.value;
    if (v.size() == 7 && v[0] == '#') {
      int64_t rgb = 0;
      if (!ParseScaled("0x" + v.substr(1), 1, rgb)) return r.Fail("colour='" + v + "' is not #RRGGBB");
      const int32_t red = static_cast<int32_t>((rgb >> 16) & 0xFF);
      const int32_t green = static_cast<int32_t>((rgb >> 8) & 0xFF);
      const int32_t blue = static_cast<int32_t>(rgb & 0xFF);
      // The stored order is the reverse of the written one, with red in the lowest byte: #FF8000
      // gives red 255, green 128 and blue 0, stored as 0x000080FF.
      colour = red | (green << 8) | (blue << 16);
      return true;
    }
    int64_t raw = 0;
    // The 0x prefix is required, so a plain decimal number is refused. This form is taken in
    // stored order, with no exchange of red and blue, and can carry a top byte other than 0.
    if (v.rfind("0x", 0) != 0 || !ParseScaled(v, 1, raw) || raw > 0xFFFFFFFFll) {
      return r.Fail("colour='" + v + "' is neither #RRGGBB nor a 32-bit 0x value");
    }
    // The step through uint32_t keeps all 32 bits: 0xFFFFFFFF becomes -1.
    colour = static_cast<int32_t>(static_cast<uint32_t>(raw));
    return true;
  }
  return true;
}

const std::vector<std::string> kTransformKeys = {"id", "anchor", "pos", "rot", "scale", "colour"};

std::vector<std::string> With(std::vector<std::string> keys, const std::vector<std::string>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// Works on the record's own fields, so values set before the call serve as defaults for absent
// keys; the frame parsers set their anchors first for this reason. The chain stops at the first
// value that fails. anchorFactor must fit the record: 1000 for top-level frames, 100 for modules
// and track frames.
template <class Record>
bool ParseTransform(StatementReader& r, const SourceStatement& s, int anchorFactor, Record& rec) {
  return r.NamedScaledPair("anchor", anchorFactor, rec.anchorX, rec.anchorY) &&
         r.NamedScaledPair("pos", kPosition, rec.x, rec.y) && r.NamedScaled("rot", 1, rec.rotation) &&
         r.NamedScaledPair("scale", kScale, rec.scaleX, rec.scaleY) && ParseColour(r, s, rec.colour);
}

// Gives the index of the first entry with this pair, or appends one. With clips {3,4} and {3,5} in
// the list, folder 3 clip 5 gives 1, while folder 7 clip 0 becomes entry 2. New entries go at the
// end, so indices held by earlier modules stay right.
int16_t AddClip(FrameRecord& frame, int16_t folder, int16_t clip) {
  for (size_t i = 0; i < frame.clips.size(); ++i) {
    if (frame.clips[i].folder == folder && frame.clips[i].clip == clip) return static_cast<int16_t>(i);
  }
  frame.clips.push_back({folder, clip});
  return static_cast<int16_t>(frame.clips.size() - 1);
}

// Searches the frame's text list in the same way as AddClip, so labels that name the same folder
// and number share one entry.
int16_t AddText(FrameRecord& frame, int16_t folder, int16_t number) {
  for (size_t i = 0; i < frame.texts.size(); ++i) {
    if (frame.texts[i].folder == folder && frame.texts[i].number == number) return static_cast<int16_t>(i);
  }
  frame.texts.push_back({folder, number});
  return static_cast<int16_t>(frame.texts.size() - 1);
}

bool Short(StatementReader& r, size_t i, int16_t& out) {
  int32_t v = 0;
  if (!r.Int(i, INT16_MIN, INT16_MAX, v)) return false;
  out = static_cast<int16_t>(v);
  return true;
}

bool NamedShort(StatementReader& r, const std::string& key, int16_t& out) {
  // Starting from the current value makes it the default for an absent key: ParseAnim sets 30
  // first, and an anim without fps= keeps it.
  int32_t v = out;
  if (!r.NamedInt(key, INT16_MIN, INT16_MAX, v)) return false;
  out = static_cast<int16_t>(v);
  return true;
}

// Fills the clip and text lists in a first pass over the children and the modules, in the order of
// their lines, in a second. The result is read from error at the end, so error must be empty on
// entry.
bool ParseFrameBody(const SourceStatement& s, FrameRecord& frame, std::string& error) {
  // References first, so that modules may come before or after the lines that name them.
  for (const SourceStatement& c : s.children) {
    StatementReader r(c, error);
    if (c.keyword != "clip" && c.keyword != "text") continue;
    if (c.block || !r.Only({}, 2) || r.PositionalCount() != 2)
      return r.Fail(c.keyword + " needs two numbers");
    int16_t folder = 0, number = 0;
    if (!Short(r, 0, folder) || !Short(r, 1, number)) return false;
    if (c.keyword == "clip") {
      // Appended without a search, even when a pair repeats, because modules may address these
      // lines by position: the second clip line is index 1 whatever it names.
      frame.clips.push_back({folder, number});
    } else {
      frame.texts.push_back({folder, number});
    }
  }
  for (const SourceStatement& c : s.children) {
    if (c.keyword == "clip" || c.keyword == "text") continue;
    StatementReader r(c, error);
    if (c.block) return r.Fail("a module takes no block");
    ModuleRecord m;
    if (c.keyword == "image") {
      m.kind = pf::formats::kModuleClip;
      if (!r.Only(With(kTransformKeys, {"folder", "clip"}), 1)) return false;
      // Either key selects the long form, which needs both keys and no bare index, and is turned
      // into an index through AddClip. The short form stores its index as written, without
      // comparing it with the list here.
      if (r.Has("folder") || r.Has("clip")) {
        int16_t folder = 0, clip = 0;
        if (r.PositionalCount() != 0 || !r.Has("folder") || !r.Has("clip")) {
          return r.Fail("image takes a clip index, or folder= and clip=");
        }
        if (!NamedShort(r, "folder", folder) || !NamedShort(r, "clip", clip)) return false;
        m.clipIndex = AddClip(frame, folder, clip);
      } else if (r.PositionalCount() != 1 || !Short(r, 0, m.clipIndex)) {
        return r.Fail("image takes a clip index, or folder= and clip=");
      }
    } else if (c.keyword == "label") {
      m.kind = pf::formats::kModuleText;
      if (!r.Only(With(kTransformKeys, {"folder", "number", "string", "font", "size"}), 2)) return false;
      // The long form takes the string index from string=, while the short form has it as its
      // second number and so refuses that key. Folder and number are replaced by an index into the
      // text list; the string index is stored as given.
      if (r.Has("folder") || r.Has("number")) {
        int16_t folder = 0, number = 0;
        if (r.PositionalCount() != 0 || !r.Has("folder") || !r.Has("number") || !r.Has("string")) {
          return r.Fail("label takes a text index and a string index, or folder=, number= and string=");
        }
        if (!NamedShort(r, "folder", folder) || !NamedShort(r, "number", number) ||
            !NamedShort(r, "string", m.stringIndex)) {
          return false;
        }
        m.textIndex = AddText(frame, folder, number);
      } else {
        if (r.PositionalCount() != 2 || r.Has("string")) {
          return r.Fail("label takes a text index and a string index, or folder=, number= and string=");
        }
        if (!Short(r, 0, m.textIndex) || !Short(r, 1, m.stringIndex)) return false;
      }
      r.NamedString("font", m.fontName);
      if (m.fontName.empty() && r.Has("size"))
        return r.Fail("size= needs font= (without a font: Arial at 30)");
      // 30 is the size of a named font without size=. When there is no font the size goes back to
      // 0, in line with the encoder, which then writes none.
      m.fontSize = 30;
      if (!NamedShort(r, "size", m.fontSize)) return false;
      if (m.fontName.empty()) m.fontSize = 0;
    } else if (c.keyword == "frameref") {
      // This kind and the two below store their indices without looking up the target, so a module
      // can refer to a frame or animation further down the text.
      m.kind = pf::formats::kModuleFrame;
      if (!r.Only(kTransformKeys, 1) || r.PositionalCount() != 1 || !Short(r, 0, m.frameIndex)) {
        return r.Fail("frameref takes a frame index");
      }
    } else if (c.keyword == "animframe") {
      m.kind = pf::formats::kModuleAnimFrame;
      if (!r.Only(kTransformKeys, 3) || r.PositionalCount() != 3 || !Short(r, 0, m.animIndex) ||
          !Short(r, 1, m.actionIndex) || !Short(r, 2, m.frameIndex)) {
        return r.Fail("animframe takes an animation, a track and a frame index");
      }
    } else if (c.keyword == "animref") {
      m.kind = pf::formats::kModuleAnim;
      if (!r.Only(kTransformKeys, 1) || r.PositionalCount() != 1 || !Short(r, 0, m.animIndex)) {
        return r.Fail("animref takes an animation index");
      }
    } else {
      return r.Fail("unknown statement '" + c.keyword +
                    "' in a frame (clip, text, image, label, frameref, animframe, animref)");
    }
    // The key list is shared with the frames, so id= gets past Only and has to be refused here.
    if (r.Has("id")) return r.Fail("a module has no id");
    if (!ParseTransform(r, c, kAnchor, m)) return false;
    frame.modules.push_back(std::move(m));
  }
  return error.empty();
}

// The position in the asset is the default id, and a stored 500, written 0.5, the default anchor.
// Both must be set before the keys are read. The size is in whole units, with a factor of 1.
bool ParseTopFrame(const SourceStatement& s, size_t index, FrameRecord& frame, std::string& error) {
  StatementReader r(s, error);
  frame.id = static_cast<int16_t>(index);
  frame.anchorX = frame.anchorY = 500;
  if (!r.Only(With(kTransformKeys, {"size"}), 0)) return false;
  if (!NamedShort(r, "id", frame.id) || !ParseTransform(r, s, kTopAnchor, frame)) return false;
  if (!r.NamedScaledPair("size", 1, frame.width, frame.height)) return false;
  return ParseFrameBody(s, frame, error);
}

// The keyword settles the tween value: key is 0, tween is 1, and frame takes its number from
// tween=. The default id is the position within the track, so it starts at 0 again in each one.
// ticks= has no default and must be given.
bool ParseAnimFrame(const SourceStatement& s, size_t index, FrameRecord& frame, std::string& error) {
  StatementReader r(s, error);
  frame.id = static_cast<int16_t>(index);
  frame.anchorX = frame.anchorY = 50;
  if (s.keyword == "key") {
    frame.tween = 0;
  } else if (s.keyword == "tween") {
    frame.tween = 1;
  } else if (s.keyword == "frame") {
    if (!r.Has("tween")) return r.Fail("frame in a track needs tween= (or write key / tween)");
  } else {
    return r.Fail("unknown statement '" + s.keyword + "' in a track (key, tween, frame)");
  }
  std::vector<std::string> keys = With(kTransformKeys, {"ticks", "relative"});
  // tween= is allowed for frame alone, so a key or tween line cannot contradict its keyword, and
  // the tween read below leaves the value set above.
  if (s.keyword == "frame") keys.push_back("tween");
  if (!r.Only(keys, 0, {"relative"})) return false;
  if (!r.Has("ticks")) return r.Fail(s.keyword + " needs ticks=");
  if (!NamedShort(r, "id", frame.id) || !NamedShort(r, "tween", frame.tween) ||
      !NamedShort(r, "ticks", frame.duration) || !ParseTransform(r, s, kAnchor, frame)) {
    return false;
  }
  // The bare word stands for 1; the next line lets relative=N store another number.
  if (r.HasWord("relative")) frame.relative = 1;
  if (!NamedShort(r, "relative", frame.relative)) return false;
  return ParseFrameBody(s, frame, error);
}

// An anim without keys gets end mode 0 and 30 ticks per second. Its children must be track blocks,
// and a track's children go to ParseAnimFrame.
bool ParseAnim(const SourceStatement& s, AnimRecord& anim, std::string& error) {
  StatementReader r(s, error);
  if (!r.Only({"end", "fps"}, 0)) return false;
  std::string end = "first";
  r.NamedString("end", end);
  if (end == "first") {
    anim.endMode = 0;
  } else if (end == "last") {
    anim.endMode = 1;
  } else if (end == "loop") {
    // Text that is none of the three words is tried as a number, so end=3 is stored as 3.
    anim.endMode = 2;
  } else if (!NamedShort(r, "end", anim.endMode)) {
    return r.Fail("end= is first, last, loop or a number");
  }
  anim.ticksPerSecond = 30;
  if (!NamedShort(r, "fps", anim.ticksPerSecond)) return false;
  for (const SourceStatement& t : s.children) {
    StatementReader tr(t, error);
    if (t.keyword != "track") return tr.Fail("an anim holds track blocks");
    if (!tr.Only({}, 0)) return false;
    ActionRecord track;
    for (const SourceStatement& f : t.children) {
      FrameRecord frame;
      // The list's size before the append is the index of the new frame, which becomes its default
      // id.
      if (!ParseAnimFrame(f, track.frames.size(), frame, error)) return false;
      track.frames.push_back(std::move(frame));
    }
    anim.actions.push_back(std::move(track));
  }
  return true;
}

// ---- printing ----------------------------------------------------------------------------------

std::string Pair(int16_t a, int16_t b, int factor) {
  return FormatScaled(a, factor) + "," + FormatScaled(b, factor);
}

// Reverses ParseColour. The # form has no room for the top byte, so it is used only when that byte
// is 0: 0x000080FF prints as #ff8000, while 0x800000FF prints as 0x800000ff, in stored order.
std::string ColourText(int32_t colour) {
  char buf[16];
  const auto bits = static_cast<uint32_t>(colour);
  if ((bits & 0xFF000000u) != 0) {
    std::snprintf(buf, sizeof buf, "0x%08x", bits);
  } else {
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
  }
  return buf;
}

// Prints only what differs from the defaults, each part with a leading space so that it can follow
// the statement directly. A pair is printed whole when either half differs. defaultAnchor is a
// stored value, 500 or 50, and must match what the parser starts from, or a left-out anchor would
// change when read back.
template <class Record>
std::string TransformText(const Record& rec, int anchorFactor, int16_t defaultAnchor) {
  std::string out;
  if (rec.anchorX != defaultAnchor || rec.anchorY != defaultAnchor)
    out += " anchor=" + Pair(rec.anchorX, rec.anchorY, anchorFactor);
  if (rec.x != 0 || rec.y != 0) out += " pos=" + Pair(rec.x, rec.y, kPosition);
  if (rec.rotation != 0) out += " rot=" + std::to_string(rec.rotation);
  if (rec.scaleX != 100 || rec.scaleY != 100) out += " scale=" + Pair(rec.scaleX, rec.scaleY, kScale);
  if (rec.colour != kWhite) out += " colour=" + ColourText(rec.colour);
  return out;
}

// Prints clips and texts by index, even for a module that was written with folder=. This holds
// together because FrameBodyText prints the frame's reference lists in full and in their stored
// order.
std::string ModuleText(const ModuleRecord& m) {
  std::string out;
  switch (m.kind) {
    case pf::formats::kModuleClip:
      out = "image " + std::to_string(m.clipIndex);
      break;
    case pf::formats::kModuleText:
      out = "label " + std::to_string(m.textIndex) + " " + std::to_string(m.stringIndex);
      // The size is printed only along with a font, as the parser refuses size= without one.
      if (!m.fontName.empty()) out += " font=" + Quote(m.fontName) + " size=" + std::to_string(m.fontSize);
      break;
    case pf::formats::kModuleFrame:
      out = "frameref " + std::to_string(m.frameIndex);
      break;
    case pf::formats::kModuleAnimFrame:
      out = "animframe " + std::to_string(m.animIndex) + " " + std::to_string(m.actionIndex) + " " +
            std::to_string(m.frameIndex);
      break;
    default:
      out = "animref " + std::to_string(m.animIndex);
      break;
  }
  return out + TransformText(m, kAnchor, 50);
}

// Finishes the line its caller began, with a bare newline for an empty frame and a block
// otherwise. indent is that of the frame's own line: the closing brace uses it as is, and the
// contents go two spaces deeper.
void FrameBodyText(const FrameRecord& f, const std::string& indent, std::string& out) {
  if (f.clips.empty() && f.texts.empty() && f.modules.empty()) {
    out += "\n";
    return;
  }
  out += " {\n";
  for (const auto& c : f.clips)
    out += indent + "  clip " + std::to_string(c.folder) + " " + std::to_string(c.clip) + "\n";
  for (const auto& t : f.texts)
    out += indent + "  text " + std::to_string(t.folder) + " " + std::to_string(t.number) + "\n";
  for (const auto& m : f.modules) out += indent + "  " + ModuleText(m) + "\n";
  out += indent + "}\n";
}

}  // namespace

bool EncodeZvhAsset(const AssetFile& asset, std::vector<uint8_t>& bytes, std::string& error) {
  // The decoder's checks: an asset the game would refuse is not written.
  if (!ValidateAsset(asset, error)) return false;
  return EncodeZvhAssetUnchecked(asset, bytes, error);
}

// Skips ValidateAsset, but lists that are too long and unknown module kinds still fail inside the
// Encoder. bytes is replaced only on success and keeps its old contents on failure.
bool EncodeZvhAssetUnchecked(const AssetFile& asset, std::vector<uint8_t>& bytes, std::string& error) {
  Encoder encoder;
  if (!encoder.Asset(asset)) {
    error = encoder.error();
    return false;
  }
  bytes = encoder.Take();
  return true;
}

// The whole asset is encoded in memory first, so one that is refused leaves the path untouched.
// The caller's error may be null, hence the local string for the encoder's reason.
bool WriteZvhAssetFile(const std::string& path, const AssetFile& asset, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!EncodeZvhAsset(asset, bytes, reason)) {
    if (error) *error = reason;
    return false;
  }
  return WriteFileAtomically(path, bytes, error);
}

// Frames and anims may be mixed in the text. Each kind goes to its own list in the order met, and
// the default frame ids follow that order. The asset is cleared first, and after a failure it
// holds the entries completed before the bad statement.
bool ParseZvhAssetText(const std::string& text, AssetFile& asset, std::string& error) {
  asset = AssetFile{};
  std::vector<SourceStatement> statements;
  if (!ParseSourceText(text, statements, error)) return false;
  for (const SourceStatement& s : statements) {
    if (s.keyword == "frame") {
      FrameRecord frame;
      if (!ParseTopFrame(s, asset.frames.size(), frame, error)) return false;
      asset.frames.push_back(std::move(frame));
    } else if (s.keyword == "anim") {
      AnimRecord anim;
      if (!ParseAnim(s, anim, error)) return false;
      asset.anims.push_back(std::move(anim));
    } else {
      StatementReader r(s, error);
      return r.Fail("unknown statement '" + s.keyword + "' (frame, anim)");
    }
  }
  return true;
}

// Prints the frames first and then the anims, whatever order a source text had them in. Positions
// count within each list, so this regrouping does not change them.
std::string FormatZvhAssetText(const AssetFile& asset) {
  std::string out;
  for (size_t i = 0; i < asset.frames.size(); ++i) {
    const FrameRecord& f = asset.frames[i];
    out += "frame";
    // Uses the same int16_t cast as the parser's default id, so an id is left out just when
    // parsing would give it back.
    if (f.id != static_cast<int16_t>(i)) out += " id=" + std::to_string(f.id);
    out += " size=" + std::to_string(f.width) + "," + std::to_string(f.height);
    out += TransformText(f, kTopAnchor, 500);
    FrameBodyText(f, "", out);
  }
  for (const AnimRecord& a : asset.anims) {
    out += "anim";
    switch (a.endMode) {
      case 0:
        out += " end=first";
        break;
      case 1:
        out += " end=last";
        break;
      case 2:
        out += " end=loop";
        break;
      default:
        // ParseAnim takes a number for end=, so modes without a word of their own can be read
        // back.
        out += " end=" + std::to_string(a.endMode);
        break;
    }
    out += " fps=" + std::to_string(a.ticksPerSecond) + " {\n";
    for (const ActionRecord& t : a.actions) {
      out += "  track {\n";
      for (size_t j = 0; j < t.frames.size(); ++j) {
        const FrameRecord& f = t.frames[j];
        out += "    ";
        if (f.tween == 0) {
          out += "key";
        } else if (f.tween == 1) {
          out += "tween";
        } else {
          // key and tween stand for the fixed values 0 and 1; another value needs the general
          // frame statement, which requires tween=.
          out += "frame tween=" + std::to_string(f.tween);
        }
        out += " ticks=" + std::to_string(f.duration);
        if (f.relative == 1) {
          out += " relative";
        } else if (f.relative != 0) {
          out += " relative=" + std::to_string(f.relative);
        }
        if (f.id != static_cast<int16_t>(j)) out += " id=" + std::to_string(f.id);
        out += TransformText(f, kAnchor, 50);
        FrameBodyText(f, "    ", out);
      }
      out += "  }\n";
    }
    out += "}\n";
  }
  return out;
}

}  // namespace pf::formats
