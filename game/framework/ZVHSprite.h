#pragma once

// A sprite drawn as the triangle mesh of its clip's vertex file, so that only the useful part of
// the image is drawn. Also carries the hit and handle tests and the outline that the studio's
// layout editor uses.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Sprite.h"
#include "formats/VertexRecord.h"

namespace eng {
class Touch;
}

class ZVHSprite : public eng::Sprite {
 public:
  ZVHSprite() = default;
  // A copy of the whole state of another mesh sprite (not its children or parent).
  explicit ZVHSprite(const ZVHSprite* other);

  // Autoreleased, as for a plain sprite; the mesh stays empty, so nothing is drawn until one is given.
  static ZVHSprite* create();
  static ZVHSprite* create(const std::string& file);
  static ZVHSprite* create(const std::string& file, const eng::Rect& rect);
  static ZVHSprite* createWithTexture(eng::Texture2D* texture);
  static ZVHSprite* createWithTexture(eng::Texture2D* texture, const eng::Rect& rect);

  bool initWithTexture(eng::Texture2D* texture, const eng::Rect& rect, bool rotated) override;
  using eng::Sprite::initWithTexture;
  // Ignores its argument: the image "Clip.png" with the mesh "ZVClip"; sampling is left alone.
  bool initWithFile(const std::string& file) override;
  // The clip image through the texture cache (false when it cannot be loaded) with the mesh of
  // `meshPath`. A missing or rejected mesh leaves the mesh empty (nothing is drawn) with sharp
  // sampling; otherwise the mesh's smooth flag chooses the sampling.
  bool initWithFile(const std::string& imagePath, const std::string& meshPath);
  bool initWithFile(const std::string& file, const eng::Rect& rect) override;

  void initializeVertices(const VertexRecordList& vertices);
  void initializeIndices(const std::vector<uint8_t>& indices);
  const VertexRecordList& getMeshVertices() const { return m_meshVertices; }
  const std::vector<uint8_t>& getMeshIndices() const { return m_meshIndices; }
  // Mesh vertex i to (x + content width / 2, y + content height / 2).
  void SetVerticesPosition(int i, float x, float y);

  void draw() override;

  // Union of the children with tags 0 .. count - 1; see the source.
  void ComputeBoundBox();
  const eng::Rect& getBoundBox() const { return m_boundBox; }

  // Editor support.
  void SetTransformMode(int mode);
  int getTransformMode() const { return m_transformMode; }
  void SetShowRect(bool show) { m_showOutline = show; }
  bool ContaintsPoint(const eng::Touch* touch) const;
  bool ParentContaintsPoint(const eng::Touch* touch) const;
  bool ContaintsPointInAnchor(const eng::Touch* touch) const;
  bool ParentContaintsPointInAnchor(const eng::Touch* touch) const;
  // Which handle of the texture rectangle a touch hits (0 top-left corner, clockwise to 7 the
  // left edge), or -1; stored as the handle.
  int GetScaleMode(const eng::Touch* touch);
  int GetScaleMode(const eng::Vec2& nodePoint);
  int getHandle() const { return m_handle; }
  int getImageName(const std::string&) const { return 0; }

 protected:
  void updateColor() override;

 private:
  bool containsInMode(const eng::Vec2& p) const;
  bool nearAnchor(const eng::Vec2& p, float radius) const;

  VertexRecordList m_meshVertices;
  std::vector<uint8_t> m_meshIndices;
  eng::Rect m_boundBox{0.f, 0.f, 1.f, 1.f};
  int m_handle = -1;
  int m_transformMode = 1;
  bool m_showOutline = false;
};
