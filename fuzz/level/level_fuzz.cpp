// Level file decoder under arbitrary bytes. Whatever it accepts must be exactly one
// well-formed block: writing the decoded records again gives back the input.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/LevelFile.h"

namespace {

// A failed check must abort: returning an error value would not make the fuzzer keep the input.
void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "level decoder: %s\n", what);
  std::abort();
}

}  // namespace

// The input itself is the expected output, so the decoder has to refuse whatever the encoder would
// not reproduce, such as spare bytes at the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pf::formats::LevelSource level;
  std::string reason;
  if (!pf::formats::DecodeLevelFile(data, size, level, reason)) {
    Check(!reason.empty(), "refusal without a reason");
    Check(level.clips.empty() && level.elements.empty() && level.hintCuts.empty(), "refusal left records");
    return 0;
  }
  for (const auto& element : level.elements) {
    // With four clips, indexes 0 to 3 pass while -1 and 4 abort. With no clips, a single element
    // is enough to fail.
    Check(element.clipIndex >= 0 && static_cast<size_t>(element.clipIndex) < level.clips.size(),
          "clip index");
  }
  // The encoder applies the decoder's checks, so it must take whatever the decoder accepted.
  std::vector<uint8_t> again;
  Check(pf::formats::EncodeLevel(level, again, reason), "re-encoding failed");
  // The sizes are compared first because std::equal reads again.size() bytes from data and would
  // run past a shorter input.
  Check(again.size() == size && std::equal(again.begin(), again.end(), data), "round trip differs");
  return 0;
}

extern "C" void PfFuzzWriteSeeds(const char* dir) {
  using namespace pf::formats;
  const std::string base(dir);
  // A seed that cannot be written is only reported; the remaining ones are still tried.
  auto write = [&](const std::string& name, const LevelSource& level) {
    std::string error;
    if (!WriteLevelFile(base + "/" + name, level, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  };

  write("empty_tables", LevelSource{});

  LevelSource small;
  small.clips = {{1, 0}, {1, 3}};
  small.elements = {{0, 320, 100, 0, 100, 100, 0, 0, 0}, {1, 300, 260, 15, 150, 35, 1, 0, 1}};
  small.hintCuts = {{0, 100, 400, 540, 380}};
  write("small", small);

  LevelSource varied;
  // Includes a negative value and the largest int16_t, to reach the ends of the field range.
  varied.clips = {{2, 0}, {2, 1}, {3, 7}, {-1, 32767}};
  const int16_t props[] = {0, 1, 2, 3, 4, 6, 8, 9};
  for (int16_t i = 0; i < 16; ++i) {
    // For i = 5 this gives {1, 200, -100, 5, 55, 100, 2, 6, 5}. The first value cycles through the
    // four clips. The casts are required because int16_t arithmetic yields int, which braces do
    // not narrow silently.
    varied.elements.push_back({static_cast<int16_t>(i % 4), static_cast<int16_t>(40 * i),
                               static_cast<int16_t>(-20 * i), static_cast<int16_t>(-45 + 10 * i),
                               static_cast<int16_t>(50 + i), 100, static_cast<int16_t>(i % 3), props[i % 8],
                               static_cast<int16_t>(i % 6)});
  }
  for (int16_t i = 0; i < 3; ++i) varied.hintCuts.push_back({i, 0, static_cast<int16_t>(100 * i), 640, -300});
  write("varied", varied);
}
