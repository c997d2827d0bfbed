/*
 * Turns sprite-tool records into the big-endian description bytes and converts the same records to
 * and from a readable block text. Encoding flattens the nested records: each parent stores only a
 * count, and its children follow later in one shared list, in the order the parents were written.
 * The text keeps the nesting instead, so parsing builds the records directly and the flat totals
 * exist only in the bytes. Both encoding and parsing stop at the first failure and pass its
 * message up through a shared error string.
 */
#include "formats/SpriteToolWriter.h"

#include "formats/BigEndianWriter.h"
#include "formats/ZvhSourceText.h"

namespace pf::formats {

using pf::formats::SpriteAnimFrameRecord;
using pf::formats::SpriteAnimRecord;
using pf::formats::SpriteFrameRecord;
using pf::formats::SpriteGroupRecord;
using pf::formats::SpriteModuleRecord;
using pf::formats::SpritePlacementRecord;
using pf::formats::SpriteToolFile;

namespace {

// Holds the bytes written so far and a reference to the caller's error string, which must outlive
// it. After a failed step the buffer still has the earlier sections in it, so the result may be
// taken only when `File` returned true.
class Encoder {
 public:
  explicit Encoder(std::string& error) : error_(error) {}

  // Checks and writes in one step, so a count reaches the buffer only if it fits a positive signed
  // 16-bit value. 32767 is written as 7F FF; 32768 would turn negative and is refused.
  bool Count(size_t n, const char* what) {
    if (n > 32767) {
      error_ = std::string("more than 32767 ") + what;
      return false;
    }
    out_.PutShort(static_cast<int16_t>(n));
    return true;
  }

  // Writes one flat list for many parents: the total first, then every record in parent order. The
  // parents' own counts must already be written in that same order, because they are all that
  // tells which records belong to whom. Counts of 2, 0 and 3 give a total of 5, with records 0 and
  // 1 for the first parent and 2 to 4 for the third.
  bool Placements(const std::vector<const std::vector<SpritePlacementRecord>*>& lists, const char* what) {
    size_t total = 0;
    for (const auto* l : lists) total += l->size();
    if (!Count(total, what)) return false;
    for (const auto* l : lists) {
      for (const SpritePlacementRecord& p : *l) {
        out_.PutShort(p.module);
        out_.PutShort(p.x);
        out_.PutShort(p.y);
        out_.PutShort(p.transform);
        out_.PutShort(p.extra);
      }
    }
    return true;
  }

  // Writes modules, then frames, then groups; the order is the format, since nothing in the bytes
  // labels a section. The pointer lists built on the way point into `f`, which stays unchanged
  // throughout.
  bool File(const SpriteToolFile& f) {
    if (f.separateImages) {
      if (f.separateImageCount < 0 || f.separateImageCount > 0x7FFF) {
        error_ = "separate picture count must be 0 to 32767";
        return false;
      }
      // The count shares its word with the mode bit, so it may use only the low 15 bits: 3
      // pictures become 0x8003. In this mode `modules` is not written at all.
      out_.PutShort(static_cast<int16_t>(pf::formats::kSeparateImagesBit | f.separateImageCount));
    } else {
      if (!Count(f.modules.size(), "modules")) return false;
      for (const SpriteModuleRecord& m : f.modules) {
        for (const int16_t v : {m.index, m.x, m.y, m.width, m.height}) out_.PutShort(v);
      }
    }

    if (!Count(f.frames.size(), "frames")) return false;
    // With no frames the section ends at its zero count; a placement total of 0 must not follow,
    // as it would be read as the group count.
    if (!f.frames.empty()) {
      std::vector<const std::vector<SpritePlacementRecord>*> lists;
      for (const SpriteFrameRecord& fr : f.frames) {
        for (const int16_t v : {fr.index, fr.x, fr.y, fr.width, fr.height}) out_.PutShort(v);
        if (!Count(fr.placements.size(), "placements in a frame")) return false;
        lists.push_back(&fr.placements);
      }
      // The total has its own 16-bit limit: two frames of 20000 placements each pass singly, but
      // their 40000 together are refused here.
      if (!Placements(lists, "frame placements")) return false;
    }

    if (!Count(f.groups.size(), "animation groups")) return false;
    if (f.groups.empty()) return true;
    // Groups come first with their animation counts, then all animations with their frame counts,
    // then all animation frames with their placement counts, then the placements. Each level is
    // gathered while its parents are written, which keeps the hand-out order right.
    std::vector<const SpriteAnimRecord*> anims;
    for (const SpriteGroupRecord& g : f.groups) {
      out_.PutShort(g.fps);
      out_.PutUByte(g.loop);
      if (!Count(g.anims.size(), "animations in a group")) return false;
      for (const SpriteAnimRecord& a : g.anims) anims.push_back(&a);
    }
    if (!Count(anims.size(), "animations")) return false;
    std::vector<const SpriteAnimFrameRecord*> frames;
    for (const SpriteAnimRecord* a : anims) {
      if (!Count(a->frames.size(), "frames in an animation")) return false;
      for (const SpriteAnimFrameRecord& fr : a->frames) frames.push_back(&fr);
    }
    if (!Count(frames.size(), "animation frames")) return false;
    std::vector<const std::vector<SpritePlacementRecord>*> lists;
    for (const SpriteAnimFrameRecord* fr : frames) {
      // The placement count goes before the six values here, whereas a plain frame has it after
      // its five. Swapping either order shifts every later field.
      if (!Count(fr->placements.size(), "placements in an animation frame")) return false;
      for (const int16_t v : {fr->firstTick, fr->lastTick, fr->x, fr->y, fr->width, fr->height})
        out_.PutShort(v);
      lists.push_back(&fr->placements);
    }
    return Placements(lists, "animation placements");
  }

