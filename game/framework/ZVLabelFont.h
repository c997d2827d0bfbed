#pragma once

// A text label drawn with a bitmap font: one sprite per character, all in one batch (one draw).
// It lays the characters out in lines, can wrap to a width and align lines left, centred or
// right. Character sprites are children with tag and z-order = their index in the characters
// array, reused when the text changes (surplus ones are only hidden).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/NodeRGBA.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

class ZVFont;

class ZVLabelFont : public eng::SpriteBatchNode, public eng::RGBAProtocol {
 public:
  enum Alignment { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

  static ZVLabelFont* create(ZVFont* font, const char* text, float width = -1.f, int alignment = kAlignLeft,
                             const eng::Vec2& imageOffset = eng::Vec2(0.f, 0.f));
  // No font, over an empty texture.
  static ZVLabelFont* create();
  bool initWithString(ZVFont* font, const char* text, float width, int alignment,
                      const eng::Vec2& imageOffset);

  // RGBAProtocol: stored and passed to every character.
  uint8_t getOpacity() const override { return m_opacity; }
  void setOpacity(uint8_t opacity) override;
  const eng::Color3B& getColor() const override { return m_color; }
  void setColor(const eng::Color3B& color) override;
  bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }
  void setOpacityModifyRGB(bool modify) override;

  void setString(const char* text) { setString(text, false); }
  // Decodes the UTF-8 text into the characters, stores it, then updateString(keepLayout).
  void setString(const char* text, bool keepLayout);
  // Hides every character, lays them out again, and unless `keepLayout` wraps and aligns them.
  void updateString(bool keepLayout);
  const std::string& getString() const { return m_string; }
  void setCString(const char* text) { setString(text); }
  void updateLabel();
  void setAlignment(int alignment);
  void setWidth(float width);
  void setLineBreakWithoutSpace(bool breakWithoutSpace);

  void setScale(float scale) override;
  void setScale(float scaleX, float scaleY) override;
  void setScaleX(float scaleX) override;
  void setScaleY(float scaleY) override;
  void setAnchorPoint(const eng::Vec2& anchor) override;

  void setFntFile(ZVFont* font);
  ZVFont* getFntFile() const { return m_font; }
  int getAlignment() const { return m_alignment; }
  float getWidth() const { return m_width; }
  // The characters as laid out (after wrapping, line feeds included).
  const std::vector<uint16_t>& getCharacters() const { return m_characters; }

  float getLetterPosXLeft(const eng::Sprite* letter) const;
  float getLetterPosXRight(const eng::Sprite* letter) const;
  int kerningAmountForFirst(uint16_t, uint16_t) const { return 0; }

  // The decoding the label uses: 16-bit codes, 0xFFFF for a malformed sequence.
  static std::vector<uint16_t> DecodeUtf8(const char* text);

 protected:
  ZVLabelFont() = default;
  void createFontChars();

 private:
  // The letter sprite of character i (tagged i), without a search: getChildByTag is linear, and a
  // one-line 64 KB text took 14 s to lay out. Null when there is none.
  eng::Sprite* letterAt(size_t i) const;

 public:
  // Scales the label down (never up) so that it is at most `maxWidth` wide: a number of any
  // length stays inside its box.
  void fitWidth(float maxWidth);

 private:
  uint8_t m_opacity = 255;
  eng::Color3B m_color = eng::Color3B::WHITE;
  bool m_opacityModifyRGB = false;
  std::vector<uint16_t> m_characters;
  ZVFont* m_font = nullptr;  // not owned
  std::string m_string;
  int m_alignment = kAlignLeft;
  float m_width = -1.f;
  bool m_lineBreakWithoutSpace = false;
  eng::Vec2 m_imageOffset;
  eng::RefPtr<eng::Sprite> m_reusedChar;
  std::vector<eng::RefPtr<eng::Sprite>> m_letters;  // index = tag; each is also a child
};
