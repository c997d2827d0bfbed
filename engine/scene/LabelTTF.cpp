/*
 * Holds the text settings of a label and turns them into the texture the sprite draws. Creation
 * fills the whole definition and then rasterises once; later each setter stores its one value and
 * rasterises again at once, so changing three settings costs three renderings. The setters return
 * early when the value is unchanged. Every path ends in updateTexture, which sets texture, texture
 * rectangle and content size together.
 */
#include "engine/scene/LabelTTF.h"

#include "engine/actions/Action.h"
#include "engine/textures/Image.h"

namespace eng {

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
  return create(text, fontName, fontSize, Size{}, TextAlignment::Center, VerticalTextAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment alignment,
                           VerticalTextAlignment verticalAlignment) {
  auto* label = new LabelTTF;
  return autoreleased(
      label, label->initWithString(text, fontName, fontSize, dimensions, alignment, verticalAlignment));
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextAlignment alignment,
                              VerticalTextAlignment verticalAlignment) {
  if (!Sprite::init()) return false;
  m_definition.text = text;
  m_definition.fontName = fontName.empty() ? "Arial" : fontName;
  // A size of zero or less becomes 1 here, whereas setFontSize ignores such a value and keeps the
  // old size.
  m_definition.fontSize = fontSize > 0.f ? fontSize : 1.f;
  m_definition.dimensions = dimensions;
  m_definition.alignment = alignment;
  m_definition.verticalAlignment = verticalAlignment;
  updateTexture();
  return true;
}

void LabelTTF::setString(const std::string& text) {
  if (text == m_definition.text) return;
  m_definition.text = text;
  updateTexture();
}

void LabelTTF::setFontName(const std::string& fontName) {
  if (fontName == m_definition.fontName) return;
  m_definition.fontName = fontName;
  updateTexture();
}

void LabelTTF::setFontSize(float fontSize) {
  if (fontSize == m_definition.fontSize || fontSize <= 0.f) return;
  m_definition.fontSize = fontSize;
  updateTexture();
}

void LabelTTF::setDimensions(const Size& dimensions) {
  if (dimensions == m_definition.dimensions) return;
  m_definition.dimensions = dimensions;
  updateTexture();
}

void LabelTTF::setHorizontalAlignment(TextAlignment alignment) {
  if (alignment == m_definition.alignment) return;
  m_definition.alignment = alignment;
  updateTexture();
}

void LabelTTF::setVerticalAlignment(VerticalTextAlignment alignment) {
  if (alignment == m_definition.verticalAlignment) return;
  m_definition.verticalAlignment = alignment;
  updateTexture();
}

void LabelTTF::updateTexture() {
  Image image;
  RefPtr<Texture2D> texture;
  if (TextRasterizer::getInstance()->render(m_definition, image)) {
    auto* t = new Texture2D;
    if (t->initWithImage(image)) texture = t;
    // Drops the reference that came with new: on success the RefPtr holds its own, and on failure
    // this frees the texture.
    t->release();
  }
  const Size& dims = m_definition.dimensions;
  if (texture) {
    Size size = texture->getContentSize();
    setTexture(texture.get());
    setTextureRect(Rect{{0, 0}, size}, false, size);
  } else {
    setTexture(nullptr);
    // With no texture the label still takes up the requested box, so a 200 x 50 label emptied of
    // text stays 200 x 50, while one with 0 x 0 dimensions shrinks to nothing.
    setTextureRect(Rect{{0, 0}, dims}, false, dims);
  }
}

}  // namespace eng
