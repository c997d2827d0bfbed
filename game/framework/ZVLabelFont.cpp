/*
 * Lays out UTF-8 text as child sprites, one per character other than a line feed, and reuses them
 * by character index. setString decodes the text; updateString hides the old letters, lets
 * createFontChars place the new ones and, unless told to keep the layout, runs updateLabel to wrap
 * and align lines. updateLabel itself goes back through setString and updateString with keepLayout
 * set, which is what prevents endless recursion. The font is not owned and must outlive the label.
 */
#include "framework/ZVLabelFont.h"

#include <cstring>

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/textures/Texture2D.h"
#include "framework/ZVFont.h"

namespace {

constexpr uint16_t kLineFeed = 10;
// Stored for a malformed or cut-off sequence, which therefore still takes up one character
// position.
constexpr uint16_t kBadCode = 0xFFFF;

// Bytes a character takes, from its lead byte.
size_t SequenceLength(unsigned char lead) {
  // Stray continuation bytes (0x80 to 0xBF) count as one byte, as do 0xFE and 0xFF at the end, so
  // the decoding loops advance on any input.
  if (lead <= 0xBF) return 1;
  if (lead <= 0xDF) return 2;
  if (lead <= 0xEF) return 3;
  if (lead <= 0xF7) return 4;
  if (lead <= 0xFB) return 5;
  if (lead <= 0xFD) return 6;
  return 1;
}

// Line feed is left out on purpose: updateLabel treats it as the end of a line, not as a gap
// between words.
bool IsWhiteSpace(uint16_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

void TrimTrailingWhiteSpace(std::vector<uint16_t>& text) {
  while (!text.empty() && IsWhiteSpace(text.back())) text.pop_back();
}

}  // namespace

std::vector<uint16_t> ZVLabelFont::DecodeUtf8(const char* text) {
  std::vector<uint16_t> codes;
  if (text == nullptr) return codes;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const size_t size = std::strlen(text);
  size_t count = 0;
  // A sequence cut off by the end of the text counts as one character; nothing past the end is read.
  for (size_t pos = 0; pos < size; pos += SequenceLength(bytes[pos])) ++count;
  codes.reserve(count);
  for (size_t pos = 0; pos < size; pos += SequenceLength(bytes[pos])) {
    const unsigned char lead = bytes[pos];
    int continuation = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      continuation = 1;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      continuation = 2;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      continuation = 3;
      code = lead & 0x07;
    } else if ((lead & 0xFC) == 0xF8) {
      continuation = 4;
      code = lead & 0x03;
    } else if ((lead & 0xFE) == 0xFC) {
      continuation = 5;
      code = lead & 0x01;
    } else {
      code = kBadCode;
    }
    for (int k = 1; k <= continuation; ++k) {
      const size_t at = pos + static_cast<size_t>(k);
      // The bounds test must come first, so that a sequence cut off by the end of the text is not
      // read beyond it.
      if (at >= size || (bytes[at] & 0xC0) != 0x80) {
        code = kBadCode;
        break;
      }
      // Each continuation byte adds six bits: 0xC3 0xA9 starts as 3 and becomes (3 << 6) | 0x29 =
      // 0xE9.
      code = (code << 6) | (bytes[at] & 0x3F);
    }
    codes.push_back(static_cast<uint16_t>(code));
  }
  return codes;
}

ZVLabelFont* ZVLabelFont::create(ZVFont* font, const char* text, float width, int alignment,
                                 const eng::Vec2& imageOffset) {
  auto* label = new ZVLabelFont();
  return eng::autoreleased(label, label->initWithString(font, text, width, alignment, imageOffset));
}

ZVLabelFont* ZVLabelFont::create() {
  return create(nullptr, "", -1.f, kAlignLeft, eng::Vec2(0.f, 0.f));
}

