#pragma once

// TrueType text to pixels (SDL2_ttf), without GL: labels get their size and texture from here, in
// tests as in the game. Text is white with coverage in alpha, premultiplied; a label tints it with
// its colour. Fonts are read through FileUtils: "Arial" (and any font file that cannot be found)
// uses the packaged Liberation Sans, which has the same metrics.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "engine/textures/Image.h"

struct _TTF_Font;

namespace eng {

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

struct TextDefinition {
  std::string text;  // UTF-8; "\n" starts a new line
  std::string fontName = "Arial";
  float fontSize = 30.f;  // in points (= pixels)
  Size dimensions;        // 0 x 0: as large as the text; width > 0 wraps; height > 0 clips
  TextAlignment alignment = TextAlignment::Center;
  VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top;
};

class TextRasterizer {
 public:
  static constexpr const char* kDefaultFontFile = "Fonts/LiberationSans-Regular.ttf";
  static TextRasterizer* getInstance();

  // Renders into `out` (width x height of the text box). False for empty text or when no font can
  // be loaded at all; `out` is then left empty.
  bool render(const TextDefinition& def, Image& out);
  // The size render() would produce; (0, 0) for empty text.
  Size measure(const TextDefinition& def);
  // Lines after wrapping, as drawn.
  std::vector<std::string> layoutLines(const TextDefinition& def);

  // Data-root path of the font file a name stands for.
  std::string resolveFontPath(const std::string& fontName);
  // Closes every font (tests; shutdown).
  void purge();

 private:
  TextRasterizer() = default;
  ~TextRasterizer();
  _TTF_Font* font(const std::string& fontName, float size);
  std::vector<std::string> wrap(_TTF_Font* f, const std::string& text, int width);

  struct LoadedFont {
    _TTF_Font* font = nullptr;
    std::vector<unsigned char> data;  // SDL_ttf reads from it while the font is open
  };
  std::map<std::pair<std::string, int>, std::unique_ptr<LoadedFont>> m_fonts;
  std::map<std::string, std::string> m_resolved;
  bool m_ttfReady = false;
  bool m_ttfFailed = false;
};

}  // namespace eng
