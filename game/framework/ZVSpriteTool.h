#pragma once

// A folder exported by the studio's sprite tool: modules (rectangles of one atlas picture, or one
// picture each), frames composed of placed modules, and groups of frame animations. The folder is
// loaded whole; nodes are built on request. Coordinates in the file are whole pixels with y growing
// downwards from a frame's top-left corner; built nodes have that corner as their origin, with the
// content below it.
//
// ZVSpriteTool is a plain object: the caller of create() owns it and deletes it. It owns its
// modules, frames, placements, groups and animations; an animation still playing when the tool is
// deleted simply ends.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"

class ZVAnimate;
class ZVSpriteTool;

namespace pf::formats {
struct SpriteToolFile;
}

// Told when a removable animation with a unique id ends.
class ZVAnimationListener {
 public:
  virtual ~ZVAnimationListener() = default;
  virtual void AnimationFinished(int uniqueId) = 0;
};

struct ZVModule {
  int index = 0;
  int x = 0;  // the rectangle inside its picture
  int y = 0;
  int width = 0;
  int height = 0;
  bool singleImage = false;             // a rectangle of the shared atlas
  eng::RefPtr<eng::Texture2D> texture;  // the module's own picture (separate-image folders)
};

// A module placed in a frame: top-left corner inside the frame (y down) and transform type.
struct ZVFModule {
  int moduleIndex = 0;
  int x = 0;
  int y = 0;
  int transformType = 0;
};

struct ZVFrame {
  int index = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int childCount = 0;
  std::vector<ZVFModule*> modules;  // owned by the sprite tool
};

struct ZVAFModule {
  int moduleIndex = 0;
  int x = 0;
  int y = 0;
  int transformType = 0;
};

class ZVAFrame {
 public:
  // Ticks the frame is shown.
  int GetOffsetCount() const { return lastTick - firstTick + 1; }

  int placementCount = 0;
  int firstTick = 0;
  int lastTick = 0;
  float x = 0.f;  // bounding rectangle
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;
  std::vector<std::unique_ptr<ZVAFModule>> modules;
};

class ZVAnimation : public std::enable_shared_from_this<ZVAnimation> {
 public:
  explicit ZVAnimation(ZVSpriteTool* sprite) : m_sprite(sprite) {}
  virtual ~ZVAnimation() = default;
  ZVAnimation(const ZVAnimation&) = delete;
  ZVAnimation& operator=(const ZVAnimation&) = delete;

  virtual int getFPS() const { return m_fps; }
  virtual void setFPS(int fps) { m_fps = fps; }
  virtual bool getLoopability() const { return m_loop; }
  virtual void setLoopability(bool loop) { m_loop = loop; }
  // Seconds per tick.
  virtual float getDuration() const { return m_tickDuration; }
  virtual void setDuration(float seconds) { m_tickDuration = seconds; }
  virtual ZVSpriteTool* getSprite() const { return m_sprite; }
  virtual void setSprite(ZVSpriteTool* sprite) { m_sprite = sprite; }

  // A new node showing animation frame i (null when there is no such frame).
  eng::Node* GetNodeAt(int index) const;
  eng::Node* GetNode() const { return GetNodeAt(0); }
  // A new action playing this animation on a node built by GetNodeAt.
  ZVAnimate* GetAction();
  ZVAFrame* GetAFrameAt(int index) const;
  int GetAFrameCount() const { return static_cast<int>(m_frames.size()); }
  void AddAFrame(std::unique_ptr<ZVAFrame> frame) { m_frames.push_back(std::move(frame)); }

  int getLoopCount() const { return m_loopCount; }
  void setLoopCount(int count) { m_loopCount = count; }
  bool isRemovable() const { return m_removable; }
  void setRemovable(bool removable) { m_removable = removable; }
  int getUniqueId() const { return m_uniqueId; }
  void setUniqueId(int id) { m_uniqueId = id; }
  ZVAnimationListener* getListener() const { return m_listener; }
  void setListener(ZVAnimationListener* listener) { m_listener = listener; }

 private:
  int m_fps = 0;
  bool m_loop = false;
  float m_tickDuration = 0.f;
  ZVSpriteTool* m_sprite;
  int m_loopCount = -1;  // -1: endless
  bool m_removable = false;
  int m_uniqueId = 0;
  std::vector<std::unique_ptr<ZVAFrame>> m_frames;
  ZVAnimationListener* m_listener = nullptr;
};

