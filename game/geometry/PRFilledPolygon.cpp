/*
 * Draws a textured polygon and, for border codes 1 to 3, a line along its outline. setPoints
 * triangulates the outline and stores the triangles, and the texture coordinates are derived from
 * those triangles, the texture size and the scales, so they are recalculated whenever points or
 * texture change. draw only submits these stored arrays to the shared batch, then places one
 * shared line sprite on each border segment. cleanup empties the arrays, after which draw does
 * nothing until setPoints is called again.
 */
#include "geometry/PRFilledPolygon.h"

#include <GLES2/gl2.h>

#include "engine/director/Director.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLState.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "formats/Codes.h"
#include "geometry/PolygonMath.h"

// Shared by all polygons and null until set elsewhere; a border whose sprite is still null is
// skipped.
eng::Sprite* gLineSpriteGreen = nullptr;
eng::Sprite* gLineSpriteRisky = nullptr;
eng::Sprite* gLineSpriteNeytral = nullptr;
eng::Sprite* gLineSpriteSolid = nullptr;

PRFilledPolygon::PRFilledPolygon() = default;
PRFilledPolygon::~PRFilledPolygon() = default;

PRFilledPolygon* PRFilledPolygon::filledPolygonWithPointsAndTexture(const Vector2dVector& points,
                                                                    eng::Texture2D* texture) {
  auto* polygon = new PRFilledPolygon();
  return eng::autoreleased(polygon, polygon->initWithPointsAndTexture(points, texture, 1.0f, 1.0f, 0));
}

bool PRFilledPolygon::initWithPointsAndTexture(const Vector2dVector& points, eng::Texture2D* tex, float sx,
                                               float sy, int border) {
  // The scales have to be set before the call below, which already calculates texture coordinates
  // with them.
  scaleX = sx;
  scaleY = sy;
  borderCode = border;
  return initWithPointsandTextureusingTriangulator(points, tex, new PRRatcliffTriangulator());
}

bool PRFilledPolygon::initWithPointsandTextureusingTriangulator(const Vector2dVector& points,
                                                                eng::Texture2D* tex,
                                                                PRRatcliffTriangulator* polygonTriangulator) {
  if (!eng::Node::init()) {
    // This object owns the triangulator from the moment of the call, but the unique_ptr has not
    // taken it yet, so a failed init must delete it by hand.
    delete polygonTriangulator;
    return false;
  }
  triangulator.reset(polygonTriangulator);
  program = eng::ShaderCache::getInstance()->getProgram(eng::kShaderPositionTexture);
  // At this point there are no triangles, so the coordinates that count are those setPoints
  // calculates once the texture is known.
  setTexture(tex);
  setPoints(points);
  return true;
}

void PRFilledPolygon::setTexture(eng::Texture2D* tex) {
  // With an unchanged texture the coordinates are not recalculated, so a new scale alone has no
  // effect through this call.
  if (tex == texture.get()) return;
  texture = tex;
  calculateTextureCoordinates();
}

void PRFilledPolygon::setPoints(const Vector2dVector& points) {
  outlinePointCount = static_cast<int>(points.size());
  outlinePoints = points;

  // cleanup drops the triangulator, so new points given after it need a fresh one.
  if (!triangulator) triangulator = std::make_unique<PRRatcliffTriangulator>();
  areaTrianglePoints = triangulator->triangulateVertices(points);
  areaTrianglePointCount = static_cast<int>(areaTrianglePoints.size());
  textureCoordinates.assign(areaTrianglePoints.size(), Vector2d());
  calculateTextureCoordinates();
}

void PRFilledPolygon::calculateTextureCoordinates() {
  // Without a texture the sizes are passed on as 0; draw skips the fill in that case.
  const float wide = texture ? static_cast<float>(texture->getPixelsWide()) : 0.0f;
  const float high = texture ? static_cast<float>(texture->getPixelsHigh()) : 0.0f;
  const float contentScale = eng::Director::getInstance()->getContentScaleFactor();
  textureCoordinates =
      pf::textureCoordinates(areaTrianglePoints, scaleX, scaleY, wide, high, contentScale, uprightTexture);
}

void PRFilledPolygon::draw() {
  borderSegmentsDrawn = 0;
  // Also the way out after cleanup, which sets the count to 0; the border is then skipped too,
  // although the outline is still there.
  if (areaTrianglePointCount <= 1) return;

  if (eng::gl::hasContext() && program != nullptr && texture) {
    // Batched with the borders and the neighbouring polygons: one draw call for the board. The fill
    // sets no blend function of its own; it draws with the one in effect, in white (texture only).
    static_assert(sizeof(Vector2d) == sizeof(eng::Vec2));
    eng::gl::DrawBatch& batch = eng::gl::DrawBatch::get();
    // The casts read the Vector2d arrays as eng::Vec2, and both arrays must hold at least
    // areaTrianglePointCount entries.
    batch.addTriangles(eng::gl::projection() * getModelViewTransform(),
                       reinterpret_cast<const eng::Vec2*>(areaTrianglePoints.data()),
                       reinterpret_cast<const eng::Vec2*>(textureCoordinates.data()),
                       static_cast<std::size_t>(areaTrianglePointCount), texture->getName(),
                       eng::Color4B{255, 255, 255, 255}, batch.blendInEffect());
  }

  // Outside the fill's condition, so a polygon without a texture can still show its border.
  if (borderCode >= 1 && borderCode <= 3) DrawLineBorder(borderCode);
}

void PRFilledPolygon::DrawLineBorder(int code) {
  // Any code other than Target and Risky falls through to the neutral line.
  eng::Sprite* line = code == pf::Colour::Target  ? gLineSpriteGreen
                      : code == pf::Colour::Risky ? gLineSpriteRisky
                                                  : gLineSpriteNeytral;
  if (line == nullptr) return;
  for (const auto& [a, b] : pf::borderSegments(outlinePoints)) {
    drawSpriteLine(line, eng::Vec2(a.x, a.y), eng::Vec2(b.x, b.y));
    ++borderSegmentsDrawn;
  }
}

void PRFilledPolygon::cleanup() {
  eng::Node::cleanup();
  // Gone for good: drop the triangulation; the outline stays until destruction.
  triangulator.reset();
  // clear alone would keep the capacity; shrink_to_fit asks for the memory back. The count has to
  // go to 0 with the arrays, as draw relies on it and not on their size.
  areaTrianglePoints.clear();
  areaTrianglePoints.shrink_to_fit();
  textureCoordinates.clear();
  textureCoordinates.shrink_to_fit();
  areaTrianglePointCount = 0;
}

void drawSpriteLine(eng::Sprite* sprite, const eng::Vec2& a, const eng::Vec2& b) {
  if (sprite == nullptr) return;
  const pf::LinePlacement placement =
      pf::lineSpritePlacement(Vector2d(a.x, a.y), Vector2d(b.x, b.y), sprite->getContentSize().width);
  sprite->setBatched(true);
  // The anchor is the middle of the sprite's right edge, so that point sits on a, and both scaling
  // and rotation leave it there.
  sprite->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
  sprite->setPosition(a);
  sprite->setScaleX(placement.scaleX);
  sprite->setRotation(placement.rotationDegrees);
  // Visited at once, because the same sprite is placed anew for the next segment.
  sprite->visit();
}