bool ZVLabelFont::initWithString(ZVFont* font, const char* text, float width, int alignment,
                                 const eng::Vec2& imageOffset) {
  if (text == nullptr) text = "";
  eng::RefPtr<eng::Texture2D> texture = font ? font->getfontTexture() : nullptr;
  if (!texture) {
    // An empty texture, so that the label still works (and draws nothing).
    texture = new eng::Texture2D();
    // The RefPtr holds its own reference, so the one from new is given up here.
    texture->release();
  }
  if (!initWithTexture(texture.get(), static_cast<unsigned>(std::strlen(text)))) return false;
  m_font = font;
  m_alignment = alignment;
  m_imageOffset = imageOffset;
  m_width = width;
  m_opacity = 255;
  m_color = eng::Color3B::WHITE;
  m_contentSize = eng::Size(0.f, 0.f);
  m_opacityModifyRGB = texture->hasPremultipliedAlpha();
  // Calls the base version because this class's override would run updateLabel before the label
  // has its text and letters.
  eng::Node::setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  m_reusedChar = eng::Sprite::createWithTexture(texture.get(), eng::Rect(0.f, 0.f, 0.f, 0.f));
  // Has to follow the assignments above: the layout reads the font, width, alignment, colour and
  // opacity.
  setString(text);
  return true;
}

// The value is stored as well as passed on, because createFontChars applies it to letters created
// or reused later. The colour setters below work the same way.
void ZVLabelFont::setOpacity(uint8_t opacity) {
  m_opacity = opacity;
  for (eng::Node* child : getChildren()) {
    if (auto* rgba = dynamic_cast<eng::RGBAProtocol*>(child)) rgba->setOpacity(opacity);
  }
}

void ZVLabelFont::setColor(const eng::Color3B& color) {
  m_color = color;
  for (eng::Node* child : getChildren()) {
    if (auto* rgba = dynamic_cast<eng::RGBAProtocol*>(child)) rgba->setColor(color);
  }
}

void ZVLabelFont::setOpacityModifyRGB(bool modify) {
  m_opacityModifyRGB = modify;
  for (eng::Node* child : getChildren()) {
    if (auto* rgba = dynamic_cast<eng::RGBAProtocol*>(child)) rgba->setOpacityModifyRGB(modify);
  }
}

void ZVLabelFont::setString(const char* text, bool keepLayout) {
  if (text == nullptr) text = "";
  // The text may be our own string (updateLabel passes it), so decode before storing.
  std::vector<uint16_t> codes = DecodeUtf8(text);
  // m_string keeps the text as given, while m_characters may later gain line feeds from wrapping.
  // That lets updateLabel start again from the unwrapped text.
  m_string = text;
  m_characters = std::move(codes);
  updateString(keepLayout);
}

void ZVLabelFont::updateString(bool keepLayout) {
  // A shorter text leaves letters over; they stay hidden for reuse, and createFontChars shows only
  // those it needs.
  for (eng::Node* child : getChildren()) child->setVisible(false);
  createFontChars();
  if (!keepLayout) updateLabel();
}

void ZVLabelFont::createFontChars() {
  const size_t n = m_characters.size();
  if (n == 0 || m_font == nullptr) {
    // Nothing shown: no size either (a label emptied later must not keep its old size).
    setContentSize(eng::Size(0.f, 0.f));
    return;
  }
  const float s = eng::Director::getInstance()->getContentScaleFactor();
  // 64-bit, so that no text of wide glyphs can overflow the pen.
  int64_t lines = 1;
  // The last character is not counted, so a line feed at the very end adds no height.
  for (size_t i = 0; i + 1 < n; ++i) lines += m_characters[i] == kLineFeed ? 1 : 0;
  // The space glyph sets the line height for the whole label. With a height of 20 and three lines,
  // the total is 60 and nextY runs 40, 20, 0 from the top line down.
  const int64_t lineHeight = static_cast<int>(m_font->glyphRect(32).size.height);
  const int64_t totalHeight = lines * lineHeight;
  int64_t nextY = totalHeight - lineHeight;
  int64_t nextX = 0;
  int64_t longestLine = 0;
  float lastWidth = 0.f;
  int lastAdvance = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint16_t code = m_characters[i];
    if (code == kLineFeed) {
      nextX = 0;
      nextY -= lineHeight;
      continue;
    }
    const eng::Rect glyph = m_font->glyphRect(code);
    const float w = glyph.size.width;
    const float h = glyph.size.height;
    // The pen moves by whole pixels: a glyph 10.6 wide advances it by 10.
    const int advance = static_cast<int16_t>(static_cast<int>(w));
    eng::Rect rect(glyph.origin / s, glyph.size / s);
    rect.origin += m_imageOffset;
    const int tag = static_cast<int>(i);
    eng::Sprite* letter = letterAt(i);
    if (letter != nullptr) {
      letter->setTextureRect(rect);
      letter->setVisible(true);
      letter->setOpacity(255);
    } else {
      letter = eng::Sprite::createWithTexture(getTexture(), rect);
      if (letter == nullptr) continue;
      addChild(letter, tag, tag);
      // The slot number equals the character index, which letterAt and updateLabel rely on. Slots
      // for line feeds may stay empty.
      if (m_letters.size() <= i) m_letters.resize(i + 1);
      m_letters[i] = letter;
    }
    // Positions are letter centres, converted from pixels to points, with glyph tops aligned to
    // the top of the line. At pen 30, width 10 and scale factor 2, x is (30 + 5) / 2 = 17.5.
    letter->setPosition((static_cast<float>(nextX) + w / 2.f) / s,
                        (static_cast<float>(nextY + lineHeight) - h / 2.f) / s);
    nextX += advance;
    letter->setOpacityModifyRGB(m_opacityModifyRGB);
    letter->setColor(m_color);
    if (m_opacity != 255) letter->setOpacity(m_opacity);
    if (longestLine < nextX) longestLine = nextX;
    lastWidth = w;
    lastAdvance = advance;
  }
  float width = static_cast<float>(longestLine);
  // Adds back the fraction the pen dropped for the last letter placed: a longest line of 40 with a
  // last glyph 10.6 wide gives 40.6.
  if (lastWidth > static_cast<float>(lastAdvance)) width += lastWidth - static_cast<float>(lastAdvance);
  setContentSize(eng::Size(width / s, static_cast<float>(totalHeight) / s));
}

