#pragma once

// A line (or box) of TrueType text, drawn as a sprite over a texture that the text rasteriser
// makes whenever the text or its font settings change. The content size is the rendered text's
// size, or the requested dimensions when they are given (width > 0 wraps, height > 0 clips).
// Without a usable font nothing is drawn and the content size is the dimensions (or zero).

#include <string>

#include "engine/render/TextRasterizer.h"
#include "engine/scene/Sprite.h"

namespace eng {

class LabelTTF : public Sprite {
 public:
  // `fontName` is a font file under the data root (e.g. group + "/Fonts/x.ttf") or "Arial".
  static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
  static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                          const Size& dimensions, TextAlignment alignment,
                          VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top);
  virtual bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextAlignment alignment,
                              VerticalTextAlignment verticalAlignment);

  virtual void setString(const std::string& text);
  const std::string& getString() const { return m_definition.text; }
  void setFontName(const std::string& fontName);
  const std::string& getFontName() const { return m_definition.fontName; }
  void setFontSize(float fontSize);
  float getFontSize() const { return m_definition.fontSize; }
  void setDimensions(const Size& dimensions);
  const Size& getDimensions() const { return m_definition.dimensions; }
  void setHorizontalAlignment(TextAlignment alignment);
  TextAlignment getHorizontalAlignment() const { return m_definition.alignment; }
  void setVerticalAlignment(VerticalTextAlignment alignment);
  VerticalTextAlignment getVerticalAlignment() const { return m_definition.verticalAlignment; }

  // Whether the last layout produced a texture.
  bool hasRenderedText() const { return m_texture != nullptr; }

 protected:
  LabelTTF() = default;
  void updateTexture();

  TextDefinition m_definition;
};

}  // namespace eng
