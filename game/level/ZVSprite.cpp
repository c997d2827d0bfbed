/*
 * Draws a picture through a triangle mesh instead of a plain quad, and adds touch tests and
 * outlines for laying the sprite out by hand. Loading takes the texture first, then copies the
 * outline into both the kept outline and the mesh. Each change of vertices or indices rechecks
 * whether the mesh may be drawn, and drawing relies on that stored answer. The editing half works
 * in node space from two rectangles: the frame, which follows the texture rectangle, and the
 * children's bounds, which change only when they are computed on request.
 */
#include "level/ZVSprite.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/input/Touch.h"
#include "engine/platform/Log.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLState.h"
#include "engine/render/ShaderCache.h"
#include "engine/textures/TextureCache.h"
#include "level/SpriteReader.h"

namespace {

constexpr float kHandle = 5.0f;
// Both radii serve the drawing and the touch tests, so a changed value moves the visible circle
// and its touch area together.
constexpr float kAnchorRadius = 10.0f;
constexpr float kTurnRadius = 20.0f;

}  // namespace

ZVSprite* ZVSprite::create(const std::string& picturePath, const std::string& outlinePath) {
  auto* sprite = new ZVSprite();
  return eng::autoreleased(sprite, sprite->initWithFile(picturePath, outlinePath));
}

bool ZVSprite::initWithFile(const std::string& picturePath, const std::string& outlinePath) {
  // The texture cache does the full-path lookup.
  eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(picturePath);
  if (texture == nullptr) {
    eng::logError("ZVSprite: clip picture %s cannot be loaded; the element has no texture",
                  picturePath.c_str());
    return false;
  }
  // The reader lives only for this call, which is enough because initWithClip copies its lists. A
  // failed read gives a null reader, which initWithClip treats as an empty outline, so the result
  // still depends on the texture alone.
  const std::unique_ptr<SpriteReader> reader = SpriteReader::create(outlinePath);
  return initWithClip(texture, reader.get());
}

bool ZVSprite::initWithClip(eng::Texture2D* texture, const SpriteReader* outline) {
  if (texture == nullptr) return false;
  const eng::Size size = texture->getContentSize();
  const bool ok = initWithTexture(texture, eng::Rect(0, 0, size.width, size.height));
  temporaryVertices = outline ? outline->vertexList() : VertexRecordList();
  if (ok) {
    initializeVertices(temporaryVertices);
    initializeIndices(outline ? outline->indexList() : std::vector<uint8_t>());
  }
  return ok;
}

bool ZVSprite::initWithTexture(eng::Texture2D* texture, const eng::Rect& rect, bool rotated) {
  // Reset before the frame is rebuilt, since both this method and setTextureRect use it as the
  // frame's origin.
  offsetPoint = eng::Vec2();
  const bool ok = eng::Sprite::initWithTexture(texture, rect, rotated);
  handleRect = eng::Rect(offsetPoint, m_rect.size);
  return ok;
}

void ZVSprite::setTextureRect(const eng::Rect& rect, bool rotated, const eng::Size& untrimmedSize) {
  // Only the frame follows the new rectangle; the mesh keeps its vertices and texture coordinates.
  eng::Sprite::setTextureRect(rect, rotated, untrimmedSize);
  handleRect = eng::Rect(offsetPoint, rect.size);
}

void ZVSprite::initializeVertices(const VertexRecordList& vertices) {
  meshVertices = vertices;
  updateDrawable();
}

void ZVSprite::initializeIndices(const std::vector<uint8_t>& list) {
  indices = list;
  updateDrawable();
}

// Decides once, when the lists change, whether draw() may hand them to GL, which does not check
// indices against the vertex array. With 4 vertices, indices 0 to 3 pass and a single 4 turns the
// whole mesh off. Both setters call this, so a mismatch while only one list has been replaced is
// settled by the second call.
void ZVSprite::updateDrawable() {
  meshDrawable = !meshVertices.empty() && !indices.empty();
  for (uint8_t index : indices) {
    if (index >= meshVertices.size()) meshDrawable = false;
  }
}

void ZVSprite::updateColor() {
  // The base class must run first, because the loop copies the colour it leaves in the quad. One
  // corner is enough, as the whole mesh gets a single colour.
  eng::Sprite::updateColor();
  // The mesh takes the quad's colour, so that it follows the same premultiplied-alpha rule
  // as an ordinary sprite when it fades.
  const eng::Color4B colour = m_quad.bl.colors;
  for (VertexRecord& v : meshVertices) {
    v.r = colour.r;
    v.g = colour.g;
    v.b = colour.b;
    v.a = colour.a;
  }
}

