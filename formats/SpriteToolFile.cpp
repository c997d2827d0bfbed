/*
 * Decodes a sprite description in one forward pass: modules, then frames, then animation groups.
 * The file stores parents with only a count of their children and puts the children in a later
 * flat list, so the decoder sets those counts aside, reads the flat lists and then moves
 * consecutive slices into their parents. Module numbers are checked at the end, over the finished
 * tree. The stages share one stream position, the output record and the first error, so they must
 * run in file order.
 */
#include "formats/SpriteToolFile.h"

#include <iterator>

#include "formats/FileCursor.h"
#include "formats/ZVMemoryStream.h"

namespace pf::formats {

namespace {

// Record sizes in bytes, which must match the reads in the decoder. A group takes 5: frame rate 2,
// loop flag 1, animation count 2. They let a count be refused before a list is sized from it.
constexpr uint32_t kModuleBytes = 10;
constexpr uint32_t kFrameBytes = 12;
constexpr uint32_t kPlacementBytes = 10;
constexpr uint32_t kGroupBytes = 5;
constexpr uint32_t kAnimBytes = 2;
constexpr uint32_t kAnimFrameBytes = 14;

class SpriteToolDecoder {
 public:
  SpriteToolDecoder(ZVMemoryStream& stream, SpriteToolFile& out) : stream_(stream), in_(stream), out_(out) {}

  // The chain stops at the first failed stage, because a later one would start reading at the
  // wrong position.
  bool Run() { return Modules() && Frames() && Groups() && CheckModules(); }

  const std::string& error() const { return error_; }

 private:
  bool Modules() {
    const int16_t word = in_.S16();
    if (in_.Overrun()) return Fail("module count cut short");
    const auto bits = static_cast<uint16_t>(word);
    // 0x8003 means three separate pictures and no module records; 0x0003 means three records to
    // read.
    if (bits & kSeparateImagesBit) {
      out_.separateImages = true;
      out_.separateImageCount = bits & 0x7FFF;
      return true;
    }
    // Bit 15 is clear here, so the count cannot be negative.
    const int count = word;
    if (!in_.Fits(count, kModuleBytes))
      return Fail("module count " + std::to_string(count) + " runs past the end");
    out_.modules.resize(static_cast<size_t>(count));
    for (SpriteModuleRecord& m : out_.modules) {
      m.index = in_.S16();
      m.x = in_.S16();
      m.y = in_.S16();
      m.width = in_.S16();
      m.height = in_.S16();
    }
    return !in_.Overrun() || Fail("module records cut short");
  }

  bool Frames() {
    const int count = in_.S16();
    if (in_.Overrun()) return Fail("frame count cut short");
    // Without frames the placement list is absent too, along with its count, so the next word read
    // is the group count.
    if (count < 1) return true;
    if (!in_.Fits(count, kFrameBytes))
      return Fail("frame count " + std::to_string(count) + " runs past the end");
    // Child counts wait here until the placement list, which follows all the frame records, has
    // been read.
    std::vector<int> children(static_cast<size_t>(count));
    out_.frames.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < out_.frames.size(); ++i) {
      SpriteFrameRecord& f = out_.frames[i];
      f.index = in_.S16();
      f.x = in_.S16();
      f.y = in_.S16();
      f.width = in_.S16();
      f.height = in_.S16();
      children[i] = in_.S16();
      if (children[i] < 0) return Fail("frame " + std::to_string(i) + " has a negative child count");
    }
    if (in_.Overrun()) return Fail("frame records cut short");
    std::vector<SpritePlacementRecord> placements;
    if (!Placements(placements, "frame placement")) return false;
    // Frames take their placements in file order: child counts 2, 0, 3 give the first frame
    // placements 0 and 1, the second none and the third 2 to 4.
    size_t next = 0;
    for (size_t i = 0; i < out_.frames.size(); ++i) {
      if (!HandOut(placements, next, children[i], out_.frames[i].placements)) {
        return Fail("frame " + std::to_string(i) + " takes more placements than the file holds");
      }
    }
    return true;
  }