eng::Sprite* ZVLabelFont::letterAt(size_t i) const {
  if (i >= m_letters.size()) return nullptr;
  eng::Sprite* letter = m_letters[i].get();
  // Removed from the label by someone else: no longer one of its letters.
  return letter != nullptr && letter->getParent() == this ? letter : nullptr;
}

// Edges are measured with the label's own horizontal scale, so m_width is compared with the scaled
// text. A letter centred at 50 and 10 wide, with a centred anchor and scale 2, runs from 90 to
// 110. This is why the scale setters lay the label out again.
float ZVLabelFont::getLetterPosXLeft(const eng::Sprite* letter) const {
  return letter->getPositionX() * m_scaleX -
         letter->getContentSize().width * m_scaleX * letter->getAnchorPoint().x;
}

float ZVLabelFont::getLetterPosXRight(const eng::Sprite* letter) const {
  return letter->getPositionX() * m_scaleX +
         letter->getContentSize().width * m_scaleX * letter->getAnchorPoint().x;
}

void ZVLabelFont::updateLabel() {
  // Restores the unwrapped layout first, so breaks from an earlier width vanish and alignment
  // shifts do not add up.
  setString(m_string.c_str(), true);

  if (m_width > 0.f) {
    // Rebuild the text with line feeds where lines must break; positions come from the
    // unwrapped layout just made.
    std::vector<uint16_t> result;
    std::vector<uint16_t> line;  // the current line, without the current word
    std::vector<uint16_t> word;
    bool hasLineLeft = false, hasWordLeft = false;
    float lineLeft = 0.f, wordLeft = 0.f;
    // Ends the current line, pending word included, and drops its trailing white space. Clearing
    // both flags makes the next visible letter the new left edge.
    auto closeLine = [&](bool feed) {
      line.insert(line.end(), word.begin(), word.end());
      word.clear();
      TrimTrailingWhiteSpace(line);
      result.insert(result.end(), line.begin(), line.end());
      if (feed) result.push_back(kLineFeed);
      line.clear();
      hasLineLeft = hasWordLeft = false;
    };
    for (size_t i = 0; i < m_characters.size(); ++i) {
      const uint16_t c = m_characters[i];
      if (c == kLineFeed) {
        closeLine(true);
        continue;
      }
      if (IsWhiteSpace(c)) {
        word.push_back(c);
        // White space completes the word, so the line may now be broken after it.
        line.insert(line.end(), word.begin(), word.end());
        word.clear();
        hasWordLeft = false;
        continue;
      }
      const eng::Sprite* letter = letterAt(i);
      // Without a visible sprite there is no position to measure, so the character joins the word
      // and cannot cause a break.
      if (letter == nullptr || !letter->isVisible()) {
        word.push_back(c);
        continue;
      }
      if (!hasWordLeft) {
        wordLeft = getLetterPosXLeft(letter);
        hasWordLeft = true;
      }
      if (!hasLineLeft) {
        lineLeft = wordLeft;
        hasLineLeft = true;
      }
      if (getLetterPosXRight(letter) - lineLeft <= m_width) {
        word.push_back(c);
        continue;
      }
      if (m_lineBreakWithoutSpace) {
        // Break right before this letter, unless it is the first of its line (it must go somewhere).
        if (line.empty() && word.empty()) {
          word.push_back(c);
          continue;
        }
        closeLine(true);
        wordLeft = lineLeft = getLetterPosXLeft(letter);
        hasWordLeft = hasLineLeft = true;
        word.push_back(c);
        continue;
      }
      // The word moves to a new line of its own.
      TrimTrailingWhiteSpace(line);
      // An empty line means the word alone is wider than the limit; it then stays whole and
      // overflows instead of leaving a blank line before it.
      if (!line.empty()) {
        result.insert(result.end(), line.begin(), line.end());
        result.push_back(kLineFeed);
      }
      line.clear();
      // Positions still come from the unwrapped layout, so the new line is measured from the
      // word's own left edge. With a limit of 100 and a word starting at 80, a letter ending at
      // 105 forces the break, and from then on the line may reach 180.
      lineLeft = wordLeft;
      word.push_back(c);
    }
    line.insert(line.end(), word.begin(), word.end());
    result.insert(result.end(), line.begin(), line.end());
    m_characters = std::move(result);
    // Places the letters again with the inserted line feeds; keeping the layout avoids re-entering
    // updateLabel.
    updateString(true);
  }

  if (m_alignment != kAlignLeft) {
    const float labelWidth = getContentSize().width;
    size_t start = 0;
    const size_t n = m_characters.size();
    // Runs one step past the last character so that a final line without a line feed is aligned
    // too.
    for (size_t end = 0; end <= n; ++end) {
      if (end < n && m_characters[end] != kLineFeed) continue;
      if (end > start) {
        const eng::Sprite* last = letterAt(end - 1);
        if (last != nullptr && last->isVisible()) {
          const float lineWidth = last->getPositionX() + last->getContentSize().width / 2.f;
          // The last letter's right edge serves as the line's width. For a label 100 wide and a
          // line of 60, centring shifts by 50 - 30 = 20 and right alignment by 40.
          const float shift =
              m_alignment == kAlignCenter ? labelWidth / 2.f - lineWidth / 2.f : labelWidth - lineWidth;
          if (shift != 0.f) {
            for (size_t k = start; k < end; ++k) {
              eng::Node* letter = letterAt(k);
              if (letter != nullptr) letter->setPositionX(letter->getPositionX() + shift);
            }
          }
        }
      }
      start = end + 1;
    }
  }
}