void ZVSprite::draw() {
  // Inside a batch the batch draws the quad.
  if (m_batchNode || !eng::gl::hasContext()) return;
  eng::GLProgram* program = eng::ShaderCache::getInstance()->getProgram(eng::kShaderPositionTextureColor);
  if (program == nullptr) return;
  program->use();
  program->setUniformsForBuiltins();
  eng::gl::blendFunc(m_blendFunc.src, m_blendFunc.dst);
  eng::gl::bindTexture2D(m_texture ? m_texture->getName() : 0);
  // A picture drawn texel for pixel samples nearest: the same pixels for less work.
  if (meshDrawable && m_texture && eng::gl::pixelShortcuts() && m_texture->isAntiAlias() &&
      eng::gl::isTexelForPixel(eng::gl::currentMVP(), meshVertices.data(), meshVertices.size(),
                               kVertexRecordStride, 0, kVertexRecordTexCoordOffset,
                               m_texture->getPixelsWide(), m_texture->getPixelsHigh())) {
    eng::gl::bindTextureForDrawing(m_texture->getName(), true);
  }

  if (meshDrawable) {
    eng::gl::enableVertexAttribs(eng::gl::kFlagPosColorTex);
    // The attribute pointers and the index list point straight into the vectors' memory, so
    // neither vector may change before glDrawElements returns. One-byte indices also limit a mesh
    // to 256 addressable vertices.
    const auto* base = reinterpret_cast<const unsigned char*>(meshVertices.data());
    glVertexAttribPointer(eng::gl::kAttribPosition, 2, GL_FLOAT, GL_FALSE, kVertexRecordStride, base);
    // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(eng::gl::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexRecordStride,
                          base + kVertexRecordColourOffset);
    glVertexAttribPointer(eng::gl::kAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kVertexRecordStride,
                          base + kVertexRecordTexCoordOffset);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_BYTE, indices.data());
    eng::gl::addDrawCalls(1);
  }

  if (showRect && getChildrenCount() == 0) {
    const eng::Vec2 anchor = getAnchorPointInPoints();
    eng::draw::drawRect(handleRect.origin, eng::Vec2(handleRect.getMaxX(), handleRect.getMaxY()));
    eng::draw::setColor4B(0, 0, 255, 255);
    eng::draw::drawCircle(anchor, kAnchorRadius, 0.0f, 15, false);
    if (transformMode == 2) {
      eng::draw::setColor4B(0, 255, 0, 255);
      eng::draw::drawCircle(anchor, kTurnRadius, 0.0f, 15, false);
      // A 6 by 6 grip centred 20 points right of the anchor, which puts it on the ring of
      // kTurnRadius.
      eng::draw::drawRect(anchor + eng::Vec2(17, -3), anchor + eng::Vec2(23, 3));
    }
    eng::draw::resetColor();
  }
}

// --- editing aids ------------------------------------------------------------------------------

void ZVSprite::SetTransformMode(int mode) {
  // Stored one higher than passed in: SetTransformMode(1) gives mode 2, the one that shows the
  // green ring.
  if (mode >= 0 && mode <= 3) transformMode = mode + 1;
}

bool ZVSprite::ContaintsPoint(const eng::Touch* touch) const {
  if (touch == nullptr) return false;
  const eng::Vec2 p = convertTouchToNodeSpace(touch);
  // Mode 1 picks by the frame and mode 2 by the disc around the anchor; modes 3 and 4 pick nothing
  // here.
  if (transformMode == 1) return handleRect.containsPoint(p);
  if (transformMode == 2) return p.distance(getAnchorPointInPoints()) < kTurnRadius;
  return false;
}

bool ZVSprite::ParentContaintsPoint(const eng::Touch* touch) const {
  if (touch == nullptr || transformMode != 1) return false;
  // Until ComputeBoundBox has run, these bounds are the 1 by 1 default.
  return boundsRect.containsPoint(convertTouchToNodeSpace(touch));
}

bool ZVSprite::ContaintsPointInAnchor(const eng::Touch* touch) const {
  if (touch == nullptr) return false;
  return convertTouchToNodeSpace(touch).distance(getAnchorPointInPoints()) < kAnchorRadius;
}