  std::vector<uint8_t> Take() { return out_.Take(); }

 private:
  BigEndianWriter out_;
  std::string& error_;
};

// --- source form -------------------------------------------------------------------------------

bool Shorts(StatementReader& r, size_t first, std::initializer_list<int16_t*> out) {
  size_t i = first;
  for (int16_t* v : out) {
    int32_t value = 0;
    if (!r.Int(i++, INT16_MIN, INT16_MAX, value)) return false;
    *v = static_cast<int16_t>(value);
  }
  return true;
}

bool ParsePlacements(const SourceStatement& parent, std::vector<SpritePlacementRecord>& out,
                     std::string& error) {
  for (const SourceStatement& st : parent.children) {
    StatementReader r(st, error);
    if (st.keyword != "place" || st.block) return r.Fail("a frame holds `place` lines");
    if (!r.Only({}, 5)) return false;
    SpritePlacementRecord p;
    if (!Shorts(r, 0, {&p.module, &p.x, &p.y, &p.transform})) return false;
    // The fifth value is optional; when left out, `extra` keeps its default of 0.
    if (r.PositionalCount() == 5 && !Shorts(r, 4, {&p.extra})) return false;
    out.push_back(p);
  }
  return true;
}

std::string FormatPlacements(const std::vector<SpritePlacementRecord>& list, const std::string& indent) {
  std::string text;
  for (const SpritePlacementRecord& p : list) {
    text += indent + "place " + std::to_string(p.module) + " " + std::to_string(p.x) + " " +
            std::to_string(p.y) + " " + std::to_string(p.transform);
    // Leaving out a zero loses nothing, since the parser falls back to 0. Module 3 at 10, -4 with
    // transform 0 gives "place 3 10 -4 0".
    if (p.extra != 0) text.append(" ").append(std::to_string(p.extra));
    text += "\n";
  }
  return text;
}

// Puts a space before each value, the first included, so callers append it straight to a keyword:
// "group" with 12 and 1 becomes "group 12 1".
std::string Join(std::initializer_list<int> values) {
  std::string text;
  for (const int v : values) text.append(" ").append(std::to_string(v));
  return text;
}

}  // namespace

// `bytes` is replaced only on success; a refused file leaves the caller's old content in place.
bool EncodeSpriteTool(const SpriteToolFile& file, std::vector<uint8_t>& bytes, std::string& error) {
  Encoder encoder(error);
  if (!encoder.File(file)) return false;
  bytes = encoder.Take();
  return true;
}

// Encodes fully in memory before touching the disk, so records that cannot be encoded leave an
// existing target as it was.
bool WriteSpriteToolFile(const std::string& path, const SpriteToolFile& file, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!EncodeSpriteTool(file, bytes, why)) {
    if (error) *error = why;
    return false;
  }
  return WriteFileAtomically(path, bytes, error);
}

