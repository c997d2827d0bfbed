/*
 * Decodes binary asset files of frames and animations and refuses those whose records are cut
 * short, point outside their lists or nest endlessly. DecodeAssetFile runs a Decoder over the
 * buffer, appending records to one AssetFile until the data ends, and then hands the whole to
 * ValidateAsset. That builds a graph of which frame shows which and searches it for cycles with
 * HasCycle. Errors travel as a false result plus a text. The path functions turn clip and text
 * references into file names.
 */
#include "formats/AssetFile.h"

#include "formats/DataLayout.h"
#include "formats/FileCursor.h"
#include "formats/ZVMemoryStream.h"

namespace pf::formats {

namespace {

// Smallest possible records, used to refuse counts the remaining data cannot hold.
constexpr uint32_t kTopFrameMinBytes = 16 + 4 + 4 + 6;
// Eight 16-bit fields, a 32-bit colour, three more 16-bit fields and three empty counts make 32
// bytes; the top-level form has two fields in place of the three.
constexpr uint32_t kAnimFrameMinBytes = 16 + 4 + 6 + 6;
// Kind, one index and the common tail, whose seven 16-bit fields and 32-bit colour take 18 bytes.
// A text module is longer, but a lower bound has to fit the shortest kind.
constexpr uint32_t kModuleMinBytes = 2 + 2 + 18;
constexpr uint32_t kRefBytes = 4;
constexpr uint32_t kAnimMinBytes = 6;
constexpr uint32_t kActionMinBytes = 2;

using Cursor = FileCursor<ZVHMemoryStream>;

// Reads records field by field, so the order of the reads is the format. Single reads are not
// checked; Ok() asks the cursor for an overrun at the counts and at record ends, before a count is
// used to size a vector. Methods return false on failure, and their callers stop at once.
class Decoder {
 public:
  explicit Decoder(Cursor& in) : in_(in) {}

  // Both forms share the first nine fields; animationForm then selects tween, duration and
  // relative, or width and height. Three counted lists follow in fixed order: clips, texts,
  // modules.
  bool Frame(FrameRecord& frame, bool animationForm) {
    frame.id = in_.S16();
    frame.anchorX = in_.S16();
    frame.anchorY = in_.S16();
    frame.x = in_.S16();
    frame.y = in_.S16();
    frame.rotation = in_.S16();
    frame.scaleX = in_.S16();
    frame.scaleY = in_.S16();
    frame.colour = in_.S32();
    if (animationForm) {
      frame.tween = in_.S16();
      frame.duration = in_.S16();
      frame.relative = in_.S16();
    } else {
      frame.width = in_.S16();
      frame.height = in_.S16();
    }
    int clipCount = 0;
    if (!Count("clip reference", kRefBytes, clipCount)) return false;
    frame.clips.resize(static_cast<size_t>(clipCount));
    for (ClipRef& ref : frame.clips) {
      ref.folder = in_.S16();
      ref.clip = in_.S16();
    }
    int textCount = 0;
    if (!Count("text reference", kRefBytes, textCount)) return false;
    frame.texts.resize(static_cast<size_t>(textCount));
    for (TextRef& ref : frame.texts) {
      ref.folder = in_.S16();
      ref.number = in_.S16();
    }
    int moduleCount = 0;
    if (!Count("module", kModuleMinBytes, moduleCount)) return false;
    frame.modules.resize(static_cast<size_t>(moduleCount));
    for (ModuleRecord& module : frame.modules) {
      if (!Module(module)) return false;
    }
    return Ok("frame record");
  }

  // The kind decides which fields come before the common tail. An unknown kind has to end
  // decoding, since its length is unknown and the next record could not be located.
  bool Module(ModuleRecord& module) {
    module.kind = in_.S16();
    switch (module.kind) {
      case kModuleClip:
        module.clipIndex = in_.S16();
        break;
      case kModuleText: {
        module.textIndex = in_.S16();
        module.stringIndex = in_.S16();
        const int length = in_.S16();
        // A length of 0 or less means that neither a font name nor a font size is stored; reading
        // the size anyway would shift the later fields by 2 bytes.
        if (length >= 1) {
          if (!in_.Bytes(length, module.fontName))
            return Fail("font name of " + std::to_string(length) + " bytes runs past the end");
          module.fontSize = in_.S16();
        }
        break;
      }
      case kModuleFrame:
        module.frameIndex = in_.S16();
        break;
      case kModuleAnimFrame:
        module.animIndex = in_.S16();
        module.actionIndex = in_.S16();
        module.frameIndex = in_.S16();
        break;
      case kModuleAnim:
        module.animIndex = in_.S16();
        break;
      default:
        return Fail("unknown module kind " + std::to_string(module.kind));
    }
    module.anchorX = in_.S16();
    module.anchorY = in_.S16();
    module.x = in_.S16();
    module.y = in_.S16();
    module.rotation = in_.S16();
    module.scaleX = in_.S16();
    module.scaleY = in_.S16();
    module.colour = in_.S32();
    return Ok("module record");
  }

