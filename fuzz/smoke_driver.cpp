// Runs a fuzz target's entry point without libFuzzer: writes the seed corpus
// into DIR, then feeds every seed, every prefix truncation of it and a fixed
// set of single-bit flips; then every kept seed of the target as it is. Used as a quick
// robustness test in every build.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" void PfFuzzWriteSeeds(const char* dir);

namespace {

void Feed(const std::vector<uint8_t>& bytes) {
  // A copy sized exactly, so that out-of-bounds reads are caught by ASan.
  std::vector<uint8_t> copy(bytes);
  LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR [--write-seeds-only]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  PfFuzzWriteSeeds(dir.c_str());
  if (argc > 2 && std::strcmp(argv[2], "--write-seeds-only") == 0) return 0;

  size_t runs = 0;
  Feed({});
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Feed(seed);
    ++runs;
    const size_t step = seed.size() / 2048 + 1;
    for (size_t n = 0; n < seed.size(); n += step) {
      Feed(std::vector<uint8_t>(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(n)));
      ++runs;
    }
    uint32_t state = 2463534242u;
    for (int i = 0; i < 512 && !seed.empty(); ++i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      std::vector<uint8_t> flipped(seed);
      flipped[state % flipped.size()] ^= static_cast<uint8_t>(1u << ((state >> 8) % 8));
      Feed(flipped);
      ++runs;
    }
  }
  // The kept corpus of the long fuzz runs (fuzz/NAME/seeds, regression inputs among them): each
  // file once as it is.
#ifdef PF_FUZZ_KEPT_SEEDS
  if (std::filesystem::is_directory(PF_FUZZ_KEPT_SEEDS)) {
    for (const auto& entry : std::filesystem::directory_iterator(PF_FUZZ_KEPT_SEEDS)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      Feed(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
      ++runs;
    }
  }
#endif
  std::printf("%zu inputs ran cleanly\n", runs);
  return runs > 0 ? 0 : 1;
}
