// plankfall-sim: plays one level headless with a list of cuts and prints the result as
// one JSON object. The level designers' tool and the base of the level verifier.
//
//   plankfall-sim --data DIR --level N [--hint | --cuts FILE | --cut X1,Y1,X2,Y2 ...]
//                 [--max-frames F]
//   plankfall-sim --data DIR --verify [--levels A-B]      the level verifier (Verifier.h)
//   plankfall-sim --data DIR --transform-hashes | --check-transform-hashes TABLE
//                                                        the determinism table (Determinism.h)
//   plankfall-sim --data DIR --soak [--levels A-B]       the soak run (Soak.h)
//
// Cuts are in the coordinates of the level file's hint cuts; each is made once the board
// has come to rest. Then the level runs until its outcome is decided, the board rests
// with nothing left to cut, or F frames (default 7200) have passed. Exit status: 0 with a
// report, 1 when the level cannot be read, 2 for a bad command line or cuts file (a folder, more
// than 4 MB, or a line that is not four finite numbers).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/GameEngine.h"
#include "apps/plankfall-sim/Determinism.h"
#include "apps/plankfall-sim/GameDriver.h"
#include "apps/plankfall-sim/Soak.h"
#include "apps/plankfall-sim/Verifier.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/LevelTable.h"
#include "services/ZVInApp.h"

namespace {

constexpr int kDefaultMaxFrames = 7200;

struct Options {
  std::string data;
  int level = 0;
  bool hint = false;
  std::string cutsFile;
  std::vector<pf::sim::Cut> cuts;
  int maxFrames = kDefaultMaxFrames;
};

void usage() {
  std::fprintf(stderr,
               "usage: plankfall-sim --data DIR --level N [--hint | --cuts FILE | --cut X1,Y1,X2,Y2 ...] "
               "[--max-frames F]\n");
}

bool parseInt(const char* text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < -1000000000L || v > 1000000000L) return false;
  value = static_cast<int>(v);
  return true;
}

bool parseArgs(int argc, char** argv, Options& o, std::string& error) {
  bool commandLineCuts = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--data") {
      const char* v = value("--data");
      if (!v) return false;
      o.data = v;
    } else if (arg == "--level") {
      const char* v = value("--level");
      if (!v) return false;
      if (!parseInt(v, o.level) || o.level < 1 || o.level > pf::LevelTable::kLevelCount) {
        error = "--level needs a level number from 1 to " + std::to_string(pf::LevelTable::kLevelCount);
        return false;
      }
    } else if (arg == "--hint") {
      o.hint = true;
    } else if (arg == "--cuts") {
      const char* v = value("--cuts");
      if (!v) return false;
      o.cutsFile = v;
    } else if (arg == "--cut") {
      const char* v = value("--cut");
      if (!v) return false;
      std::string line = v;
      for (char& c : line) {
        if (c == ',') c = ' ';
      }
      std::string reason;
      if (!pf::sim::parseCuts(line, o.cuts, reason) || o.cuts.empty()) {
        error = "--cut needs X1,Y1,X2,Y2";
        return false;
      }
      commandLineCuts = true;
    } else if (arg == "--max-frames") {
      const char* v = value("--max-frames");
      if (!v) return false;
      if (!parseInt(v, o.maxFrames) || o.maxFrames < 1) {
        error = "--max-frames needs a positive number";
        return false;
      }
    } else {
      error = "unknown argument " + arg;
      return false;
    }
  }
  if (o.data.empty() || o.level == 0) {
    error = "--data and --level are required";
    return false;
  }
  if ((o.hint ? 1 : 0) + (o.cutsFile.empty() ? 0 : 1) + (commandLineCuts ? 1 : 0) > 1) {
    error = "give the cuts one way only: --hint, --cuts or --cut";
    return false;
  }
  return true;
}

// A cuts file is a few lines of text; anything past kMaxCutsBytes is not one (a device such as
// /dev/zero would be read without end).
constexpr std::streamsize kMaxCutsBytes = 4 * 1024 * 1024;

bool readCutsFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "is a folder, not a cuts file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  text.resize(static_cast<size_t>(kMaxCutsBytes) + 1);
  in.read(text.data(), kMaxCutsBytes + 1);
  if (in.bad()) {
    error = "cannot be read";
    return false;
  }
  text.resize(static_cast<size_t>(in.gcount()));
  if (static_cast<std::streamsize>(text.size()) > kMaxCutsBytes) {
    error = "is larger than " + std::to_string(kMaxCutsBytes / (1024 * 1024)) + " MB; a cuts file is a few lines";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (pf::sim::wantsVerify(argc, argv)) return pf::sim::verifyMain(argc, argv);
  if (pf::sim::wantsTransformHashes(argc, argv)) return pf::sim::transformHashesMain(argc, argv);
  if (pf::sim::wantsSoak(argc, argv)) return pf::sim::soakMain(argc, argv);
  Options options;
  std::string error;
  if (!parseArgs(argc, argv, options, error)) {
    std::fprintf(stderr, "plankfall-sim: %s\n", error.c_str());
    usage();
    return 2;
  }
  if (!options.cutsFile.empty()) {
    std::string text;
    if (!readCutsFile(options.cutsFile, text, error)) {
      std::fprintf(stderr, "plankfall-sim: %s: %s\n", options.cutsFile.c_str(), error.c_str());
      return 2;
    }
    if (!pf::sim::parseCuts(text, options.cuts, error)) {
      std::fprintf(stderr, "plankfall-sim: %s: %s\n", options.cutsFile.c_str(), error.c_str());
      return 2;
    }
  }

  eng::FileUtils::getInstance()->setDataRoot(options.data);
  pf::sim::ScratchStore store("sim");
  GameEngine::init();
  ZVInApp::getinstance()->LoadUserDefaults();

  {
    pf::sim::GameDriver driver;
    if (!driver.start(options.level)) {
      std::fprintf(stderr, "plankfall-sim: level %d cannot be read from %s\n", options.level,
                   options.data.c_str());
      return 1;
    }
    const std::vector<pf::sim::Cut> cuts = options.hint ? pf::sim::hintCutsOf(*driver.game()) : options.cuts;
    pf::sim::playCuts(driver, cuts, options.maxFrames);
    std::printf("%s\n", pf::sim::reportJson(*driver.game(), driver.frames()).c_str());
  }
  return 0;
}
