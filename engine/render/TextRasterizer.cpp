/*
 * Turns text into an RGBA image with SDL_ttf. font() resolves a name to a file and keeps each
 * opened size, wrap() breaks the text into lines that fit the box, measure() derives the image
 * size, and render() draws the lines into a pixel buffer. measure() and render() both go through
 * layoutLines(), so they agree on the line breaks. No GL is involved.
 */
#include "engine/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {

int pixelSize(float size) {
  // The rounded size is also the cache key, so 11.8 and 12.2 share one font at 12. Sizes that
  // round to 0 or below become 1.
  return std::clamp(static_cast<int>(std::lround(size)), 1, 1000);
}

int textWidth(TTF_Font* f, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  // A string that cannot be measured counts as width 0, which wrap() treats as fitting.
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Byte length of the UTF-8 sequence starting with b (1 for stray bytes, so we always advance).
size_t utf8Length(unsigned char b) {
  if (b >= 0xF0 && b < 0xF8) return 4;
  // Bytes from 0xF8 up also land here and give 1, as do the continuation bytes 0x80 to 0xBF at the
  // end.
  if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
  if (b >= 0xC0) return 2;
  return 1;
}

}  // namespace

TextRasterizer* TextRasterizer::getInstance() {
  static TextRasterizer instance;
  return &instance;
}

TextRasterizer::~TextRasterizer() {
  purge();
}

// Fonts are closed before clear() frees the file bytes they read from. Pointers obtained from
// font() earlier are invalid afterwards; the next request loads the file again.
void TextRasterizer::purge() {
  for (auto& [key, f] : m_fonts) {
    if (f->font) TTF_CloseFont(f->font);
  }
  m_fonts.clear();
  m_resolved.clear();
}

std::string TextRasterizer::resolveFontPath(const std::string& fontName) {
  FileUtils* fu = FileUtils::getInstance();
  // Keyed by data root too: a test (or tool) may point FileUtils somewhere else.
  const std::string key = fu->getDataRoot() + "\n" + fontName;
  auto it = m_resolved.find(key);
  if (it != m_resolved.end()) return it->second;
  std::string path;
  // "Arial" and the empty name go directly to the default font, without a log line.
  if (fontName != "Arial" && !fontName.empty()) {
    std::string full = fu->fullPathForFilename(fontName);
    if (!full.empty() && fu->isFileExist(full)) path = full;
    if (path.empty()) log("TextRasterizer: font %s not found, using Liberation Sans", fontName.c_str());
  }
  if (path.empty()) path = fu->fullPathForFilename(kDefaultFontFile);
  // The fallback is remembered under the requested name as well, so a missing font is looked up
  // and logged once per data root.
  m_resolved[key] = path;
  return path;
}

// Returns a font owned by m_fonts, or null. Names that resolve to the same file share one entry
// per pixel size.
TTF_Font* TextRasterizer::font(const std::string& fontName, float size) {
  if (m_ttfFailed) return nullptr;
  if (!m_ttfReady) {
    if (TTF_Init() != 0) {
      logError("TextRasterizer: SDL_ttf does not start: %s", TTF_GetError());
      // A failed start is final: later calls return null without trying or logging again.
      m_ttfFailed = true;
      return nullptr;
    }
    m_ttfReady = true;
  }
  std::string path = resolveFontPath(fontName);
  auto key = std::make_pair(path, pixelSize(size));
  auto it = m_fonts.find(key);
  if (it != m_fonts.end()) return it->second->font;

  auto loaded = std::make_unique<LoadedFont>();
  unsigned long length = 0;
  unsigned char* bytes = FileUtils::getInstance()->getFileData(path, "rb", &length);
  if (bytes) {
    loaded->data.assign(bytes, bytes + length);
    std::free(bytes);
    // SDL reads from this memory without copying it, so the bytes sit beside the font in
    // LoadedFont and must outlive it. The 1 passed below makes SDL_ttf close `rw` itself, even
    // when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(loaded->data.data(), static_cast<int>(loaded->data.size()));
    loaded->font = rw ? TTF_OpenFontRW(rw, 1, key.second) : nullptr;
  }
  if (!loaded->font) {
    // Remember the failure too, so a broken font costs one log line and no repeated reads.
    logError("TextRasterizer: cannot load font %s: %s", path.c_str(),
             bytes ? TTF_GetError() : "no such file");
  } else {
    TTF_SetFontHinting(loaded->font, TTF_HINTING_LIGHT);
  }
  TTF_Font* f = loaded->font;
  m_fonts.emplace(key, std::move(loaded));
  return f;
}