  bool Anim(AnimRecord& anim) {
    // The count is stored ahead of two other fields, so Count() does not suit: the fit has to be
    // tested against what remains after them.
    int actionCount = in_.S16();
    anim.endMode = in_.S16();
    anim.ticksPerSecond = in_.S16();
    if (!Ok("animation record")) return false;
    if (!in_.Fits(actionCount, kActionMinBytes))
      return Fail("track count " + std::to_string(actionCount) + " runs past the end");
    if (actionCount < 0) actionCount = 0;
    anim.actions.resize(static_cast<size_t>(actionCount));
    for (ActionRecord& action : anim.actions) {
      int frameCount = 0;
      if (!Count("animation frame", kAnimFrameMinBytes, frameCount)) return false;
      action.frames.resize(static_cast<size_t>(frameCount));
      for (FrameRecord& frame : action.frames) {
        if (!Frame(frame, true)) return false;
      }
    }
    return true;
  }

  // Reads a count; a negative one means none, as the loaders' loops read it.
  bool Count(const char* what, uint32_t minBytes, int& count) {
    count = in_.S16();
    if (!Ok(what)) return false;
    // A count of 100 modules, for example, needs at least 100 * 22 = 2200 remaining bytes.
    // Refusing it here comes before the caller's resize.
    if (!in_.Fits(count, minBytes)) {
      return Fail(std::string(what) + " count " + std::to_string(count) + " runs past the end");
    }
    if (count < 0) count = 0;
    return true;
  }

  bool Ok(const char* what) { return in_.Overrun() ? Fail(std::string(what) + " cut short") : true; }
  bool Fail(const std::string& reason) {
    // Only the first reason is kept, so a later failure cannot hide it.
    if (error_.empty()) error_ = in_.Where(reason);
    return false;
  }
  const std::string& error() const { return error_; }