// Clears `file` first and fills it statement by statement, so after a failure it can hold the part
// read before the error. The required order of modules, frames and groups is the order in which
// the encoder writes them.
bool ParseSpriteToolText(const std::string& text, SpriteToolFile& file, std::string& error) {
  file = SpriteToolFile{};
  std::vector<SourceStatement> statements;
  if (!ParseSourceText(text, statements, error)) return false;
  bool sawModules = false;
  for (const SourceStatement& st : statements) {
    StatementReader r(st, error);
    if (st.keyword == "atlas" || st.keyword == "separate") {
      if (sawModules) return r.Fail("the modules are given once, by `atlas` or `separate`");
      if (!file.frames.empty() || !file.groups.empty())
        return r.Fail("the modules come before frames and groups");
      sawModules = true;
      if (st.keyword == "separate") {
        int32_t count = 0;
        if (st.block) return r.Fail("separate takes no block");
        if (!r.Only({}, 1) || !r.Int(0, 0, 0x7FFF, count)) return false;
        file.separateImages = true;
        file.separateImageCount = count;
        continue;
      }
      if (!r.Only({}, 0)) return false;
      for (const SourceStatement& m : st.children) {
        StatementReader mr(m, error);
        if (m.keyword != "module" || m.block) return mr.Fail("an atlas holds `module` lines");
        SpriteModuleRecord rec;
        if (!mr.Only({}, 5) || !Shorts(mr, 0, {&rec.index, &rec.x, &rec.y, &rec.width, &rec.height}))
          return false;
        file.modules.push_back(rec);
      }
    } else if (st.keyword == "frame") {
      if (!sawModules) return r.Fail("`atlas` or `separate` comes first");
      if (!file.groups.empty()) return r.Fail("frames come before groups");
      SpriteFrameRecord f;
      if (!r.Only({}, 5) || !Shorts(r, 0, {&f.index, &f.x, &f.y, &f.width, &f.height})) return false;
      if (!ParsePlacements(st, f.placements, error)) return false;
      file.frames.push_back(std::move(f));
    } else if (st.keyword == "group") {
      if (!sawModules) return r.Fail("`atlas` or `separate` comes first");
      SpriteGroupRecord g;
      int32_t loop = 0;
      // The loop value is limited to 0 to 255 because it is stored as a single unsigned byte,
      // unlike the 16-bit frame rate before it.
      if (!r.Only({}, 2) || !Shorts(r, 0, {&g.fps}) || !r.Int(1, 0, 255, loop)) return false;
      g.loop = static_cast<uint8_t>(loop);
      for (const SourceStatement& a : st.children) {
        StatementReader ar(a, error);
        if (a.keyword != "anim") return ar.Fail("a group holds `anim { }` blocks");
        if (!ar.Only({}, 0)) return false;
        SpriteAnimRecord anim;
        for (const SourceStatement& fs : a.children) {
          StatementReader fr(fs, error);
          if (fs.keyword != "aframe") return fr.Fail("an animation holds `aframe` blocks");
          SpriteAnimFrameRecord f;
          if (!fr.Only({}, 6) ||
              !Shorts(fr, 0, {&f.firstTick, &f.lastTick, &f.x, &f.y, &f.width, &f.height})) {
            return false;
          }
          if (!ParsePlacements(fs, f.placements, error)) return false;
          anim.frames.push_back(std::move(f));
        }
        g.anims.push_back(std::move(anim));
      }
      file.groups.push_back(std::move(g));
    } else {
      return r.Fail("expected atlas, separate, frame or group, not '" + st.keyword + "'");
    }
  }
  // The module line is required even when there is nothing to list, because it decides which form
  // the first word of the file takes. An atlas with no modules, frames or groups is valid and
  // encodes to three zero counts, six bytes.
  if (!sawModules) {
    error = "no `atlas` or `separate` line";
    return false;
  }
  return true;
}

// Writes sections in the order the parser demands, and prints the module line even for an empty
// atlas, since the parser refuses text without one.
std::string FormatSpriteToolText(const SpriteToolFile& file) {
  std::string text;
  if (file.separateImages) {
    text += "separate " + std::to_string(file.separateImageCount) + "\n";
  } else {
    text += "atlas {\n";
    for (const SpriteModuleRecord& m : file.modules) {
      text += "  module" + Join({m.index, m.x, m.y, m.width, m.height}) + "\n";
    }
    text += "}\n";
  }
  for (const SpriteFrameRecord& f : file.frames) {
    text += "frame" + Join({f.index, f.x, f.y, f.width, f.height}) + " {\n";
    text += FormatPlacements(f.placements, "  ");
    text += "}\n";
  }
  for (const SpriteGroupRecord& g : file.groups) {
    text += "group" + Join({g.fps, g.loop}) + " {\n";
    for (const SpriteAnimRecord& a : g.anims) {
      text += "  anim {\n";
      for (const SpriteAnimFrameRecord& f : a.frames) {
        text.append("    aframe")
            .append(Join({f.firstTick, f.lastTick, f.x, f.y, f.width, f.height}))
            .append(" {\n");
        text += FormatPlacements(f.placements, "      ");
        text += "    }\n";
      }
      text += "  }\n";
    }
    text += "}\n";
  }
  return text;
}

}  // namespace pf::formats
