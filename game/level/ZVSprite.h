#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "formats/VertexRecord.h"

namespace eng {
class Touch;
}
class SpriteReader;

// The element sprite: a clip picture drawn through its triangle mesh, the clip outline
// kept for physics, and the three gameplay codes of a level element. The level reader
// makes one per element; they carry attributes and are not put on the stage by the game.
//
// The editing aids (transform modes, handles, bounds) let a layout tool pick a sprite up
// and transform it with the finger; all touch positions are converted to node space.
class ZVSprite : public eng::Sprite {
 public:
  // Public so that an owner may `new` one (count 1, not autoreleased) and release it.
  ZVSprite() = default;

  // Autoreleased; null when the picture cannot be loaded.
  static ZVSprite* create(const std::string& picturePath, const std::string& outlinePath);

  using eng::Sprite::initWithFile;
  // Loads the picture through the texture cache (false, changing nothing, when that
  // fails), then the clip outline: its vertices become the outline and the mesh, its
  // indices the mesh's triangles. A missing or damaged outline (logged by the reader)
  // leaves the texture with an empty outline and mesh, so the sprite draws nothing.
  virtual bool initWithFile(const std::string& picturePath, const std::string& outlinePath);
  // The same from a picture and outline already loaded (a null outline is an empty one);
  // lets the level reader load each clip once for all the elements that show it.
  bool initWithClip(eng::Texture2D* texture, const SpriteReader* outline);

  bool initWithTexture(eng::Texture2D* texture, const eng::Rect& rect, bool rotated) override;
  using eng::Sprite::initWithTexture;
  void setTextureRect(const eng::Rect& rect, bool rotated, const eng::Size& untrimmedSize) override;
  using eng::Sprite::setTextureRect;

  void initializeVertices(const VertexRecordList& vertices);
  void initializeIndices(const std::vector<uint8_t>& list);
  // The clip outline as read, in clip pixels.
  VertexRecordList getTemporaryVertices() const { return temporaryVertices; }
  const VertexRecordList& getMeshVertices() const { return meshVertices; }
  const std::vector<uint8_t>& getIndices() const { return indices; }

  void setBodyProperty(int value) { bodyProperty = value; }
  int getBodyProperty() const { return bodyProperty; }
  void setBodtColor(int value) { bodyColor = value; }
  int getBodtColor() const { return bodyColor; }
  void setBodyType(int value) { bodyType = value; }
  int getBodyType() const { return bodyType; }

  // --- editing aids ------------------------------------------------------------------------
  // 0..3 select modes 1..4; other values leave the mode as it is.
  void SetTransformMode(int mode);
  int GetTransformMode() const { return transformMode; }
  void SetShowRect(bool show) { showRect = show; }
  bool IsShowRect() const { return showRect; }

  bool ContaintsPoint(const eng::Touch* touch) const;
  bool ParentContaintsPoint(const eng::Touch* touch) const;
  bool ContaintsPointInAnchor(const eng::Touch* touch) const;
  bool ParentContaintsPointInAnchor(const eng::Touch* touch) const;
  // Which of the eight 5-point handles of the frame the touch is on: 0 top-left, 1 top,
  // 2 top-right, 3 right, 4 bottom-right, 5 bottom, 6 bottom-left, 7 left, -1 none.
  int8_t GetScaleMode(const eng::Touch* touch);
  int8_t getLastScaleMode() const { return scaleMode; }

  // Bounds of the children tagged 0 .. count-1, and the anchor moved into them.
  void ComputeBoundBox();
  const eng::Rect& getBoundsRect() const { return boundsRect; }
  const eng::Rect& getHandleRect() const { return handleRect; }

  // The mesh moved by the node's transform, for exporting a laid-out sprite.
  void ApplyZVTransforms();
  VertexRecordList GetZVTransforms() const { return transformedVertices; }

  void draw() override;

 protected:
  void updateColor() override;

 private:
  bool containsLocal(const eng::Vec2& point) const;
  int8_t scaleModeAt(const eng::Vec2& point) const;
  void updateDrawable();

  VertexRecordList meshVertices;
  VertexRecordList temporaryVertices;
  VertexRecordList transformedVertices;
  std::vector<uint8_t> indices;
  eng::Rect handleRect;
  eng::Rect boundsRect{0, 0, 1, 1};
  eng::Vec2 offsetPoint;
  int transformMode = 1;
  int8_t scaleMode = -1;
  bool showRect = false;
  bool meshDrawable = false;  // every index within the mesh vertices
  int bodyProperty = 0;
  int bodyColor = 0;
  int bodyType = 0;
};
