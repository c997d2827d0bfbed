// zvhc — the studio file compiler.
//
//   zvhc compile KIND SOURCE OUTPUT     KIND: font, asset, text, mesh, menu, spritetool
//   zvhc compile SOURCE OUTPUT          KIND from the extension: .zvfont .zvhasset .zvhtext .zvhmesh
//                                       .zvhmenu .zvspritetool
//   zvhc dump KIND BINARY               prints the binary as source
//   zvhc bake-font FOLDER --chars TEXT [--font FILE.ttf | --family NAME] [--size PX] [--regular]
//        [--fill RRGGBB[,RRGGBB]] [--outline RRGGBB --outline-width PX]
//        [--shadow RRGGBBAA --shadow-offset PX] [--tracking PX] [--atlas-width PX]
//                                       writes FOLDER/ZVFont.png, FOLDER/ZVFont, FOLDER/ZVFont.zvfont
//   zvhc mesh-from-png IMAGE OUTPUT [--smooth] [--threshold A] [--max-vertices N]
//                                       the convex hull of the picture's visible pixels as its mesh
//   zvhc clip GROUP FOLDER CLIP PICTURE MESH LIST
//                                       places one clip of an asset group: a copy of PICTURE and the
//                                       compiled MESH source at the group's clip paths
//                                       (formats/DataLayout.h); LIST receives the files written
//
// Errors go to stderr as "SOURCE:LINE: message" (or "SOURCE: message"); the exit status is 1.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "formats/AssetFile.h"
#include "formats/BigEndianWriter.h"
#include "formats/FontFile.h"
#include "formats/FontWriter.h"
#include "formats/MenuFile.h"
#include "formats/MenuWriter.h"
#include "formats/MeshFile.h"
#include "formats/MeshWriter.h"
#include "formats/SpriteToolFile.h"
#include "formats/SpriteToolWriter.h"
#include "formats/TextFile.h"
#include "formats/ZvhAssetWriter.h"
#include "formats/ZvhTextWriter.h"
#include "tools/zvhc/FontBaker.h"
#include "tools/zvhc/MeshFromImage.h"

