// Clip outline decoder under arbitrary bytes. Whatever it accepts must be drawable as
// it stands: every index within the vertex list, every texture coordinate finite; and the
// encoder, which applies the same checks, writes its records back byte for byte.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/ClipOutline.h"
#include "formats/FileCursor.h"
#include "formats/ZVMemoryStream.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "clip decoder: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pf::formats;
  ClipOutlineData outline;
  std::string reason;
  if (!DecodeClipOutline(data, size, outline, reason)) {
    Check(!reason.empty(), "refusal without a reason");
    Check(outline.vertices.empty() && outline.indices.empty(), "refusal left records");
    return 0;
  }
  // Each vertex costs 4 bytes and each index 2 in the file.
  Check(outline.vertices.size() * 4 + outline.indices.size() * 2 <= size, "more records than bytes");
  for (uint8_t index : outline.indices) Check(index < outline.vertices.size(), "index past the vertices");
  for (const auto& v : outline.vertices) {
    Check(std::isfinite(v.u) && std::isfinite(v.v), "texture coordinate not finite");
    Check(v.r == 255 && v.g == 255 && v.b == 255 && v.a == 255, "vertex not opaque white");
  }
  std::vector<ClipOutlineSource> records;
  ZVMemoryStream stream(StreamCopy(data, size), static_cast<uint32_t>(size));
  Check(DecodeClipOutlineRecords(stream, records, reason), "records refused where the mesh was not");
  std::vector<uint8_t> again;
  Check(EncodeClipOutline(records, again, reason), "the encoder refuses what the decoder accepted");
  Check(again.size() == size && std::equal(again.begin(), again.end(), data), "round trip differs");
  return 0;
}

extern "C" void PfFuzzWriteSeeds(const char* dir) {
  using namespace pf::formats;
  const std::string base(dir);
  auto write = [&](const std::string& name, const std::vector<ClipOutlineSource>& records) {
    std::string error;
    if (!WriteClipOutlineFile(base + "/" + name, records, &error))
      std::fprintf(stderr, "%s\n", error.c_str());
  };

  ClipOutlineSource square{64, 32, {{0, 0}, {64, 0}, {64, 32}, {0, 32}}, {0, 1, 2, 0, 2, 3}};
  write("square", {square});

  ClipOutlineSource fan{200, 120, {}, {}};
  for (int16_t i = 0; i < 12; ++i) {
    const double a = i * 0.5235987755982988;
    fan.vertices.push_back(
        {static_cast<int16_t>(100 + 90 * std::cos(a)), static_cast<int16_t>(60 + 55 * std::sin(a))});
  }
  for (int16_t i = 1; i + 1 < 12; ++i)
    fan.indices.insert(fan.indices.end(), {0, i, static_cast<int16_t>(i + 1)});
  write("fan", {fan});

  // Indices above 255 keep their low byte only.
  ClipOutlineSource wide{16, 16, {{0, 0}, {16, 0}, {16, 16}}, {256, 257, 258}};
  write("two_records", {square, wide});
}
