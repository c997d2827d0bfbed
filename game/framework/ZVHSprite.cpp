/*
 * Draws a texture as an indexed triangle mesh and keeps a box around the child nodes. The mesh
 * comes in through initializeVertices and initializeIndices, and updateColor writes the sprite's
 * tint into the vertex records, because draw hands those records straight to GL. Each draw also
 * recomputes the children's box, which can move the anchor point. The hit tests work in node
 * space, some of them depending on m_transformMode, and GetScaleMode leaves its result in
 * m_handle.
 */
#include "framework/ZVHSprite.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/actions/Action.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/GLState.h"
#include "engine/render/ShaderCache.h"
#include "engine/textures/TextureCache.h"
#include "framework/NodeAttach.h"
#include "framework/ZVHSpriteReader.h"

namespace {

// Creates the sprite, runs the given init on it and hands both the sprite and the outcome to
// eng::autoreleased, so the factories below differ only in their init call.
template <class Init>
ZVHSprite* Make(Init init) {
  auto* sprite = new ZVHSprite();
  return eng::autoreleased(sprite, init(sprite));
}

}  // namespace

// initWithTexture resets flips, blending, colours and opacity, so these are copied after it; moved
// before it, they would be lost. The mesh vertices bring their colours along. A null source gives
// a plain initialised sprite.
ZVHSprite::ZVHSprite(const ZVHSprite* other) {
  init();
  if (other == nullptr) return;
  initWithTexture(other->m_texture.get(), other->m_rect, other->m_rectRotated);
  m_quad = other->m_quad;
  m_flipX = other->m_flipX;
  m_flipY = other->m_flipY;
  m_blendFunc = other->m_blendFunc;
  m_realColor = other->m_realColor;
  m_displayedColor = other->m_displayedColor;
  m_realOpacity = other->m_realOpacity;
  m_displayedOpacity = other->m_displayedOpacity;
  m_opacityModifyRGB = other->m_opacityModifyRGB;
  m_meshVertices = other->m_meshVertices;
  m_meshIndices = other->m_meshIndices;
  m_boundBox = other->m_boundBox;
  m_handle = other->m_handle;
  m_transformMode = other->m_transformMode;
  m_showOutline = other->m_showOutline;
}

ZVHSprite* ZVHSprite::create() {
  return Make([](ZVHSprite* s) { return s->init(); });
}

ZVHSprite* ZVHSprite::create(const std::string& file) {
  // The base version is named explicitly because this class's own one-argument initWithFile
  // ignores the file name.
  return Make([&](ZVHSprite* s) { return s->eng::Sprite::initWithFile(file); });
}

ZVHSprite* ZVHSprite::create(const std::string& file, const eng::Rect& rect) {
  return Make([&](ZVHSprite* s) { return s->eng::Sprite::initWithFile(file, rect); });
}

ZVHSprite* ZVHSprite::createWithTexture(eng::Texture2D* texture) {
  // A null texture counts as a failed init and never reaches initWithTexture.
  return Make([&](ZVHSprite* s) { return texture != nullptr && s->initWithTexture(texture); });
}

ZVHSprite* ZVHSprite::createWithTexture(eng::Texture2D* texture, const eng::Rect& rect) {
  return Make([&](ZVHSprite* s) { return texture != nullptr && s->initWithTexture(texture, rect); });
}

bool ZVHSprite::initWithTexture(eng::Texture2D* texture, const eng::Rect& rect, bool rotated) {
  if (!eng::Sprite::initWithTexture(texture, rect, rotated)) return false;
  m_flipX = m_flipY = false;
  m_blendFunc = eng::BlendFunc::ALPHA_PREMULTIPLIED;
  m_realColor = m_displayedColor = eng::Color3B::WHITE;
  m_realOpacity = m_displayedOpacity = 255;
  m_opacityModifyRGB = true;
  setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  setBatchNode(nullptr);
  // Comes after the colour and opacity resets, since it writes those values into any mesh vertices
  // already present.
  updateColor();
  return true;
}

