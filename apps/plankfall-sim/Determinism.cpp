/*
 * Plays levels with their own hint cuts and reduces the final state of the bodies to one 64-bit
 * hash per level. transformHashesMain() either prints these hashes as a table or reads such a
 * table back and compares it with new runs. Both ways go through hintRunHash(), so they play a
 * level identically. The data root must be set before a level is started.
 */
#include "apps/plankfall-sim/Determinism.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "apps/plankfall-sim/GameDriver.h"
#include "apps/plankfall-sim/Verifier.h"
#include "engine/platform/FileUtils.h"
#include "gameplay/HelloWorld.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"
#include "formats/DataLayout.h"

namespace pf::sim {

namespace {

constexpr int kMaxFrames = 7200;  // the simulator's default

// Each byte is mixed in with xor and then a multiplication that wraps at 64 bits, so the order of
// the values matters too.
struct Fnv1a {
  uint64_t value = 14695981039346656037ull;
  void add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      value ^= bytes[i];
      value *= 1099511628211ull;
    }
  }
  // Hashes the bit pattern, with no rounding: the smallest change counts, and 0.0 and -0.0 give
  // different hashes.
  void add(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    add(&bits, sizeof bits);
  }
  void add(int32_t i) { add(&i, sizeof i); }
};

const char* kUsage =
    "usage: plankfall-sim --data DIR --transform-hashes [--levels A-B]\n"
    "       plankfall-sim --data DIR --check-transform-hashes TABLE\n";

}  // namespace

uint64_t bodyTransformHash(const HelloWorld& game) {
  Fnv1a hash;
  b2World* world = game.getWorld();
  // A missing world counts as -1, which keeps it apart from an empty world with 0 bodies.
  hash.add(static_cast<int32_t>(world != nullptr ? world->GetBodyCount() : -1));
  if (world == nullptr) return hash.value;
  for (const b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    hash.add(static_cast<int32_t>(body->GetType()));
    hash.add(body->GetPosition().x);
    hash.add(body->GetPosition().y);
    hash.add(body->GetAngle());
  }
  return hash.value;
}

bool hintRunHash(int level, uint64_t& hash) {
  // Each level from the same start as a simulator process: a fresh store, fresh game state.
  ScratchStore store("hashes");
  GameEngine::init();
  ZVInApp::getinstance()->LoadUserDefaults();
  GameDriver driver;
  if (!driver.start(level)) return false;
  playCuts(driver, hintCutsOf(*driver.game()), kMaxFrames);
  hash = bodyTransformHash(*driver.game());
  return true;
}

bool parseHashTable(const std::string& text, std::map<int, uint64_t>& table, std::string& error) {
  std::istringstream in(text);
  std::string line;
  // Counts comments and blank lines too, so the number in an error is the line in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    int level = 0;
    char digits[17] = {};
    char rest = 0;
    // Exactly two fields must match. The final %c catches anything left over: a 17th hex digit or
    // a trailing word makes the result 3 and the line is refused. A short hash such as "12 abc"
    // gives 2 but fails the length test, and capital hex digits do not match at all.
    if (std::sscanf(line.c_str(), " %d %16[0-9a-f] %c", &level, digits, &rest) != 2 || level < 1 ||
        std::strlen(digits) != 16 || table.count(level) != 0) {
      error = "line " + std::to_string(number) + ": expected \"LEVEL HASH\" (16 hex digits), each level once";
      return false;
    }
    table[level] = std::strtoull(digits, nullptr, 16);
  }
  return true;
}

bool wantsTransformHashes(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--transform-hashes") == 0 ||
        std::strcmp(argv[i], "--check-transform-hashes") == 0)
      return true;
  }
  return false;
}

// Returns 0 on success, 1 when a level differs or cannot be read or none are found to print, and 2
// for wrong arguments or an unusable table.
int transformHashesMain(int argc, char** argv) {
  std::string dataDir, tablePath;
  std::vector<int> levels;
  bool print = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--transform-hashes") {
      print = true;
    } else if ((arg == "--data" || arg == "--levels" || arg == "--check-transform-hashes") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--data") dataDir = value;
      if (arg == "--check-transform-hashes") tablePath = value;
      if (arg == "--levels" && !parseLevelRange(value, levels)) {
        std::fprintf(stderr, "plankfall-sim: --levels needs A-B or N, got %s\n", value.c_str());
        return 2;
      }
    } else {
      // A flag that needs a value but comes last also lands here.
      std::fprintf(stderr, "plankfall-sim: unexpected %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  // Exactly one mode is allowed: with both flags the two sides are true, with neither they are
  // false, and either way they are equal.
  if (dataDir.empty() || print == !tablePath.empty()) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  eng::FileUtils::getInstance()->setDataRoot(dataDir);
  // The fonts, as the logo screen loads them: the levels that introduce a box show a caption.
  // Drawing only; no body moves differently without them.
  GameEngine::getinstance()->LoadFont();

  if (print) {
    if (levels.empty()) levels = shippedLevels(dataDir);
    if (levels.empty()) {
      std::fprintf(stderr, "plankfall-sim: no levels under %s/%s\n", dataDir.c_str(),
                   pf::formats::kLevelRoot);
      return 1;
    }
    // The heading lines start with '#', so parseHashTable() skips them when the saved output is
    // read back.
    std::printf(
        "# Body transforms after each level's hint cuts (plankfall-sim --hint), hashed.\n"
        "# Regenerate after a deliberate change: scripts/update-transform-hashes\n");
    for (int level : levels) {
      uint64_t hash = 0;
      if (!hintRunHash(level, hash)) {
        std::fprintf(stderr, "plankfall-sim: level %d cannot be read from %s\n", level, dataDir.c_str());
        return 1;
      }
      // Padded with zeros because the parser insists on 16 digits: 0xab is printed as
      // 00000000000000ab.
      std::printf("%d %016" PRIx64 "\n", level, hash);
    }
    return 0;
  }

  std::ifstream in(tablePath);
  if (!in) {
    std::fprintf(stderr, "plankfall-sim: cannot read %s\n", tablePath.c_str());
    return 2;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<int, uint64_t> table;
  std::string error;
  // A table without any level is an error, otherwise a file of comments alone would pass.
  if (!parseHashTable(text, table, error) || table.empty()) {
    std::fprintf(stderr, "plankfall-sim: %s: %s\n", tablePath.c_str(),
                 table.empty() && error.empty() ? "no levels" : error.c_str());
    return 2;
  }
  int same = 0, different = 0;
  for (const auto& [level, expected] : table) {
    uint64_t hash = 0;
    // An unreadable level counts as a difference, and the loop goes on so that one run reports
    // them all.
    if (!hintRunHash(level, hash)) {
      std::printf("level %d: cannot be read, but the table lists it\n", level);
      ++different;
      continue;
    }
    if (hash != expected) {
      std::printf("level %d: %016" PRIx64 ", the table has %016" PRIx64 "\n", level, hash, expected);
      ++different;
    } else {
      ++same;
    }
  }
  std::string unlisted;
  // These levels are only named; they do not affect the exit code.
  for (int level : shippedLevels(dataDir)) {
    if (table.count(level) == 0) unlisted.append(" ").append(std::to_string(level));
  }
  if (!unlisted.empty()) std::printf("not in the table (not checked):%s\n", unlisted.c_str());
  std::printf("%d levels as in the table, %d different%s\n", same, different,
              different > 0 ? " (a deliberate change? scripts/update-transform-hashes)" : "");
  return different == 0 ? 0 : 1;
}

}  // namespace pf::sim