struct ZVAnimGroup {
  int fps = 0;
  int animCount = 0;
  float tickDuration = 0.f;  // 1 / fps until SetAnimDuration
  bool loop = false;
  std::vector<std::shared_ptr<ZVAnimation>> anims;
};

class ZVSpriteTool {
 public:
  // Null when the folder's description file cannot be read, is empty, or (with a log line) is
  // inconsistent. Pictures of a separate-image folder that cannot be loaded are left out.
  static ZVSpriteTool* create(const std::string& path);
  // Also gives every group's first animation the listener.
  static ZVSpriteTool* create(const std::string& path, ZVAnimationListener* listener);
  ~ZVSpriteTool();
  ZVSpriteTool(const ZVSpriteTool&) = delete;
  ZVSpriteTool& operator=(const ZVSpriteTool&) = delete;

  // New autoreleased nodes for frame i; null for an index outside the frames.
  eng::Node* GetFrame(int index) const;
  // Like GetFrame, shifted by half the frame's size (button images).
  eng::Node* GetMenuFrame(int index) const;
  // An empty sprite (anchor 0, 0) holding the module sprites, placement j with z-order and tag j + 1.
  eng::Sprite* GetSpriteFrame(int index) const;
  // The rectangle of the module placed first in frame i; the zero rectangle when there is none.
  eng::Rect GetFrameTextureRect(int index) const;
  // A sprite of module i; null outside the modules.
  eng::Sprite* GetModule(int index) const;
  ZVModule* GetModuleAt(int index) const;
  ZVFModule* GetFModuleAt(int index) const;
  eng::Texture2D* GetTexture() const { return m_texture.get(); }

  int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
  int GetModuleCount() const { return static_cast<int>(m_modules.size()); }
  int GetAnimGroupCount() const { return static_cast<int>(m_groups.size()); }
  ZVAnimGroup* GetAnimGroupAt(int index) const;

  // A new node holding every animation of the group, each playing on its own node; null for an
  // unknown group. The forms also set the loop count, a unique id, or a fresh unique id (given to
  // every animation of the group and written to *uniqueId).
  eng::Node* GetNodeWithAnimation(int group, bool removable);
  eng::Node* GetNodeWithAnimation(int group, bool removable, int loopCount);
  eng::Node* GetNodeWithAnimation(int group, bool removable, int loopCount, int uniqueId);
  eng::Node* GetNodeWithAnimation(int group, bool removable, int loopCount, int* uniqueId);
  eng::Sprite* GetSpriteWithAnimation(int group, bool removable);

  // One pass of the group's first animation (times its loop count, unless endless) takes `ms`.
  void SetAnimDuration(int group, int ms);
  int GetAnimDuration(int group) const;

  // Not issued before by this function (each of the two has its own list).
  static int GenerateUniqueId();

  // The sprite of one placed module (see the file's transform types); null for a module that is
  // not loaded. `frameOffset` is added to its position.
  eng::Sprite* BuildModuleSprite(int moduleIndex, int x, int y, int transformType,
                                 const eng::Vec2& frameOffset = {}) const;

 private:
  ZVSpriteTool() = default;
  void Build(const pf::formats::SpriteToolFile& file, const std::string& folder);
  eng::Node* FillFrame(eng::Node* node, int index, const eng::Vec2& offset, bool tagged) const;
  eng::Node* NodeWithAnimation(eng::Node* node, int group, bool removable, const int* loopCount,
                               const int* uniqueId);
  int TotalTicks(const ZVAnimGroup& group) const;
  static int Loops(const ZVAnimGroup& group);

  std::vector<ZVAnimGroup> m_groups;
  std::vector<std::unique_ptr<ZVFrame>> m_frames;
  std::vector<std::unique_ptr<ZVFModule>> m_frameModules;  // every placement of every frame, in file order
  std::vector<std::unique_ptr<ZVModule>> m_modules;
  eng::RefPtr<eng::Texture2D> m_texture;  // the atlas
};

// Not issued before by this function.
int GenerateUniqueId();

// Orders modules by index (true when the first index is not greater than the second).
bool AscendingSortModule(const ZVModule* a, const ZVModule* b);