 private:
  Cursor& in_;
  std::string error_;
};

// Iterative three-colour depth-first search; true when the directed graph has a cycle.
bool HasCycle(const std::vector<std::vector<int>>& edges) {
  // Each stack entry holds a node and the position of its next edge, so a long chain does not
  // deepen the call stack. Edge targets must be valid indexes into edges, since they are not
  // checked here.
  const size_t n = edges.size();
  std::vector<uint8_t> state(n, 0);  // 0 new, 1 on the path, 2 done
  std::vector<std::pair<int, size_t>> stack;
  for (size_t root = 0; root < n; ++root) {
    if (state[root] != 0) continue;
    stack.push_back({static_cast<int>(root), 0});
    state[root] = 1;
    while (!stack.empty()) {
      // These references may dangle once push_back below reallocates the stack, which is why next
      // is advanced before the push and neither is used after it.
      auto& [node, next] = stack.back();
      if (next < edges[static_cast<size_t>(node)].size()) {
        const int to = edges[static_cast<size_t>(node)][next++];
        // A target still on the path closes a cycle: with 0 to 1 and 1 to 0, node 1 finds node 0
        // in state 1. A target in state 2 is merely reached twice, as in 0 to 1, 1 to 2, 0 to 2,
        // and is skipped.
        if (state[static_cast<size_t>(to)] == 1) return true;
        if (state[static_cast<size_t>(to)] == 0) {
          state[static_cast<size_t>(to)] = 1;
          stack.push_back({to, 0});
        }
      } else {
        state[static_cast<size_t>(node)] = 2;
        stack.pop_back();
      }
    }
  }
  return false;
}

bool InRange(int index, size_t size) {
  return index >= 0 && static_cast<size_t>(index) < size;
}

}  // namespace

// An asset group's clips are laid out as the level clips are, below "<group>/Clips".
std::string ClipImagePath(const std::string& group, const ClipRef& ref) {
  return ClipPicturePath(group + "/Clips", ref.folder, ref.clip);
}

std::string ClipMeshPath(const std::string& group, const ClipRef& ref) {
  return ClipOutlinePath(group + "/Clips", ref.folder, ref.clip);
}

std::string TextPath(const TextRef& ref) {
  // Folder 3 and number 12 give /Texts/TextFolder3/ZVText12_EN; unlike clips, texts do not depend
  // on the group.
  return std::string("/Texts") + "/TextFolder" + std::to_string(ref.folder) + "/ZVText" +
         std::to_string(ref.number) + "_EN";
}

bool TweenChanges(const FrameRecord& a, const FrameRecord& b) {
  // Anchor and colour are left out: frames that differ only in those do not count as moving in
  // ValidateAsset.
  return a.x != b.x || a.y != b.y || a.rotation != b.rotation || a.scaleX != b.scaleX || a.scaleY != b.scaleY;
}

bool DecodeAssetFile(unsigned char* buffer, uint32_t size, AssetFile& out, std::string& error) {
  out = AssetFile{};
  ZVHMemoryStream stream(buffer, size);
  Cursor in(stream);
  Decoder decoder(in);
  // Decoding failures go through here so that the caller is not left with a half-filled asset.
  auto fail = [&]() {
    error = decoder.error();
    out = AssetFile{};
    return false;
  };
  // The data may hold several blocks, each a frame list followed by an animation list, and their
  // records are joined.
  while (!in.AtEnd()) {
    int frameCount = 0;
    if (!decoder.Count("frame", kTopFrameMinBytes, frameCount)) return fail();
    for (int i = 0; i < frameCount; ++i) {
      FrameRecord frame;
      if (!decoder.Frame(frame, false)) return fail();
      out.frames.push_back(std::move(frame));
    }
    int animCount = 0;
    if (!decoder.Count("animation", kAnimMinBytes, animCount)) return fail();
    for (int i = 0; i < animCount; ++i) {
      AnimRecord anim;
      if (!decoder.Anim(anim)) return fail();
      out.anims.push_back(std::move(anim));
    }
  }
  // Validation waits for all blocks, because an index may refer to a record from a later one.
  if (!ValidateAsset(out, error)) {
    out = AssetFile{};
    return false;
  }
  return true;
}

bool DecodeAssetBytes(const uint8_t* data, size_t size, AssetFile& out, std::string& error) {
  return DecodeAssetFile(StreamCopy(data, size), static_cast<uint32_t>(size), out, error);
}

bool ValidateAsset(const AssetFile& asset, std::string& error) {
  // Graph nodes: top-level frames first, then every animation frame, then one node per animation
  // standing for all of its frames (what a relative tween shows inside itself).
  std::vector<std::vector<size_t>> firstFrameNode(asset.anims.size());
  // Example: 2 top-level frames, animation 0 with tracks of 3 and 1 frames and animation 1 with
  // one track of 2 give firstFrameNode {2, 5} and {6}; the animation nodes are then 8 and 9, ten
  // nodes in all.
  size_t nodeCount = asset.frames.size();
  for (size_t a = 0; a < asset.anims.size(); ++a) {
    for (const ActionRecord& action : asset.anims[a].actions) {
      firstFrameNode[a].push_back(nodeCount);
      nodeCount += action.frames.size();
    }
  }
  const size_t firstAnimNode = nodeCount;
  nodeCount += asset.anims.size();
  auto animFrameNode = [&](size_t a, size_t c, size_t f) {
    return static_cast<int>(firstFrameNode[a][c] + f);
  };
  std::vector<std::vector<int>> contains(nodeCount);
  std::vector<std::vector<int>> carries(asset.anims.size());

  auto where = [](const std::string& frameName, size_t m) {
    return frameName + " module " + std::to_string(m) + ": ";
  };
  // Besides checking each index, this adds the edges from node to the frames it shows. An index is
  // range-checked before it becomes an edge, which HasCycle relies on.
  auto checkFrame = [&](const FrameRecord& frame, int node, const std::string& name) {
    for (size_t m = 0; m < frame.modules.size(); ++m) {
      const ModuleRecord& module = frame.modules[m];
      switch (module.kind) {
        case kModuleClip:
          if (!InRange(module.clipIndex, frame.clips.size())) {
            error = where(name, m) + "clip index " + std::to_string(module.clipIndex) +
                    " outside the frame's " + std::to_string(frame.clips.size()) + " clips";
            return false;
          }
          break;
        case kModuleText:
          if (!InRange(module.textIndex, frame.texts.size())) {
            error = where(name, m) + "text index " + std::to_string(module.textIndex) +
                    " outside the frame's " + std::to_string(frame.texts.size()) + " texts";
            return false;
          }
          break;
        case kModuleFrame:
          if (!InRange(module.frameIndex, asset.frames.size())) {
            error = where(name, m) + "frame index " + std::to_string(module.frameIndex) +
                    " outside the asset's " + std::to_string(asset.frames.size()) + " frames";
            return false;
          }
          contains[static_cast<size_t>(node)].push_back(module.frameIndex);
          break;
        case kModuleAnimFrame: {
          if (!InRange(module.animIndex, asset.anims.size())) {
            error = where(name, m) + "animation index " + std::to_string(module.animIndex) + " out of range";
            return false;
          }
          const AnimRecord& target = asset.anims[static_cast<size_t>(module.animIndex)];
          if (!InRange(module.actionIndex, target.actions.size())) {
            error = where(name, m) + "track index " + std::to_string(module.actionIndex) + " out of range";
            return false;
          }
          const ActionRecord& track = target.actions[static_cast<size_t>(module.actionIndex)];
          if (!InRange(module.frameIndex, track.frames.size())) {
            error =
                where(name, m) + "track frame index " + std::to_string(module.frameIndex) + " out of range";
            return false;
          }
          contains[static_cast<size_t>(node)].push_back(
              animFrameNode(static_cast<size_t>(module.animIndex), static_cast<size_t>(module.actionIndex),
                            static_cast<size_t>(module.frameIndex)));
          break;
        }
        case kModuleAnim: {
          if (!InRange(module.animIndex, asset.anims.size())) {
            error = where(name, m) + "animation index " + std::to_string(module.animIndex) + " out of range";
            return false;
          }
          const AnimRecord& target = asset.anims[static_cast<size_t>(module.animIndex)];
          // A whole-animation module gets an edge to the first frame of each track. Empty tracks
          // are passed over, because their computed node number would belong to something else.
          for (size_t c = 0; c < target.actions.size(); ++c) {
            if (!target.actions[c].frames.empty()) {
              contains[static_cast<size_t>(node)].push_back(
                  animFrameNode(static_cast<size_t>(module.animIndex), c, 0));
            }
          }
          break;
        }
        default:
          error = where(name, m) + "unknown module kind " + std::to_string(module.kind);
          return false;
      }
    }
    return true;
  };

  for (size_t i = 0; i < asset.frames.size(); ++i) {
    if (!checkFrame(asset.frames[i], static_cast<int>(i), "frame " + std::to_string(i))) return false;
  }
  for (size_t a = 0; a < asset.anims.size(); ++a) {
    const AnimRecord& anim = asset.anims[a];
    bool hasFrames = false;
    for (size_t c = 0; c < anim.actions.size(); ++c) {
      const auto& frames = anim.actions[c].frames;
      for (size_t f = 0; f < frames.size(); ++f) {
        hasFrames = true;
        const FrameRecord& frame = frames[f];
        const std::string name =
            "animation " + std::to_string(a) + " track " + std::to_string(c) + " frame " + std::to_string(f);
        if (!checkFrame(frame, animFrameNode(a, c, f), name)) return false;
        if (frame.duration < 0) {
          error = name + ": negative duration " + std::to_string(frame.duration);
          return false;
        }
        // The last frame of a track has nothing to move to, and a frame that TweenChanges finds
        // equal to its successor stays put. In both cases relative is ignored and module 0 need
        // not be an animation.
        const bool moves = frame.tween == 1 && f + 1 < frames.size() && TweenChanges(frame, frames[f + 1]);
        if (moves && frame.relative != 0) {
          if (frame.modules.empty() ||
              (frame.modules[0].kind != kModuleAnimFrame && frame.modules[0].kind != kModuleAnim)) {
            error = name + ": relative tween without an animation in module 0";
            return false;
          }
          // checkFrame has already range-checked animIndex, so it can serve as a graph index.
          const int carried = frame.modules[0].animIndex;
          carries[a].push_back(carried);
          // The carried animation's frames are shown inside this frame while it moves.
          contains[static_cast<size_t>(animFrameNode(a, c, f))].push_back(
              static_cast<int>(firstAnimNode + static_cast<size_t>(carried)));
        }
      }
    }
    for (size_t c = 0; c < anim.actions.size(); ++c) {
      // The animation's own node leads to all its frames, so a relative tween reaches every frame
      // of the carried animation, while a plain module reaches only the first ones.
      for (size_t f = 0; f < anim.actions[c].frames.size(); ++f) {
        contains[firstAnimNode + a].push_back(animFrameNode(a, c, f));
      }
    }
    // An animation without frames may have any rate.
    if (hasFrames && anim.ticksPerSecond <= 0) {
      error = "animation " + std::to_string(a) + ": ticks per second " + std::to_string(anim.ticksPerSecond);
      return false;
    }
  }
  // A cycle in carries is also one in contains, through the animation nodes; testing carries first
  // gives the more specific message.
  if (HasCycle(carries)) {
    error = "relative tweens of the animations lead back to themselves";
    return false;
  }
  if (HasCycle(contains)) {
    error = "a frame would be placed inside itself";
    return false;
  }
  return true;
}

}  // namespace pf::formats