void ZVLabelFont::setAlignment(int alignment) {
  m_alignment = alignment;
  updateLabel();
}

// Shrinks but never enlarges beyond scale 1: content 200 wide with a limit of 150 gets 0.75. An
// unchanged scale is skipped because setScale repeats the whole layout.
void ZVLabelFont::fitWidth(float maxWidth) {
  const float width = getContentSize().width;
  const float scale = width > maxWidth && width > 0.f ? maxWidth / width : 1.f;
  if (scale != getScaleX() || scale != getScaleY()) setScale(scale);
}

void ZVLabelFont::setWidth(float width) {
  m_width = width;
  updateLabel();
}

void ZVLabelFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
  m_lineBreakWithoutSpace = breakWithoutSpace;
  updateLabel();
}

void ZVLabelFont::setScale(float scale) {
  eng::Node::setScale(scale, scale);
  updateLabel();
}

void ZVLabelFont::setScale(float scaleX, float scaleY) {
  eng::Node::setScale(scaleX, scaleY);
  updateLabel();
}

void ZVLabelFont::setScaleX(float scaleX) {
  eng::Node::setScaleX(scaleX);
  updateLabel();
}

void ZVLabelFont::setScaleY(float scaleY) {
  eng::Node::setScaleY(scaleY);
  updateLabel();
}

void ZVLabelFont::setAnchorPoint(const eng::Vec2& anchor) {
  if (anchor == m_anchorPoint) return;
  eng::Node::setAnchorPoint(anchor);
  updateLabel();
}

// A null font leaves the current one in place. A font without a texture still supplies its glyph
// rectangles, while the label keeps the texture it has.
void ZVLabelFont::setFntFile(ZVFont* font) {
  if (font == nullptr) return;
  m_font = font;
  if (font->getfontTexture() != nullptr) setTexture(font->getfontTexture());
  createFontChars();
}
