#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "geometry/PRRatcliffTriangulator.h"
#include "geometry/Vector2d.h"

namespace eng {
class GLProgram;
class Sprite;
class Texture2D;
}  // namespace eng

// The border pictures, shared by every polygon. The game layer creates and
// retains them when a level's theme is set up; a polygon whose border sprite is
// missing draws no border.
extern eng::Sprite* gLineSpriteGreen;    // 1: the theme's border
extern eng::Sprite* gLineSpriteRisky;    // 2
extern eng::Sprite* gLineSpriteNeytral;  // 3
extern eng::Sprite* gLineSpriteSolid;    // not a border code; kept here with the others

// A simple polygon (node coordinates) filled with a texture mapped at a fixed
// scale, with an optional border along its outline.
class PRFilledPolygon : public eng::Node {
 public:
  // Scale 1 × 1, no border. Autoreleased; null if initialisation fails.
  static PRFilledPolygon* filledPolygonWithPointsAndTexture(const Vector2dVector& points,
                                                            eng::Texture2D* texture);

  ~PRFilledPolygon() override;

  bool initWithPointsAndTexture(const Vector2dVector& points, eng::Texture2D* texture, float scaleX,
                                float scaleY, int borderCode);
  // Takes ownership of the triangulator.
  bool initWithPointsandTextureusingTriangulator(const Vector2dVector& points, eng::Texture2D* texture,
                                                 PRRatcliffTriangulator* triangulator);

  void setTexture(eng::Texture2D* texture);
  eng::Texture2D* getTexture() const { return texture.get(); }

  void setPoints(const Vector2dVector& points);
  void calculateTextureCoordinates();

  // False (the default) flips v for clip pictures; true for already upright
  // pictures such as screen captures. Takes effect on the next set of points
  // or texture, as on the original polygon.
  void setUprightTexture(bool upright) { uprightTexture = upright; }
  bool isUprightTexture() const { return uprightTexture; }

  void setBorderCode(int code) { borderCode = code; }
  int getBorderCode() const { return borderCode; }
  float getTextureScaleX() const { return scaleX; }
  float getTextureScaleY() const { return scaleY; }

  int getTriangleVertexCount() const { return areaTrianglePointCount; }
  int getOutlineCount() const { return outlinePointCount; }
  const Vector2dVector& getTrianglePoints() const { return areaTrianglePoints; }
  const Vector2dVector& getTextureCoordinates() const { return textureCoordinates; }
  const Vector2dVector& getOutlinePoints() const { return outlinePoints; }

  void draw() override;
  void cleanup() override;

  // Border segments drawn by the last draw(), headless too; for checks.
  int getBorderSegmentsDrawn() const { return borderSegmentsDrawn; }

  // Empty; initialise with one of the init functions.
  PRFilledPolygon();

 protected:
  void DrawLineBorder(int code);

  int areaTrianglePointCount = 0;
  int outlinePointCount = 0;
  // Retained: a polygon can outlive every other user of its texture, and the
  // cache drops textures nobody else references.
  eng::RefPtr<eng::Texture2D> texture;
  Vector2dVector areaTrianglePoints;
  Vector2dVector textureCoordinates;
  Vector2dVector outlinePoints;
  std::unique_ptr<PRRatcliffTriangulator> triangulator;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  int borderCode = 0;
  bool uprightTexture = false;

 private:
  eng::GLProgram* program = nullptr;
  int borderSegmentsDrawn = 0;
};

// Draws one border segment at once in the coordinate frame of the node being
// drawn: the line picture stretched from a to b, its right edge at a.
void drawSpriteLine(eng::Sprite* sprite, const eng::Vec2& a, const eng::Vec2& b);
