/*
 * Builds a textured rectangle as one quad of four vertices and draws it. The initialisers funnel
 * into the three-argument initWithTexture(), which sets the texture first and the rectangle
 * second. Setters for rectangle, flip, colour and texture write their results straight into
 * m_quad, so draw() computes no vertices and only submits what is there. Submission goes through
 * the shared draw batch or through an immediate GL call, with the director's current matrix
 * applied in either case.
 */
#include "engine/scene/Sprite.h"

#include <GLES2/gl2.h>

#include <utility>

#include "engine/actions/Action.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/GLState.h"
#include "engine/render/ShaderCache.h"
#include "engine/textures/TextureCache.h"

namespace eng {

Sprite* Sprite::create() {
  auto* s = new Sprite;
  return autoreleased(s, s->init());
}

Sprite* Sprite::create(const std::string& file) {
  auto* s = new Sprite;
  return autoreleased(s, s->initWithFile(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  auto* s = new Sprite;
  return autoreleased(s, s->initWithFile(file, rect));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  auto* s = new Sprite;
  return autoreleased(s, s->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  auto* s = new Sprite;
  return autoreleased(s, s->initWithTexture(texture, rect));
}

// Succeeds without a texture: the sprite has a zero rectangle and draw() skips it until a texture
// is set. The one-argument initWithTexture() refuses null instead, because it needs the texture's
// size.
bool Sprite::init() {
  return initWithTexture(nullptr, Rect{});
}

bool Sprite::initWithTexture(Texture2D* texture) {
  if (!texture) return false;
  return initWithTexture(texture, Rect{{0, 0}, texture->getContentSize()});
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
  return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  if (!NodeRGBA::init()) return false;
  m_batchNode = nullptr;
  m_flipX = m_flipY = false;
  m_opacityModifyRGB = true;
  m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  setAnchorPoint({0.5f, 0.5f});
  m_quad = {};
  // Must precede setTextureRect(), which divides by the texture's pixel size, and follow the
  // clearing of m_quad, since it also writes the vertex colours.
  setTexture(texture);
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithFile(const std::string& file) {
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  return texture && initWithTexture(texture, rect);
}

void Sprite::setTexture(Texture2D* texture) {
  m_texture = texture;
  updateBlendFunc();
}

// Replaces any blend function and opacity-modify setting made earlier, so custom values have to be
// set after the texture. No texture counts as premultiplied.
void Sprite::updateBlendFunc() {
  bool premultiplied = !m_texture || m_texture->hasPremultipliedAlpha();
  m_blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
  m_opacityModifyRGB = premultiplied;
  updateColor();
}

void Sprite::setTextureRect(const Rect& rect) {
  setTextureRect(rect, false, rect.size);
}

// The content size, and with it the anchor, comes from untrimmedSize, while the quad covers only
// rect.size. m_rectRotated has to be stored before setTextureCoords() reads it.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  m_rectRotated = rotated;
  m_rect = rect;
  setContentSize(untrimmedSize);
  setVertexRect(rect);
  setTextureCoords(rect);
}

void Sprite::setVertexRect(const Rect& rect) {
  float w = rect.size.width, h = rect.size.height;
  m_quad.bl.vertices = {0, 0};
  m_quad.br.vertices = {w, 0};
  m_quad.tl.vertices = {0, h};
  m_quad.tr.vertices = {w, h};
}

void Sprite::setTextureCoords(const Rect& rect) {
  // Avoids dividing by zero; the coordinates already in the quad stay unchanged.
  if (!m_texture || m_texture->getPixelsWide() == 0 || m_texture->getPixelsHigh() == 0) return;
  const float aw = static_cast<float>(m_texture->getPixelsWide());
  const float ah = static_cast<float>(m_texture->getPixelsHigh());
  // Texture rows run top to bottom: v = 0 is the top of the picture.
  if (m_rectRotated) {
    // A rotated rect keeps the upright width and height, but they swap axes in the texture. With
    // origin (10, 20), size 30 x 50 and a 100 x 100 texture, u runs 0.1 to 0.6 and v 0.2 to 0.5.
    float left = rect.origin.x / aw, right = (rect.origin.x + rect.size.height) / aw;
    float top = rect.origin.y / ah, bottom = (rect.origin.y + rect.size.width) / ah;
    // The sprite's x axis runs along v here, so a horizontal flip swaps top and bottom.
    if (m_flipX) std::swap(top, bottom);
    if (m_flipY) std::swap(left, right);
    m_quad.bl.texCoords = {left, top};
    m_quad.br.texCoords = {left, bottom};
    m_quad.tl.texCoords = {right, top};
    m_quad.tr.texCoords = {right, bottom};
  } else {
    float left = rect.origin.x / aw, right = (rect.origin.x + rect.size.width) / aw;
    float top = rect.origin.y / ah, bottom = (rect.origin.y + rect.size.height) / ah;
    if (m_flipX) std::swap(left, right);
    if (m_flipY) std::swap(top, bottom);
    m_quad.bl.texCoords = {left, bottom};
    m_quad.br.texCoords = {right, bottom};
    m_quad.tl.texCoords = {left, top};
    m_quad.tr.texCoords = {right, top};
  }
}

void Sprite::setFlipX(bool flip) {
  if (m_flipX == flip) return;
  m_flipX = flip;
  // Recomputed from the unflipped m_rect, so repeated flips never accumulate.
  setTextureCoords(m_rect);
}

void Sprite::setFlipY(bool flip) {
  if (m_flipY == flip) return;
  m_flipY = flip;
  setTextureCoords(m_rect);
}

void Sprite::setOpacityModifyRGB(bool modify) {
  if (m_opacityModifyRGB == modify) return;
  NodeRGBA::setOpacityModifyRGB(modify);
}

void Sprite::updateColor() {
  Color4B c{m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_displayedOpacity};
  // Premultiplies with truncation: red 200 at opacity 128 becomes 200 * 128 / 255 = 100.
  if (m_opacityModifyRGB) {
    c.r = static_cast<uint8_t>(c.r * c.a / 255);
    c.g = static_cast<uint8_t>(c.g * c.a / 255);
    c.b = static_cast<uint8_t>(c.b * c.a / 255);
  }
  m_quad.bl.colors = m_quad.br.colors = m_quad.tl.colors = m_quad.tr.colors = c;
}

void Sprite::setBatchNode(SpriteBatchNode* batchNode) {
  m_batchNode = batchNode;
}

void Sprite::draw() {
  if (m_batchNode || !m_texture || !gl::hasContext()) return;
  const unsigned name = m_texture->getName();
  // Art drawn texel for pixel (backgrounds, the HUD at the design size) samples nearest: the same
  // pixels for less work.
  const bool texelForPixel =
      gl::pixelShortcuts() && m_texture->isAntiAlias() &&
      gl::isTexelForPixel(gl::currentMVP(), m_quad, m_texture->getPixelsWide(), m_texture->getPixelsHigh());
  // Returns before any GL state is touched here.
  if (m_batched) {
    gl::DrawBatch::get().addQuad(gl::currentMVP(), m_quad, name, m_blendFunc, texelForPixel);
    return;
  }
  if (!useTextureColorProgram(m_blendFunc, name)) return;
  if (m_texture->isOpaque() && m_displayedOpacity == 255)
    gl::blendFunc(m_blendFunc.src, m_blendFunc.dst, true);
  if (texelForPixel) gl::bindTextureForDrawing(name, true);
  gl::vertexPointers(&m_quad.bl);
  // Reads four consecutive vertices starting at bl, so the quad's corners must stay contiguous and
  // in strip order.
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  gl::addDrawCalls(1);
}

}  // namespace eng