bool ZVHSprite::initWithFile(const std::string& imagePath, const std::string& meshPath) {
  eng::FileUtils* files = eng::FileUtils::getInstance();
  eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(files->fullPathForFilename(imagePath));
  if (texture == nullptr) return false;
  const auto reader = ZVHSpriteReader::create(meshPath);
  const eng::Size size = texture->getContentSize();
  const bool ok = initWithTexture(texture, eng::Rect(0.f, 0.f, size.width, size.height));
  // The mesh is optional: the result reports only whether the texture could be set up, so a caller
  // cannot tell from it that the vertex file failed.
  if (ok && reader) {
    initializeVertices(reader->GetAllVerticesVector());
    initializeIndices(reader->GetAllIndices());
  }
  // Sampling is a property of the texture, which the cache shares, so the choice also affects
  // other sprites that use the same image, and the latest one loaded decides.
  if (reader && reader->isSmooth()) {
    texture->setAntiAliasTexParameters();
  } else {
    texture->setAliasTexParameters();
  }
  return ok;
}

bool ZVHSprite::initWithFile(const std::string&) {
  eng::FileUtils* files = eng::FileUtils::getInstance();
  eng::Texture2D* texture =
      eng::TextureCache::getInstance()->addImage(files->fullPathForFilename("Clip.png"));
  if (texture == nullptr) return false;
  const auto reader = ZVHSpriteReader::create("ZVClip");
  const eng::Size size = texture->getContentSize();
  const bool ok = initWithTexture(texture, eng::Rect(0.f, 0.f, size.width, size.height));
  if (ok && reader) {
    initializeVertices(reader->GetAllVerticesVector());
    initializeIndices(reader->GetAllIndices());
  }
  return ok;
}

bool ZVHSprite::initWithFile(const std::string& file, const eng::Rect& rect) {
  return eng::Sprite::initWithFile(file, rect);
}

// Incoming vertices carry their own colour (white from the reader), so the sprite's current tint
// is written over it at once.
void ZVHSprite::initializeVertices(const VertexRecordList& vertices) {
  m_meshVertices = vertices;
  updateColor();
}

// Each index must be below the vertex count by the time draw runs. Being bytes, indices can reach
// vertices 0 to 255 only.
void ZVHSprite::initializeIndices(const std::vector<uint8_t>& indices) {
  m_meshIndices = indices;
}

// Coordinates are relative to the centre of the content: with a content size of 100 x 60, (0, 0)
// puts the vertex at (50, 30). An index outside the mesh is ignored.
void ZVHSprite::SetVerticesPosition(int i, float x, float y) {
  if (i < 0 || static_cast<size_t>(i) >= m_meshVertices.size()) return;
  m_meshVertices[static_cast<size_t>(i)].x = x + m_contentSize.width / 2.f;
  m_meshVertices[static_cast<size_t>(i)].y = y + m_contentSize.height / 2.f;
}

void ZVHSprite::updateColor() {
  eng::Sprite::updateColor();
  uint8_t r = m_displayedColor.r, g = m_displayedColor.g, b = m_displayedColor.b;
  const uint8_t a = m_displayedOpacity;
  // Premultiplied blending expects colours already scaled by alpha. The division rounds down: red
  // 200 at opacity 128 is stored as 25600 / 255 = 100.
  if (m_opacityModifyRGB) {
    r = static_cast<uint8_t>(r * a / 255);
    g = static_cast<uint8_t>(g * a / 255);
    b = static_cast<uint8_t>(b * a / 255);
  }
  for (VertexRecord& v : m_meshVertices) {
    v.r = r;
    v.g = g;
    v.b = b;
    v.a = a;
  }
}

