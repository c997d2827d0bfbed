// Glyph table decoder under arbitrary bytes. What it accepts, written again as one block, must
// decode to the same glyphs; what it refuses leaves nothing behind and says why. An accepted table
// then lays out labels of several texts, widths and alignments.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/textures/Texture2D.h"
#include "formats/BigEndianWriter.h"
#include "formats/FontFile.h"
#include "formats/FontWriter.h"
#include "framework/ZVFont.h"
#include "framework/ZVLabelFont.h"

namespace {

// Aborts instead of returning, so a broken rule stops the run under libFuzzer and the smoke driver
// alike, even where assert is compiled out.
void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "font decoder: %s\n", what);
  std::abort();
}

// One byte picks the variant: the remainder by 6 the text, bit 3 the width, the bits from 4 up the
// alignment, bit 6 the line-break mode. For example, 90 gives text 0, width 60, alignment 2 and
// breaking without spaces.
void Layout(const pf::formats::FontGlyphFile& glyphs, uint8_t selector) {
  // Besides plain text these cover runs of spaces, empty lines, UTF-8 sequences of two to four
  // bytes and, at the end of the fifth, a lead byte with nothing after it.
  static const char* const kTexts[] = {"Level Mastered",
                                       "A B\nC  D",
                                       "  lead and trail  ",
                                       "\n\n",
                                       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xC3",
                                       "0123456789"};
  eng::RefPtr<eng::Texture2D> texture(new eng::Texture2D());
  texture->release();
  // 4 x 4 pixels of 4 bytes each make the 64 bytes.
  texture->initWithRgba(4, 4, std::vector<uint8_t>(64, 255), true);
  std::unique_ptr<ZVFont> font = ZVFont::createWithGlyphs(glyphs, texture.get());
  {
    eng::RefPtr<ZVLabelFont> label = ZVLabelFont::create(font.get(), kTexts[selector % 6],
                                                         (selector & 8) ? 60.f : -1.f, (selector >> 4) % 3);
    label->setLineBreakWithoutSpace((selector & 64) != 0);
    label->setString(kTexts[(selector + 1) % 6]);
    label->setWidth(25.f);
    label->setScale(1.5f);
    label->setAlignment(2);
    label->setString("");
  }
  // The label was given the font as a raw pointer, so the font goes last, after the block has
  // dropped its label reference and the director has stepped.
  eng::Director::getInstance()->step(0.f);
  font.reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pf::formats::FontGlyphFile font;
  std::string error;
  if (!pf::formats::DecodeFontGlyphBytes(data, size, font, error)) {
    Check(!error.empty(), "refusal without a reason");
    Check(font.glyphs.empty(), "refusal left glyphs");
    return 0;
  }
  // A glyph is five 16-bit values, so 25 bytes can yield two at most.
  Check(font.glyphs.size() * 10 <= size, "more glyphs than the data holds");
  std::vector<uint8_t> bytes;
  if (!pf::formats::EncodeFont(font, bytes, error)) return 0;  // more than one block's worth
  pf::formats::FontGlyphFile again;
  Check(pf::formats::DecodeFontGlyphBytes(bytes.data(), bytes.size(), again, error), "written table refused");
  // Glyphs are compared, not bytes, because input split into several blocks comes back as one.
  Check(again.glyphs == font.glyphs, "written table differs");
  // Taking the input's last byte lets mutations vary the layout too; empty input has none and uses
  // 0.
  Layout(font, size > 0 ? data[size - 1] : 0);
  return 0;
}

extern "C" void PfFuzzWriteSeeds(const char* dir) {
  const std::string base = std::string(dir) + "/";
  pf::formats::FontGlyphFile digits;
  for (int i = 0; i < 10; ++i) {
    digits.glyphs.push_back({static_cast<int16_t>('0' + i), static_cast<int16_t>(i * 24), 0, 22, 40});
  }
  digits.glyphs.push_back({32, 240, 0, 12, 40});
  pf::formats::WriteFontFile(base + "digits", digits);
  pf::formats::FontGlyphFile one;
  // 0xE9 is the code point that C3 A9 encodes in the fifth layout text.
  one.glyphs.push_back({0xE9, 3, 4, 5, 6});
  pf::formats::WriteFontFile(base + "one", one);
  std::vector<uint8_t> two;
  std::string error;
  pf::formats::EncodeFont(one, two, error);
  std::vector<uint8_t> more;
  pf::formats::EncodeFont(digits, more, error);
  two.insert(two.end(), more.begin(), more.end());
  pf::formats::WriteFileAtomically(base + "two_blocks", two);
}