  bool Groups() {
    const int count = in_.S16();
    if (in_.Overrun()) return Fail("animation group count cut short");
    if (count < 1) return true;
    if (!in_.Fits(count, kGroupBytes))
      return Fail("group count " + std::to_string(count) + " runs past the end");
    std::vector<int> animCounts(static_cast<size_t>(count));
    out_.groups.resize(static_cast<size_t>(count));
    for (size_t g = 0; g < out_.groups.size(); ++g) {
      out_.groups[g].fps = in_.S16();
      // The loop flag is a single byte read from stream_ and not through in_, so it needs its own
      // test for a remaining byte.
      if (stream_.Remaining() < 1) return Fail("group loop flag cut short");
      out_.groups[g].loop = stream_.ReadByte();
      animCounts[g] = in_.S16();
      if (animCounts[g] < 0) return Fail("group " + std::to_string(g) + " has a negative animation count");
    }
    if (in_.Overrun()) return Fail("group records cut short");

    // Three flat lists follow, each with its own count: animations, animation frames and
    // placements. They are read even when no group has animations.
    const int anims = Count("animation", kAnimBytes);
    if (anims < 0) return false;
    std::vector<SpriteAnimRecord> animList(static_cast<size_t>(anims));
    std::vector<int> frameCounts(static_cast<size_t>(anims));
    for (int& n : frameCounts) {
      n = in_.S16();
      if (n < 0) return Fail("an animation has a negative frame count");
    }
    if (in_.Overrun()) return Fail("animation records cut short");

    const int aframes = Count("animation frame", kAnimFrameBytes);
    if (aframes < 0) return false;
    std::vector<SpriteAnimFrameRecord> frameList(static_cast<size_t>(aframes));
    std::vector<int> placementCounts(static_cast<size_t>(aframes));
    for (size_t i = 0; i < frameList.size(); ++i) {
      SpriteAnimFrameRecord& f = frameList[i];
      placementCounts[i] = in_.S16();
      if (placementCounts[i] < 0) return Fail("an animation frame has a negative placement count");
      f.firstTick = in_.S16();
      f.lastTick = in_.S16();
      f.x = in_.S16();
      f.y = in_.S16();
      f.width = in_.S16();
      f.height = in_.S16();
    }
    if (in_.Overrun()) return Fail("animation frame records cut short");

    std::vector<SpritePlacementRecord> placements;
    if (!Placements(placements, "animation placement")) return false;

    // Slices move from the inside out: placements into frames, frames into animations, animations
    // into groups. Handing out the animations first would move them away while their frame lists
    // were still empty.
    size_t nextPlacement = 0;
    for (size_t i = 0; i < frameList.size(); ++i) {
      if (!HandOut(placements, nextPlacement, placementCounts[i], frameList[i].placements)) {
        return Fail("animation frame " + std::to_string(i) + " takes more placements than the file holds");
      }
    }
    size_t nextFrame = 0;
    for (size_t a = 0; a < animList.size(); ++a) {
      if (!HandOut(frameList, nextFrame, frameCounts[a], animList[a].frames)) {
        return Fail("animation " + std::to_string(a) + " takes more frames than the file holds");
      }
    }
    size_t nextAnim = 0;
    for (size_t g = 0; g < out_.groups.size(); ++g) {
      if (!HandOut(animList, nextAnim, animCounts[g], out_.groups[g].anims)) {
        return Fail("group " + std::to_string(g) + " takes more animations than the file holds");
      }
      // A group without animations may have any frame rate.
      if (!out_.groups[g].anims.empty() && out_.groups[g].fps <= 0) {
        return Fail("group " + std::to_string(g) + " has animations but " +
                    std::to_string(out_.groups[g].fps) + " frames per second");
      }
    }
    return true;
  }

  // A list count that may not be negative; -1 after a failure.
  int Count(const std::string& what, uint32_t recordBytes) {
    const int count = in_.S16();
    bool ok = true;
    if (in_.Overrun())
      ok = Fail(what + " count cut short");
    else if (count < 0)
      ok = Fail("negative " + what + " count " + std::to_string(count));
    else if (!in_.Fits(count, recordBytes))
      ok = Fail(what + " count " + std::to_string(count) + " runs past the end");
    return ok ? count : -1;
  }