void ZVHSprite::draw() {
  // Only whole triangles are drawn; the reader guarantees every index names a vertex.
  const size_t indexCount = m_meshIndices.size() - m_meshIndices.size() % 3;
  if (eng::gl::hasContext() && !m_meshVertices.empty() && indexCount > 0 && m_texture &&
      eng::useTextureColorProgram(m_blendFunc, m_texture->getName())) {
    // An opaque picture at full opacity needs no blending (the same pixels for less work).
    if (m_texture->isOpaque() && m_displayedOpacity == 255)
      eng::gl::blendFunc(m_blendFunc.src, m_blendFunc.dst, true);
    // Art drawn texel for pixel (the backgrounds and the HUD at the design size) samples nearest:
    // the same pixels for less work.
    if (eng::gl::pixelShortcuts() && m_texture->isAntiAlias() &&
        eng::gl::isTexelForPixel(eng::gl::currentMVP(), m_meshVertices.data(), m_meshVertices.size(),
                                 kVertexRecordStride, 0, kVertexRecordTexCoordOffset,
                                 m_texture->getPixelsWide(), m_texture->getPixelsHigh())) {
      eng::gl::bindTextureForDrawing(m_texture->getName(), true);
    }
    // The attribute pointers and the indices address the vectors' own memory, not buffer objects.
    // So no array or element buffer may be bound here, and the vectors must not change until
    // glDrawElements returns.
    const auto* base = reinterpret_cast<const uint8_t*>(m_meshVertices.data());
    glVertexAttribPointer(eng::gl::kAttribPosition, 2, GL_FLOAT, GL_FALSE, kVertexRecordStride, base);
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(eng::gl::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexRecordStride,
                          base + kVertexRecordColourOffset);
    glVertexAttribPointer(eng::gl::kAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kVertexRecordStride,
                          base + kVertexRecordTexCoordOffset);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_BYTE, m_meshIndices.data());
    eng::gl::addDrawCalls(1);
  }
  // Runs even when no mesh was drawn, so that the box follows moved children. It may change the
  // anchor, which the outline code below reads afterwards.
  ComputeBoundBox();
  // Only a sprite without children gets this outline; for one with children, ComputeBoundBox draws
  // the box instead.
  if (m_showOutline && getChildrenCount() == 0) {
    const eng::Vec2 anchor = getAnchorPointInPoints();
    eng::draw::drawRect(eng::Vec2(0.f, 0.f), eng::Vec2(m_rect.size.width, m_rect.size.height));
    eng::draw::setColor4B(0, 0, 255, 255);
    eng::draw::drawCircle(anchor, 10.f, 0.f, 15, false);
    // The circles show the hit areas: radius 10 is the one ContaintsPointInAnchor uses, and radius
    // 20 the one containsInMode uses in mode 2. The small square is centred on the right edge of
    // the larger circle.
    if (m_transformMode == 2) {
      eng::draw::setColor4B(0, 255, 0, 255);
      eng::draw::drawCircle(anchor, 20.f, 0.f, 15, false);
      eng::draw::drawRect(anchor + eng::Vec2(17.f, -3.f), anchor + eng::Vec2(23.f, 3.f));
    }
    eng::draw::resetColor();
  }
}

void ZVHSprite::ComputeBoundBox() {
  // The start values lie at opposite extremes so that the first child within range replaces them.
  // Children spanning x 10 to 50 and 30 to 90 give minX 10 and maxX 90, a width of 80.
  int minX = 2048, minY = 2048, maxX = -2048, maxY = -2048;
  const int count = static_cast<int>(getChildrenCount());
  // Children are found by tag, not by list position, so a child tagged outside 0 to count - 1 does
  // not contribute.
  for (int tag = 0; tag < count; ++tag) {
    const eng::Node* child = getChildByTag(tag);
    if (child == nullptr) continue;
    const eng::Rect box = child->getBoundingBox();
    if (box.getMinX() < minX) minX = pf::zvhnodes::TruncatedEdge(box.getMinX());
    if (box.getMinY() < minY) minY = pf::zvhnodes::TruncatedEdge(box.getMinY());
    if (box.getMaxX() > maxX) maxX = pf::zvhnodes::TruncatedEdge(box.getMaxX());
    if (box.getMaxY() > maxY) maxY = pf::zvhnodes::TruncatedEdge(box.getMaxY());
  }
  // An edge still at its start value means that no child moved it, as with no children at all. The
  // box then becomes the unit square and the anchor is left alone.
  if (minX >= 2048 || minY >= 2048 || maxX <= -2048 || maxY <= -2048) {
    m_boundBox = eng::Rect(0.f, 0.f, 1.f, 1.f);
    return;
  }
  m_boundBox = eng::Rect(static_cast<float>(minX), static_cast<float>(minY),
                         static_cast<float>(maxX) - static_cast<float>(minX),
                         static_cast<float>(maxY) - static_cast<float>(minY));
  // Guards the divisions below against a box without width or height. The anchor is then expressed
  // as a fraction of the box: an anchor at x 30 over a box from 10 to 90 becomes (30 - 10) / 80 =
  // 0.25.
  if (m_boundBox.size.width > 0.f && m_boundBox.size.height > 0.f) {
    const eng::Vec2 anchor = getAnchorPointInPoints();
    setAnchorPoint(
        eng::Vec2((anchor.x - minX) / m_boundBox.size.width, (anchor.y - minY) / m_boundBox.size.height));
  }
  if (m_showOutline) {
    eng::draw::drawRect(m_boundBox.origin, eng::Vec2(m_boundBox.getMaxX(), m_boundBox.getMaxY()));
  }
}