// Each paragraph between newlines yields at least one line, so blank lines survive: "a\n" gives
// "a" and "". A width of zero or less turns wrapping off and leaves only the newline splits.
std::vector<std::string> TextRasterizer::wrap(TTF_Font* f, const std::string& text, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string paragraph = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // Text with Windows line ends leaves a carriage return here, which would otherwise be measured
    // and drawn.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    if (width <= 0 || textWidth(f, paragraph) <= width) {
      lines.push_back(paragraph);
    } else {
      // Greedy by words; a word wider than the box is broken between characters.
      std::string line;
      size_t i = 0;
      while (i < paragraph.size()) {
        size_t sp = paragraph.find(' ', i);
        std::string word = paragraph.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        i = sp == std::string::npos ? paragraph.size() : sp + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (textWidth(f, candidate) <= width) {
          line = candidate;
          continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
        while (textWidth(f, word) > width) {
          size_t cut = 0;
          while (cut < word.size()) {
            size_t next = cut + utf8Length(static_cast<unsigned char>(word[cut]));
            // `cut > 0` lets the first character through even if it alone is too wide; without it
            // the cut could stay at 0 and the outer loop would never end. With a width of 50 and
            // characters 20 wide, two fit (40) and the third (60) stops the scan.
            if (cut > 0 && textWidth(f, word.substr(0, next)) > width) break;
            cut = next;
          }
          lines.push_back(word.substr(0, cut));
          word = word.substr(cut);
        }
        // The rest of a broken word opens the next line, and following words may still join it.
        line = word;
      }
      lines.push_back(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::vector<std::string> TextRasterizer::layoutLines(const TextDefinition& def) {
  if (def.text.empty()) return {};
  TTF_Font* f = font(def.fontName, def.fontSize);
  if (!f) return {};
  // Rounded down, while measure() rounds up: a box 99.7 wide wraps at 99 in an image 100 wide.
  return wrap(f, def.text, static_cast<int>(std::floor(def.dimensions.width)));
}

Size TextRasterizer::measure(const TextDefinition& def) {
  std::vector<std::string> lines = layoutLines(def);
  if (lines.empty()) return {};
  TTF_Font* f = font(def.fontName, def.fontSize);
  int w = 0;
  for (const auto& l : lines) w = std::max(w, textWidth(f, l));
  // The last line counts with its full height, not the line skip: 3 lines with skip 20 and height
  // 18 need 2 * 20 + 18 = 58.
  int h = TTF_FontLineSkip(f) * static_cast<int>(lines.size() - 1) + TTF_FontHeight(f);
  Size out{static_cast<float>(w), static_cast<float>(h)};
  // A given dimension replaces the measured one even if the text is larger; render() then clips.
  if (def.dimensions.width > 0) out.width = std::ceil(def.dimensions.width);
  if (def.dimensions.height > 0) out.height = std::ceil(def.dimensions.height);
  return out;
}

bool TextRasterizer::render(const TextDefinition& def, Image& out) {
  out = Image();
  std::vector<std::string> lines = layoutLines(def);
  if (lines.empty()) return false;
  // Not null here, since layoutLines() returns no lines without a font.
  TTF_Font* f = font(def.fontName, def.fontSize);
  Size box = measure(def);
  // Text made of newlines alone measures 0 wide and still gets an image one pixel wide.
  const int width = std::max(1, static_cast<int>(box.width));
  const int height = std::max(1, static_cast<int>(box.height));
  const int skip = TTF_FontLineSkip(f);
  const int textHeight = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(f);
  int y0 = 0;
  // Negative when the text is taller than the box: 58 in a height of 40 gives -9 here and -18 for
  // bottom alignment. The dy test below drops the rows outside.
  if (def.verticalAlignment == VerticalTextAlignment::Center) y0 = (height - textHeight) / 2;
  if (def.verticalAlignment == VerticalTextAlignment::Bottom) y0 = height - textHeight;

  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
  const SDL_Color white{255, 255, 255, 255};
  for (size_t li = 0; li < lines.size(); ++li) {
    // Nothing to draw, but `li` still advances, so the blank line keeps its space.
    if (lines[li].empty()) continue;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, lines[li].c_str(), white);
    if (!rendered) {
      log("TextRasterizer: cannot render \"%s\": %s", lines[li].c_str(), TTF_GetError());
      continue;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);  // RGBA bytes
    SDL_FreeSurface(rendered);
    if (!s) continue;
    int x0 = 0;
    if (def.alignment == TextAlignment::Center) x0 = (width - s->w) / 2;
    if (def.alignment == TextAlignment::Right) x0 = width - s->w;
    int ly = y0 + skip * static_cast<int>(li);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
      int dy = ly + y;
      if (dy < 0 || dy >= height) continue;
      // Rows are stepped by `pitch`, which may be larger than the width times 4.
      const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
      for (int x = 0; x < s->w; ++x) {
        int dx = x0 + x;
        if (dx < 0 || dx >= width) continue;
        uint8_t a = row[x * 4 + 3];
        uint8_t* p = &pixels[(static_cast<size_t>(dy) * width + dx) * 4];
        // Where neighbouring lines overlap, the stronger coverage wins: 90 drawn over 200 leaves
        // 200. The value goes into all four channels, which is white multiplied by its alpha, so
        // half coverage is stored as 128, 128, 128, 128.
        uint8_t v = std::max(p[3], a);
        p[0] = p[1] = p[2] = p[3] = v;
      }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }
  return out.initWithRgba(width, height, std::move(pixels), true);
}

}  // namespace eng