  bool Placements(std::vector<SpritePlacementRecord>& out, const std::string& what) {
    const int count = Count(what, kPlacementBytes);
    if (count < 0) return false;
    out.resize(static_cast<size_t>(count));
    for (SpritePlacementRecord& p : out) {
      p.module = in_.S16();
      p.x = in_.S16();
      p.y = in_.S16();
      p.transform = in_.S16();
      p.extra = in_.S16();
    }
    return !in_.Overrun() || Fail(what + " records cut short");
  }

  // Moves the next count elements into the target and advances next. A negative count would turn
  // huge in the cast, so callers refuse it while reading. next never passes the end of the list,
  // so the subtraction cannot wrap. Elements after the last slice stay behind and are dropped with
  // the flat list.
  template <class T>
  static bool HandOut(std::vector<T>& from, size_t& next, int count, std::vector<T>& to) {
    if (static_cast<size_t>(count) > from.size() - next) return false;
    to.assign(std::make_move_iterator(from.begin() + static_cast<std::ptrdiff_t>(next)),
              std::make_move_iterator(from.begin() +
                                      static_cast<std::ptrdiff_t>(next + static_cast<size_t>(count))));
    next += static_cast<size_t>(count);
    return true;
  }

  bool CheckPlacements(const std::vector<SpritePlacementRecord>& list, const std::string& where) {
    for (const SpritePlacementRecord& p : list) {
      // The module is a list position, so 0 to 2 are valid with 3 modules. With separate pictures,
      // the declared picture count is the limit.
      if (p.module < 0 || p.module >= out_.ModuleCount()) {
        return Fail(where + " places module " + std::to_string(p.module) + " of " +
                    std::to_string(out_.ModuleCount()));
      }
    }
    return true;
  }

  bool CheckModules() {
    for (size_t i = 0; i < out_.frames.size(); ++i) {
      if (!CheckPlacements(out_.frames[i].placements, "frame " + std::to_string(i))) return false;
    }
    for (size_t g = 0; g < out_.groups.size(); ++g) {
      for (size_t a = 0; a < out_.groups[g].anims.size(); ++a) {
        for (const SpriteAnimFrameRecord& f : out_.groups[g].anims[a].frames) {
          if (!CheckPlacements(f.placements,
                               "group " + std::to_string(g) + " animation " + std::to_string(a))) {
            return false;
          }
        }
      }
    }
    return true;
  }

  // Returns false so that a caller can record the reason and leave in one statement. A later
  // failure does not replace the first reason.
  bool Fail(const std::string& reason) {
    if (error_.empty()) error_ = in_.Where(reason);
    return false;
  }

  ZVMemoryStream& stream_;
  FileCursor<ZVMemoryStream> in_;
  SpriteToolFile& out_;
  std::string error_;
};

}  // namespace

std::string SpriteToolAtlasName() {
  return "/ZVImage.png";
}
std::string SpriteToolImageName(int n) {
  return "/ZVImage" + std::to_string(n) + ".png";
}

bool DecodeSpriteToolFile(unsigned char* buffer, uint32_t size, SpriteToolFile& out, std::string& error) {
  out = SpriteToolFile{};
  // The stream takes the buffer before the size test, so the early return for an empty file does
  // not leave it without an owner.
  ZVMemoryStream stream(buffer, size);
  if (size == 0) {
    error = "empty description file";
    return false;
  }
  SpriteToolDecoder decoder(stream, out);
  if (!decoder.Run()) {
    error = decoder.error();
    // The stages fill the output directly, so what they stored before the failure is cleared.
    out = SpriteToolFile{};
    return false;
  }
  return true;
}

bool DecodeSpriteToolBytes(const uint8_t* data, size_t size, SpriteToolFile& out, std::string& error) {
  // The decoder takes over its buffer, so it is given a copy.
  return DecodeSpriteToolFile(StreamCopy(data, size), static_cast<uint32_t>(size), out, error);
}

}  // namespace pf::formats
