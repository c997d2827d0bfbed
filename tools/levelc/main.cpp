// pf_levelc — the level compiler (source form: tools/levelc/LevelCompiler.h).
//
//   pf_levelc level SOURCE OUTPUT --clips CATALOGUE --data DIR
//                                  compiles one level source into its "ZVLevel"; the art's
//                                  outlines are read from DIR (the packaged data folder)
//   pf_levelc clip OUTLINE OUTPUT  the clip outline file "ZVClip" + k of one piece of art
//   pf_levelc data CATALOGUE SOURCES DIR LIST
//                                  the whole level data of the data folder DIR: every clip of the
//                                  catalogue (picture and outline file) and every SOURCES/levelNN.txt,
//                                  at the paths of formats/DataLayout.h; LIST receives the files
//                                  written, one per line (the build's record of this step)
//   pf_levelc dump ZVLEVEL         prints a level file in the level writer's text form
//
// Errors go to stderr as "SOURCE:LINE: message"; the exit status is then 1 (2 for a bad
// command line). Nothing is written when a level has errors.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "formats/AtomicFile.h"
#include "formats/ClipOutline.h"
#include "formats/DataLayout.h"
#include "formats/LevelFile.h"
#include "tools/levelc/LevelCompiler.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: pf_levelc level SOURCE OUTPUT --clips CATALOGUE --data DIR\n"
               "       pf_levelc clip OUTLINE OUTPUT\n"
               "       pf_levelc data CATALOGUE SOURCES DIR LIST\n"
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
  pf::levelc::Catalogue catalogue;
  if (!pf::levelc::ParseCatalogue(catalogueText, catalogueFile, catalogue, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const pf::levelc::CompileResult result =
      pf::levelc::CompileLevel(text, catalogue, pf::levelc::OutlineFileLoader(dataDir));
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
  pf::levelc::ArtShape shape;
  std::string error;
  if (!pf::levelc::ReadOutlineFile(args[1], shape, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  pf::formats::ClipOutlineSource record;
  if (!pf::levelc::ClipOutlineFromShape(shape, record, error)) {
    std::fprintf(stderr, "%s: %s\n", args[1].c_str(), error.c_str());
    return 1;
  }
  if (!pf::formats::WriteClipOutlineFile(args[2], {record}, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

// Every level source of the folder, by level number; false for a file that looks like a level
// source but is not named levelNN.txt.
bool levelSources(const std::string& folder, std::vector<std::pair<int, std::string>>& sources) {
  static const std::regex name("level0*([1-9][0-9]*)\\.txt");
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("level", 0) != 0 || entry.path().extension() != ".txt") continue;
    std::smatch m;
    if (!std::regex_match(file, m, name)) {
      std::fprintf(stderr, "%s: a level source is named levelNN.txt\n", entry.path().string().c_str());
      return false;
    }
    sources.emplace_back(std::stoi(m[1].str()), entry.path().string());
  }
  if (ec) {
    std::fprintf(stderr, "%s: cannot list the level sources: %s\n", folder.c_str(), ec.message().c_str());
    return false;
  }
  std::sort(sources.begin(), sources.end());
  return true;
}

int dataCommand(const std::vector<std::string>& args) {
  if (args.size() != 5) return usage();
  const std::string& catalogueFile = args[1];
  const std::string& dataDir = args[3];
  const std::string root = dataDir + "/" + pf::formats::kLevelRoot;
  std::string catalogueText, error;
  if (!readFile(catalogueFile, catalogueText)) {
    std::fprintf(stderr, "%s: cannot read the clip catalogue\n", catalogueFile.c_str());
    return 1;
  }
  pf::levelc::Catalogue catalogue;
  if (!pf::levelc::ParseCatalogue(catalogueText, catalogueFile, catalogue, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::vector<std::pair<int, std::string>> sources;
  if (!levelSources(args[2], sources)) return 1;

  std::string written;
  auto write = [&](const std::string& path, std::string_view bytes) {
    if (!pf::formats::WriteFileAtomically(path, bytes, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
    written += path + "\n";
    return true;
  };

  // Every clip of the catalogue: a copy of its picture and the outline file of its shape.
  for (const pf::levelc::CatalogueClip& clip : catalogue.clips) {
    pf::levelc::ArtShape shape;
    pf::formats::ClipOutlineSource record;
    std::vector<uint8_t> outline;
    std::string picture;
    if (!pf::levelc::ReadOutlineFile(dataDir + "/" + clip.outline, shape, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    if (!pf::levelc::ClipOutlineFromShape(shape, record, error) ||
        !pf::formats::EncodeClipOutline({record}, outline, error)) {
      std::fprintf(stderr, "%s/%s: %s\n", dataDir.c_str(), clip.outline.c_str(), error.c_str());
      return 1;
    }
    if (!readFile(dataDir + "/" + clip.picture, picture)) {
      std::fprintf(stderr, "%s/%s: cannot read the clip picture\n", dataDir.c_str(), clip.picture.c_str());
      return 1;
    }
    const std::string_view outlineBytes(reinterpret_cast<const char*>(outline.data()), outline.size());
    if (!write(pf::formats::ClipPicturePath(root, clip.folder, clip.clip), picture) ||
        !write(pf::formats::ClipOutlinePath(root, clip.folder, clip.clip), outlineBytes)) {
      return 1;
    }
  }

  // Every level source; nothing is written for a level with errors, and the step fails.
  bool ok = true;
  const pf::levelc::ShapeLoader shapes = pf::levelc::OutlineFileLoader(dataDir);
  for (const auto& [number, source] : sources) {
    std::string text;
    if (!readFile(source, text)) {
      std::fprintf(stderr, "%s: cannot read the level source\n", source.c_str());
      ok = false;
      continue;
    }
    const pf::levelc::CompileResult result = pf::levelc::CompileLevel(text, catalogue, shapes);
    std::fputs(result.Format(source).c_str(), stderr);
    std::vector<uint8_t> bytes;
    if (!result.ok() || !pf::formats::EncodeLevel(result.level, bytes, error)) {
      if (result.ok()) std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
      ok = false;
      continue;
    }
    if (!write(pf::formats::LevelFilePath(root, number),
               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
      return 1;
    }
  }
  if (!ok) return 1;
  // Written last, so that a failed step leaves no record and is redone.
  if (!pf::formats::WriteFileAtomically(args[4], written, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

int dumpCommand(const std::vector<std::string>& args) {
  if (args.size() != 2) return usage();
  std::string bytes, reason;
  if (!readFile(args[1], bytes)) {
    std::fprintf(stderr, "%s: cannot read\n", args[1].c_str());
    return 1;
  }
  pf::formats::LevelSource level;
  if (!pf::formats::DecodeLevelFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), level,
                                    reason)) {
    std::fprintf(stderr, "%s: refused: %s\n", args[1].c_str(), reason.c_str());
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
  if (args[0] == "data") return dataCommand(args);
  if (args[0] == "dump") return dumpCommand(args);
  return usage();
}