// Takes 0 to 3 but stores 1 to 4, so passing 1 selects the mode that draw and containsInMode test
// as 2. Other values leave the mode unchanged.
void ZVHSprite::SetTransformMode(int mode) {
  if (mode >= 0 && mode <= 3) m_transformMode = mode + 1;
}

bool ZVHSprite::nearAnchor(const eng::Vec2& p, float radius) const {
  return p.distance(getAnchorPointInPoints()) < radius;
}

// Mode 1 tests the texture rectangle placed at the node's origin, mode 2 a circle around the
// anchor; in the remaining modes nothing is hit.
bool ZVHSprite::containsInMode(const eng::Vec2& p) const {
  if (m_transformMode == 1)
    return eng::Rect(0.f, 0.f, m_rect.size.width, m_rect.size.height).containsPoint(p);
  if (m_transformMode == 2) return nearAnchor(p, 20.f);
  return false;
}

bool ZVHSprite::ContaintsPoint(const eng::Touch* touch) const {
  return touch != nullptr && containsInMode(convertTouchToNodeSpace(touch));
}

// Tests the box as the last ComputeBoundBox left it, so children moved since then are not yet
// reflected.
bool ZVHSprite::ParentContaintsPoint(const eng::Touch* touch) const {
  return touch != nullptr && m_transformMode == 1 && m_boundBox.containsPoint(convertTouchToNodeSpace(touch));
}

bool ZVHSprite::ContaintsPointInAnchor(const eng::Touch* touch) const {
  return touch != nullptr && nearAnchor(convertTouchToNodeSpace(touch), 10.f);
}

bool ZVHSprite::ParentContaintsPointInAnchor(const eng::Touch* touch) const {
  return ContaintsPointInAnchor(touch);
}

int ZVHSprite::GetScaleMode(const eng::Touch* touch) {
  if (touch == nullptr) return m_handle = -1;
  return GetScaleMode(convertTouchToNodeSpace(touch));
}

// Handles are 5 units thick, with corners of 5 x 5 and edges filling the space between. For a 100
// x 60 rectangle, handle 1 covers x 5 to 95 and y 55 to 60, so (50, 58) gives 1. The search stops
// at the first hit, so the lower number wins where two handles both contain the point.
int ZVHSprite::GetScaleMode(const eng::Vec2& p) {
  const float x0 = 0.f, y0 = 0.f, w = m_rect.size.width, h = m_rect.size.height;
  const float x1 = x0 + w, y1 = y0 + h;
  const eng::Rect handles[8] = {
      {x0, y1 - 5.f, 5.f, 5.f},
      {x0 + 5.f, y1 - 5.f, w - 10.f, 5.f},
      {x1 - 5.f, y1 - 5.f, 5.f, 5.f},
      {x1 - 5.f, y0 + 5.f, 5.f, h - 10.f},
      {x1 - 5.f, y0, 5.f, 5.f},
      {x0 + 5.f, y0, w - 10.f, 5.f},
      {x0, y0, 5.f, 5.f},
      {x0, y0 + 5.f, 5.f, h - 10.f},
  };
  for (int i = 0; i < 8; ++i) {
    if (handles[i].containsPoint(p)) return m_handle = i;
  }
  return m_handle = -1;
}