namespace {

// Returns the exit status for a wrong command line, 2, so that callers can write `return
// Usage();`. Work that fails after the arguments were accepted ends with 1 instead.
int Usage() {
  std::fprintf(
      stderr,
      "usage: zvhc compile [font|asset|text|mesh] SOURCE OUTPUT\n"
      "       zvhc dump font|asset|text|mesh BINARY\n"
      "       zvhc bake-font FOLDER --chars TEXT [--font FILE | --family NAME] [--size PX] [--regular]\n"
      "            [--fill RRGGBB[,RRGGBB]] [--outline RRGGBB --outline-width PX]\n"
      "            [--shadow RRGGBBAA --shadow-offset PX] [--tracking PX] [--atlas-width PX]\n"
      "       zvhc mesh-from-png IMAGE OUTPUT [--smooth] [--threshold A] [--max-vertices N]\n"
      "       zvhc clip GROUP FOLDER CLIP PICTURE MESH LIST\n");
  return 2;
}

// Accepts the text only if strtod consumes all of it: "12" and "1e2" pass, "12px" does not. `out`
// is overwritten even when the result is false, so a caller must not rely on its old value after a
// failure.
bool Number(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // For an empty text strtod stops at the start, which is also the end, so emptiness needs its own
  // test.
  return !text.empty() && end == text.c_str() + text.size();
}

// Expects the command name in args[0] and the folder in args[1]; main has checked that both exist.
// Options that are not given keep the defaults of FontBakeOptions, and of a repeated option the
// last one wins.
int BakeFontCommand(const std::vector<std::string>& args) {
  pf::zvhtools::FontBakeOptions o;
  const std::string& folder = args[1];
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--regular") {
      o.bold = false;
      continue;
    }
    // Every flag but --regular takes a value, so a flag in last place is a usage error.
    if (i + 1 >= args.size()) return Usage();
    const std::string& value = args[++i];
    double number = 0;
    // Separates two kinds of mistake: a known flag with a bad value clears `ok` and is named in
    // the message below, while an unknown flag prints the usage.
    bool ok = true;
    if (flag == "--chars") {
      o.characters = value;
    } else if (flag == "--font") {
      o.fontFile = value;
    } else if (flag == "--family") {
      o.family = value;
    } else if (flag == "--size") {
      ok = Number(value, o.size);
    } else if (flag == "--fill") {
      const size_t comma = value.find(',');
      // Without a comma, `comma` is npos and substr takes the whole value. "FFFFFF,FF8000" gives a
      // white top and an orange bottom.
      ok = pf::zvhtools::ParseColour(value.substr(0, comma), o.fillTop);
      // A single colour has to fill the glyph evenly; without this copy the bottom would keep its
      // default colour.
      o.fillBottom = o.fillTop;
      if (ok && comma != std::string::npos)
        ok = pf::zvhtools::ParseColour(value.substr(comma + 1), o.fillBottom);
    } else if (flag == "--outline") {
      ok = pf::zvhtools::ParseColour(value, o.outline);
    } else if (flag == "--outline-width") {
      ok = Number(value, o.outlineWidth);
    } else if (flag == "--shadow") {
      ok = pf::zvhtools::ParseColour(value, o.shadow);
    } else if (flag == "--shadow-offset") {
      ok = Number(value, o.shadowOffset);
    } else if (flag == "--tracking" && Number(value, number)) {
      // The number is parsed in the condition, so "--tracking abc" falls through to the usage
      // instead of the bad value message. Fractions are cut off: 2.9 becomes 2.
      o.tracking = static_cast<int>(number);
    } else if (flag == "--atlas-width" && Number(value, number)) {
      o.atlasWidth = static_cast<int>(number);
    } else {
      return Usage();
    }
    if (!ok) {
      std::fprintf(stderr, "zvhc: bad value '%s' for %s\n", value.c_str(), flag.c_str());
      return 2;
    }
  }
  pf::zvhtools::BakedFont font;
  std::string error;
  // Baking comes first, so nothing is written to the folder unless the whole atlas was made.
  // Ranges such as the size and the atlas width are checked in BakeFont, not here.
  if (!pf::zvhtools::BakeFont(o, font, error) || !pf::zvhtools::WriteFontFolder(folder, font, error)) {
    std::fprintf(stderr, "%s: %s\n", folder.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

// The image is args[1], the output args[2], and options follow from index 3.
int MeshFromPngCommand(const std::vector<std::string>& args) {
  bool smooth = false;
  // Doubles because Number fills doubles; they are cast when passed on. By default every pixel
  // that is not fully transparent counts, and up to 255 vertices are kept.
  double threshold = 0, maxVertices = 255;
  for (size_t i = 3; i < args.size(); ++i) {
    if (args[i] == "--smooth") {
      smooth = true;
    } else if (args[i] == "--threshold" && i + 1 < args.size() && Number(args[i + 1], threshold)) {
      // Steps over the value that the condition has just read. A missing or malformed value fails
      // the condition and ends in the usage.
      ++i;
    } else if (args[i] == "--max-vertices" && i + 1 < args.size() && Number(args[i + 1], maxVertices)) {
      ++i;
    } else {
      return Usage();
    }
  }
  pf::formats::MeshFile mesh;
  // The block must exist before the call below, which fills blocks[0] through a reference.
  mesh.blocks.emplace_back();
  std::string error;
  if (!pf::zvhtools::MeshFromPng(args[1], static_cast<int>(threshold), static_cast<int>(maxVertices), smooth,
                                 mesh.blocks[0], error) ||
      !pf::formats::WriteMeshFile(args[2], mesh, &error)) {
    std::fprintf(stderr, "%s: %s\n", args[1].c_str(), error.c_str());
    return 1;
  }
  return 0;
}

// Binary mode leaves the bytes as they are, which matters because sources, compiled files and
// pictures all come through here. An empty file succeeds and gives an empty string.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Returns an empty string when no extension fits, which main turns into an error. The comparison
// is case-sensitive, so "A.ZVFONT" is not recognised.
std::string KindFromExtension(const std::string& path) {
  const std::pair<const char*, const char*> table[] = {{".zvfont", "font"},  {".zvhasset", "asset"},
                                                       {".zvhtext", "text"}, {".zvhmesh", "mesh"},
                                                       {".zvhmenu", "menu"}, {".zvspritetool", "spritetool"}};
  for (const auto& [ext, kind] : table) {
    const std::string e = ext;
    // The length test keeps the subtraction from wrapping round on short paths. It also means that
    // a path consisting of nothing but the extension does not match.
    if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0) return kind;
  }
  return "";
}

// "line N: msg" → "SOURCE:N: msg"; anything else → "SOURCE: msg".
void Report(const std::string& source, const std::string& error) {
  // rfind with position 0 can match only at the start, so this is a prefix test.
  if (error.rfind("line ", 0) == 0) {
    const size_t colon = error.find(':');
    std::fprintf(stderr, "%s:%s:%s\n", source.c_str(), error.substr(5, colon - 5).c_str(),
                 error.substr(colon + 1).c_str());
  } else {
    std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
  }
}

// Each kind is parsed into its own structure and then encoded in memory, with no file touched.
// Callers write `bytes` only after a true result; on false they may already be filled, because
// some kinds are checked after encoding.
bool Compile(const std::string& kind, const std::string& text, std::vector<uint8_t>& bytes,
             std::string& error) {
  if (kind == "font") {
    pf::formats::FontGlyphFile font;
    return pf::formats::ParseFontText(text, font, error) && pf::formats::EncodeFont(font, bytes, error);
  }
  if (kind == "text") {
    std::vector<std::string> strings;
    return pf::formats::ParseZvhTextText(text, strings, error) &&
           pf::formats::EncodeZvhText(strings, bytes, error);
  }
  if (kind == "mesh") {
    pf::formats::MeshFile mesh;
    return pf::formats::ParseMeshText(text, mesh, error) && pf::formats::EncodeMesh(mesh, bytes, error);
  }
  if (kind == "asset") {
    pf::formats::AssetFile asset;
    if (!pf::formats::ParseZvhAssetText(text, asset, error) ||
        !pf::formats::EncodeZvhAsset(asset, bytes, error)) {
      return false;
    }
    // The game's own checks: every reference must lead somewhere, and nothing may contain itself.
    pf::formats::AssetFile check;
    // Only the verdict counts here; the decoded copy is thrown away.
    return pf::formats::DecodeAssetBytes(bytes.data(), bytes.size(), check, error);
  }
  if (kind == "menu") {
    pf::formats::MenuFile menu;
    // Menus are validated as a parsed structure before encoding, whereas assets and sprite tools
    // are checked on their encoded bytes.
    if (!pf::formats::ParseZvhMenuText(text, menu, error) || !pf::formats::ValidateMenu(menu, error))
      return false;
    return pf::formats::EncodeZvhMenu(menu, bytes, error);
  }
  if (kind == "spritetool") {
    pf::formats::SpriteToolFile file;
    if (!pf::formats::ParseSpriteToolText(text, file, error) ||
        !pf::formats::EncodeSpriteTool(file, bytes, error)) {
      return false;
    }
    // Read back the way the game does, so that counts that hand out more than they hold fail here.
    pf::formats::SpriteToolFile check;
    return pf::formats::DecodeSpriteToolBytes(bytes.data(), bytes.size(), check, error);
  }
  // Reached when the kind was named on the command line, since KindFromExtension returns only the
  // kinds handled above.
  error = "unknown kind '" + kind + "' (font, asset, text, mesh, menu, spritetool)";
  return false;
}

// The reverse of Compile: decodes the bytes of the given kind and formats them as source text.
// `text` is assigned only after decoding succeeded. A new kind needs a branch here, one in Compile
// and, for detection by extension, a row in KindFromExtension.
bool Dump(const std::string& kind, const std::string& data, std::string& text, std::string& error) {
  // ReadFile delivers a std::string while the decoders take unsigned bytes, so the same memory is
  // viewed under another type. It stays valid as long as `data` does.
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
  if (kind == "font") {
    pf::formats::FontGlyphFile font;
    if (!pf::formats::DecodeFontGlyphBytes(bytes, data.size(), font, error)) return false;
    text = pf::formats::FormatFontText(font);
  } else if (kind == "text") {
    pf::formats::TextFile file;
    if (!pf::formats::DecodeTextBytes(bytes, data.size(), file, error)) return false;
    text = pf::formats::FormatZvhTextText(file.strings);
  } else if (kind == "mesh") {
    pf::formats::MeshFile mesh;
    if (!pf::formats::DecodeMeshBytes(bytes, data.size(), mesh, error)) return false;
    text = pf::formats::FormatMeshText(mesh);
  } else if (kind == "asset") {
    pf::formats::AssetFile asset;
    if (!pf::formats::DecodeAssetBytes(bytes, data.size(), asset, error)) return false;
    text = pf::formats::FormatZvhAssetText(asset);
  } else if (kind == "menu") {
    pf::formats::MenuFile menu;
    if (!pf::formats::DecodeMenuBytes(bytes, data.size(), menu, error)) return false;
    text = pf::formats::FormatZvhMenuText(menu);
  } else if (kind == "spritetool") {
    pf::formats::SpriteToolFile file;
    if (!pf::formats::DecodeSpriteToolBytes(bytes, data.size(), file, error)) return false;
    text = pf::formats::FormatSpriteToolText(file);
  } else {
    error = "unknown kind '" + kind + "' (font, asset, text, mesh, menu, spritetool)";
    return false;
  }
  return true;
}

}  // namespace

