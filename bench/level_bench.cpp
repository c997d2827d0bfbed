// Reading a level of 200 elements with 40 clips from the data folder: the level file,
// one clip outline read per element and the element sprites. The clip pictures are in
// the texture cache already (loaded by the first read), so texture decoding is excluded.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/textures/Image.h"
#include "formats/LevelFile.h"
#include "level/LevelReader.h"
#include "formats/ClipOutline.h"

namespace {

constexpr int kClips = 40;
constexpr int kElements = 200;

pf::formats::LevelSource BenchLevel() {
  pf::formats::LevelSource level;
  for (int16_t k = 0; k < kClips; ++k) level.clips.push_back({1, k});
  for (int16_t i = 0; i < kElements; ++i) {
    level.elements.push_back({static_cast<int16_t>(i % kClips), static_cast<int16_t>(16 * (i % 40)),
                              static_cast<int16_t>(24 * (i / 40)), static_cast<int16_t>(i % 90), 100, 80,
                              static_cast<int16_t>(i % 2), static_cast<int16_t>(i % 10),
                              static_cast<int16_t>(i % 4)});
  }
  for (int16_t i = 0; i < 3; ++i)
    level.hintCuts.push_back({i, 0, static_cast<int16_t>(200 + 100 * i), 640, 300});
  return level;
}

// A 24-sided outline with its triangle fan, as a clip outline file of a 64 × 64 picture.
pf::formats::ClipOutlineSource BenchOutline() {
  pf::formats::ClipOutlineSource outline{64, 64, {}, {}};
  for (int i = 0; i < 24; ++i) {
    const double a = i * 6.283185307179586 / 24;
    outline.vertices.push_back(
        {static_cast<int16_t>(32 + 30 * std::cos(a)), static_cast<int16_t>(32 + 30 * std::sin(a))});
  }
  for (int16_t i = 1; i + 1 < 24; ++i)
    outline.indices.insert(outline.indices.end(), {0, i, static_cast<int16_t>(i + 1)});
  return outline;
}

// The bench data root, written once per process and removed at exit.
struct TempFolder {
  std::filesystem::path path;
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::string& BenchDataRoot() {
  static TempFolder folder;
  static const std::string root = [] {
    const auto dir =
        std::filesystem::temp_directory_path() / ("pf_level_bench_" + std::to_string(::getpid()));
    const std::string levels = (dir / "Test_Levels").string();
    std::string error;
    if (!pf::formats::WriteLevelFile(pf::formats::LevelFilePath(levels, 1), BenchLevel(), &error))
      std::fprintf(stderr, "%s\n", error.c_str());
    const std::vector<uint8_t> pixels(64 * 64 * 4, 200);
    for (int k = 0; k < kClips; ++k) {
      pf::formats::WriteClipOutlineFile(pf::formats::ClipOutlinePath(levels, 1, k), {BenchOutline()}, &error);
      eng::Image::savePng(pf::formats::ClipPicturePath(levels, 1, k), 64, 64, pixels.data());
    }
    folder.path = dir;
    return dir.string();
  }();
  return root;
}

void BM_LevelRead(benchmark::State& state) {
  auto* files = eng::FileUtils::getInstance();
  const std::string previousRoot = files->getDataRoot();
  files->setDataRoot(BenchDataRoot());
  if (auto warm = LevelReader::create("Test_Levels", 1)) {  // fills the texture cache
    benchmark::DoNotOptimize(warm->GetAllFakeCutsoftheLevel());
  }
  for (auto _ : state) {
    auto reader = LevelReader::create("Test_Levels", 1);
    if (!reader || reader->GetAllElementsoftheLevel().size() != kElements) {
      state.SkipWithError("level not read");
      break;
    }
    benchmark::DoNotOptimize(reader->GetAllFakeCutsoftheLevel());
    benchmark::DoNotOptimize(reader.get());
    reader.reset();
    eng::PoolManager::getInstance()->drain();
  }
  files->setDataRoot(previousRoot);
}
BENCHMARK(BM_LevelRead)->Unit(benchmark::kMicrosecond);

// The decoding alone, from memory.
void BM_LevelDecode(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  std::string error;
  pf::formats::EncodeLevel(BenchLevel(), bytes, error);
  for (auto _ : state) {
    pf::formats::LevelSource level;
    std::string reason;
    benchmark::DoNotOptimize(pf::formats::DecodeLevelFile(bytes.data(), bytes.size(), level, reason));
  }
}
BENCHMARK(BM_LevelDecode)->Unit(benchmark::kMicrosecond);

}  // namespace
