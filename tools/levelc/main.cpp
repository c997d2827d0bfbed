// pf_levelc — the level compiler (source form: tools/levelc/LevelCompiler.h).
//
//   pf_levelc level SOURCE OUTPUT --clips CATALOGUE --data DIR
//                                  compiles one level source into its "ZVLevel"; the art's
//                                  outlines are read from DIR (the packaged data folder)
//   pf_levelc clip OUTLINE OUTPUT  the clip outline file "ZVClip" + k of one piece of art
//   pf_levelc dump ZVLEVEL         prints a level file in the level writer's text form
//
// Errors go to stderr as "SOURCE:LINE: message"; the exit status is then 1 (2 for a bad
// command line). Nothing is written when a level has errors.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/formats/ClipWriter.h"
#include "tools/formats/LevelWriter.h"
#include "tools/levelc/LevelCompiler.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: pf_levelc level SOURCE OUTPUT --clips CATALOGUE --data DIR\n"
               "       pf_levelc clip OUTLINE OUTPUT\n"
               "       pf_levelc dump ZVLEVEL\n");
  return 2;
}

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

int levelCommand(const std::vector<std::string>& args) {
  if (args.size() != 7) return usage();
  std::string catalogueFile, dataDir;
  for (size_t i = 3; i + 1 < args.size(); i += 2) {
    if (args[i] == "--clips") {
      catalogueFile = args[i + 1];
    } else if (args[i] == "--data") {
      dataDir = args[i + 1];
    } else {
      return usage();
    }
  }
  if (catalogueFile.empty() || dataDir.empty()) return usage();
  const std::string& source = args[1];
  std::string text, catalogueText, error;
  if (!readFile(source, text)) {
    std::fprintf(stderr, "%s: cannot read the level source\n", source.c_str());
    return 1;
  }
  if (!readFile(catalogueFile, catalogueText)) {
    std::fprintf(stderr, "%s: cannot read the clip catalogue\n", catalogueFile.c_str());
    return 1;
  }
  levelc::Catalogue catalogue;
  if (!levelc::ParseCatalogue(catalogueText, catalogueFile, catalogue, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const levelc::CompileResult result =
      levelc::CompileLevel(text, catalogue, levelc::OutlineFileLoader(dataDir));
  std::fputs(result.Format(source).c_str(), stderr);
  if (!result.ok()) return 1;
  if (!pf::formats::WriteLevelFile(args[2], result.level, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

int clipCommand(const std::vector<std::string>& args) {
  if (args.size() != 3) return usage();
  levelc::ArtShape shape;
  std::string error;
  if (!levelc::ReadOutlineFile(args[1], shape, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  pf::formats::ClipOutlineSource record;
  if (!levelc::ClipOutlineFromShape(shape, record, error)) {
    std::fprintf(stderr, "%s: %s\n", args[1].c_str(), error.c_str());
    return 1;
  }
  if (!pf::formats::WriteClipOutlineFile(args[2], {record}, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

int dumpCommand(const std::vector<std::string>& args) {
  if (args.size() != 2) return usage();
  std::string bytes;
  if (!readFile(args[1], bytes)) {
    std::fprintf(stderr, "%s: cannot read\n", args[1].c_str());
    return 1;
  }
  // The level file is one block of big-endian shorts.
  std::vector<int16_t> v;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    v.push_back(
        static_cast<int16_t>((static_cast<uint8_t>(bytes[i]) << 8) | static_cast<uint8_t>(bytes[i + 1])));
  }
  size_t at = 0;
  auto next = [&](int16_t& out) {
    if (at >= v.size()) return false;
    out = v[at++];
    return true;
  };
  pf::formats::LevelSource level;
  int16_t count = 0;
  bool ok = next(count) && count >= 0;
  for (int i = 0; ok && i < count; ++i) {
    pf::formats::LevelClipEntry c;
    ok = next(c.folder) && next(c.clip);
    level.clips.push_back(c);
  }
  ok = ok && next(count) && count >= 0;
  for (int i = 0; ok && i < count; ++i) {
    pf::formats::LevelElementEntry e;
    ok = next(e.clipIndex) && next(e.x) && next(e.y) && next(e.rotation) && next(e.scaleX) &&
         next(e.scaleY) && next(e.type) && next(e.property) && next(e.colour);
    level.elements.push_back(e);
  }
  ok = ok && next(count) && count >= 0;
  for (int i = 0; ok && i < count; ++i) {
    pf::formats::LevelHintCutEntry h;
    ok = next(h.cutNumber) && next(h.startX) && next(h.startY) && next(h.endX) && next(h.endY);
    level.hintCuts.push_back(h);
  }
  if (!ok || at != v.size() || bytes.size() % 2 != 0) {
    std::fprintf(stderr, "%s: not a single well-formed level block\n", args[1].c_str());
    return 1;
  }
  std::fputs(pf::formats::FormatLevelText(level).c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  if (args[0] == "level") return levelCommand(args);
  if (args[0] == "clip") return clipCommand(args);
  if (args[0] == "dump") return dumpCommand(args);
  return usage();
}