bool ZVSprite::ParentContaintsPointInAnchor(const eng::Touch* touch) const {
  return ContaintsPointInAnchor(touch);
}

int8_t ZVSprite::GetScaleMode(const eng::Touch* touch) {
  // The result is kept for getLastScaleMode; a null touch resets it to -1.
  scaleMode = touch ? scaleModeAt(convertTouchToNodeSpace(touch)) : -1;
  return scaleMode;
}

// Corners are squares of kHandle and edges fill the gaps between them. For a 100 by 50 frame at
// the origin, the top strip spans x 5 to 95 and y 45 to 50, so (50, 47) gives 1 and (97, 20) gives
// 3. The array order is the returned code and must match the list in the header.
int8_t ZVSprite::scaleModeAt(const eng::Vec2& p) const {
  const float x0 = handleRect.getMinX();
  const float y0 = handleRect.getMinY();
  const float x1 = handleRect.getMaxX();
  const float y1 = handleRect.getMaxY();
  const float w = handleRect.size.width;
  const float h = handleRect.size.height;
  // Corners before edges, so that a shared border reports the corner.
  const eng::Rect handles[] = {
      {x0, y1 - kHandle, kHandle, kHandle},                    // top-left
      {x0 + kHandle, y1 - kHandle, w - 2 * kHandle, kHandle},  // top
      {x1 - kHandle, y1 - kHandle, kHandle, kHandle},          // top-right
      {x1 - kHandle, y0 + kHandle, kHandle, h - 2 * kHandle},  // right
      {x1 - kHandle, y0, kHandle, kHandle},                    // bottom-right
      {x0 + kHandle, y0, w - 2 * kHandle, kHandle},            // bottom
      {x0, y0, kHandle, kHandle},                              // bottom-left
      {x0, y0 + kHandle, kHandle, h - 2 * kHandle},            // left
  };
  for (int8_t i = 0; i < 8; ++i) {
    if (handles[i].containsPoint(p)) return i;
  }
  return -1;
}

void ZVSprite::ComputeBoundBox() {
  // Starting values are inverted so that the first child replaces them; if none does, the test
  // after the loop falls back to the 1 by 1 rectangle and leaves the anchor alone.
  float minX = 2048, minY = 2048, maxX = -2048, maxY = -2048;
  const int count = static_cast<int>(getChildrenCount());
  for (int tag = 0; tag < count; ++tag) {
    const eng::Node* child = getChildByTag(tag);
    if (child == nullptr) continue;
    const eng::Rect box = child->getBoundingBox();
    // Truncation goes toward zero: 10.6 becomes 10 and -3.7 becomes -3.
    minX = std::min(minX, std::trunc(box.getMinX()));
    minY = std::min(minY, std::trunc(box.getMinY()));
    maxX = std::max(maxX, std::trunc(box.getMaxX()));
    maxY = std::max(maxY, std::trunc(box.getMaxY()));
  }
  if (minX >= 2048 || minY >= 2048 || maxX <= -2048 || maxY <= -2048) {
    boundsRect = eng::Rect(0, 0, 1, 1);
    return;
  }
  boundsRect = eng::Rect(minX, minY, maxX - minX, maxY - minY);
  // Children without extent give no frame to anchor in; the anchor stays.
  if (boundsRect.size.width <= 0 || boundsRect.size.height <= 0) return;
  // Turns the anchor from points into a share of the bounds. With bounds from (10, 20) to (60,
  // 40), an anchor at (35, 30) becomes (0.5, 0.5).
  const eng::Vec2 anchor = getAnchorPointInPoints();
  setAnchorPoint(
      eng::Vec2((anchor.x - minX) / boundsRect.size.width, (anchor.y - minY) / boundsRect.size.height));
}

void ZVSprite::ApplyZVTransforms() {
  transformedVertices.clear();
  transformedVertices.reserve(meshVertices.size());
  const eng::AffineTransform transform = nodeToParentTransform();
  // Each record is taken by value, so the mesh stays in node space and colour and texture
  // coordinates carry over. The result is a snapshot; call this again after the node moves.
  for (VertexRecord v : meshVertices) {
    const eng::Vec2 p = transform.apply(eng::Vec2(v.x, v.y));
    v.x = p.x;
    v.y = p.y;
    transformedVertices.push_back(v);
  }
}