// Takes exactly seven arguments, command name included, which main has checked. Both inputs are
// read and the mesh is compiled before the first write, so a bad source leaves the group's files
// as they were.
int ClipCommand(const std::vector<std::string>& args) {
  const std::string& group = args[1];
  double folder = 0, clip = 0;
  // Comparing with the value cast to int16_t rejects fractions: 2.5 becomes 2 and no longer
  // matches.
  if (!Number(args[2], folder) || !Number(args[3], clip) || folder != static_cast<int16_t>(folder) ||
      clip != static_cast<int16_t>(clip)) {
    return Usage();
  }
  const pf::formats::ClipRef ref{static_cast<int16_t>(folder), static_cast<int16_t>(clip)};
  std::string picture, text, error;
  if (!ReadFile(args[4], picture)) {
    std::fprintf(stderr, "%s: cannot be read\n", args[4].c_str());
    return 1;
  }
  if (!ReadFile(args[5], text)) {
    std::fprintf(stderr, "%s: cannot be read\n", args[5].c_str());
    return 1;
  }
  std::vector<uint8_t> mesh;
  // The mesh argument is source text, not a compiled file, so its errors can carry a line number
  // and go through Report.
  if (!Compile("mesh", text, mesh, error)) {
    Report(args[5], error);
    return 1;
  }
  const std::string picturePath = pf::formats::ClipImagePath(group, ref);
  const std::string meshPath = pf::formats::ClipMeshPath(group, ref);
  // The picture is copied byte for byte, without being decoded. The list comes last, so it is
  // written only once both files it names are in place.
  if (!pf::formats::WriteFileAtomically(picturePath, picture, &error) ||
      !pf::formats::WriteFileAtomically(meshPath, mesh, &error) ||
      !pf::formats::WriteFileAtomically(args[6], picturePath + "\n" + meshPath + "\n", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  // Drops the program name, so args[0] is the command. The size tests below are what allows the
  // command functions to index `args` without checking again.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  if (args[0] == "compile" && (args.size() == 3 || args.size() == 4)) {
    // Four arguments mean the kind was named; with three, args[1] is the source itself and its
    // extension decides.
    const std::string kind = args.size() == 4 ? args[1] : KindFromExtension(args[1]);
    // Counted from the end, source and output are found the same way in both forms.
    const std::string& source = args[args.size() - 2];
    const std::string& output = args.back();
    if (kind.empty()) {
      std::fprintf(stderr, "%s: cannot tell the kind from the extension; name it\n", source.c_str());
      return 2;
    }
    std::string text, error;
    if (!ReadFile(source, text)) {
      std::fprintf(stderr, "%s: cannot be read\n", source.c_str());
      return 1;
    }
    std::vector<uint8_t> bytes;
    if (!Compile(kind, text, bytes, error)) {
      Report(source, error);
      return 1;
    }
    // Reached only after the whole source compiled, so a faulty source does not replace an
    // existing output.
    if (!pf::formats::WriteFileAtomically(output, bytes, &error)) {
      std::fprintf(stderr, "%s: %s\n", output.c_str(), error.c_str());
      return 1;
    }
    return 0;
  }
  // Options may follow, so these two commands set only a minimum number of arguments, while the
  // others need an exact count.
  if (args[0] == "bake-font" && args.size() >= 2) return BakeFontCommand(args);
  if (args[0] == "mesh-from-png" && args.size() >= 3) return MeshFromPngCommand(args);
  if (args[0] == "clip" && args.size() == 7) return ClipCommand(args);
  if (args[0] == "dump" && args.size() == 3) {
    std::string data, text, error;
    if (!ReadFile(args[2], data)) {
      std::fprintf(stderr, "%s: cannot be read\n", args[2].c_str());
      return 1;
    }
    if (!Dump(args[1], data, text, error)) {
      std::fprintf(stderr, "%s: %s\n", args[2].c_str(), error.c_str());
      return 1;
    }
    // Writes by length rather than as a C string, so a zero byte in the text would not cut the
    // output short.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  // An unknown command and a known one with the wrong number of arguments both end here.
  return Usage();
}
