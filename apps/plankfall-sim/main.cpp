// plankfall-sim: plays one level headless with a list of cuts and prints the result as
// one JSON object. The level designers' tool and the base of the level verifier.
//
//   plankfall-sim [--data DIR] --level N [--hint | --cuts FILE | --cut X1,Y1,X2,Y2 ...]
//                 [--max-frames F]
//   plankfall-sim [--data DIR] --verify [--levels A-B] [--jobs N]   the level verifier (Verifier.h)
//   plankfall-sim [--data DIR] --rate [--levels A-B] [--source DIR] [--csv FILE] [--cheap] [--jobs N]
//                                                        the difficulty meter (Meter.h)
//   plankfall-sim --gates TABLE [--exceptions FILE] [--source DIR] [--print-exceptions]
//                                                        the meter's gates on its table
//   plankfall-sim --data DIR --transform-hashes | --check-transform-hashes TABLE
//                                                        the determinism table (Determinism.h)
//   plankfall-sim --data DIR --soak [--levels A-B]       the soak run (Soak.h)
//   plankfall-sim --help | --version
//
// Cuts are in the coordinates of the level file's hint cuts; each is made once the board
// has come to rest, or 6 s after the last if it keeps moving. Then the level runs until its outcome is
// decided, the board rests with nothing left to cut, or F frames (default 7200) have passed. Without --data
// the installed data folder (<exe>/../share/plankfall) is read. Exit status: 0 with a report, 1 when the
// level cannot be read, 2 for a bad command line or cuts file (a folder, more than 4 MB, or a line that is
// not four finite numbers).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlankfallVersion.h"
#include "formats/DataLayout.h"
#include "services/GameEngine.h"
#include "apps/plankfall-sim/Determinism.h"
#include "apps/plankfall-sim/GameDriver.h"
#include "apps/plankfall-sim/Meter.h"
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

constexpr const char* kUsage =
    "usage: plankfall-sim [--data DIR] --level N [--hint | --cuts FILE | --cut X1,Y1,X2,Y2 ...]\n"
    "                     [--max-frames F]\n"
    "       plankfall-sim [--data DIR] --verify [--levels A-B] [--jobs N]\n"
    "       plankfall-sim [--data DIR] --rate [--levels A-B] [--source DIR] [--csv FILE] [--cheap] [--jobs N]\n"
    "       plankfall-sim --help | --version\n";

constexpr const char* kHelp =
    "Plays a level of Plankfall headless and prints the outcome as one JSON object.\n"
    "\n"
    "  --data DIR        the packaged data folder (default: the installed one,\n"
    "                    <exe>/../share/plankfall)\n"
    "  --level N         the level to play (1-90)\n"
    "  --hint            make the level's own hint cuts\n"
    "  --cuts FILE       make the cuts in FILE (one X1 Y1 X2 Y2 per line)\n"
    "  --cut X1,Y1,X2,Y2 make this cut (repeatable)\n"
    "                    (each cut once the board rests, or 6 s after the last)\n"
    "  --max-frames F    stop after F frames (default 7200)\n"
    "  --verify          check every level (or --levels A-B) is won by its hint cuts and\n"
    "                    not by chance; exit status 1 when one fails\n"
    "  --rate            the difficulty meter: one table (and --csv FILE); --source DIR\n"
    "                    reads the level sources for their wrong ideas and hashes\n"
    "  --help, --version this text; the version\n"
    "\n"
    "Exit status: 0 with a report, 1 when the level cannot be read, 2 for a bad command line.\n";

void usage() {
  std::fputs(kUsage, stderr);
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
      if (!parseInt(v, o.level) || o.level < 1 || o.level > pf::formats::kLevelCount) {
        error = "--level needs a level number from 1 to " + std::to_string(pf::formats::kLevelCount);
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
  if (o.level == 0) {
    error = "--level is required";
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
  // Regular files only, read without waiting: a FIFO would block the open, a device never ends.
  std::string why;
  if (eng::readBoundedFile(path, static_cast<size_t>(kMaxCutsBytes), text, why)) return true;
  if (why == "is a folder") {
    error = "is a folder, not a cuts file";
  } else if (why.rfind("is larger than", 0) == 0) {
    error =
        "is larger than " + std::to_string(kMaxCutsBytes / (1024 * 1024)) + " MB; a cuts file is a few lines";
  } else if (why == "is not a regular file") {
    error = "is not a regular file, not a cuts file";
  } else {
    error = "cannot be read";
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("%s\n%s", kUsage, kHelp);
      return 0;
    }
    if (arg == "--version") {
      std::printf("plankfall-sim %s\n", PF_VERSION);
      return 0;
    }
  }
  // Without --data: the installed data folder next to the executable.
  eng::FileUtils::getInstance()->setAppFolderName(PF_APP_FOLDER);
  if (pf::sim::wantsGates(argc, argv)) return pf::sim::gatesMain(argc, argv);
  if (pf::sim::wantsRate(argc, argv)) return pf::sim::rateMain(argc, argv);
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

  if (!options.data.empty()) eng::FileUtils::getInstance()->setDataRoot(options.data);
  const std::string dataRoot = eng::FileUtils::getInstance()->getDataRoot();
  if (!std::filesystem::is_directory(dataRoot)) {
    std::fprintf(stderr, "plankfall-sim: no data folder at %s (pass --data DIR)\n", dataRoot.c_str());
    return 1;
  }
  pf::sim::ScratchStore store("sim");
  GameEngine::init();
  ZVInApp::getinstance()->LoadUserDefaults();

  {
    pf::sim::GameDriver driver;
    // The game's fonts, as the game loads them: the level's texts are then built, not
    // reported missing on every frame.
    GameEngine::getinstance()->LoadFont();
    if (!driver.start(options.level)) {
      std::fprintf(stderr, "plankfall-sim: level %d cannot be read from %s\n", options.level,
                   dataRoot.c_str());
      return 1;
    }
    const std::vector<pf::sim::Cut> cuts = options.hint ? pf::sim::hintCutsOf(*driver.game()) : options.cuts;
    pf::sim::playCuts(driver, cuts, options.maxFrames);
    std::printf("%s\n", pf::sim::reportJson(*driver.game(), driver.frames()).c_str());
  }
  return 0;
}
