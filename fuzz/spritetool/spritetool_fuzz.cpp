// Sprite-tool description decoder under arbitrary bytes. An accepted file writes back to the same
// records and survives its source form.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/SpriteToolFile.h"
#include "formats/SpriteToolWriter.h"

namespace {

// Meant for broken promises of the decoder or writers; input that is properly refused never gets
// here with a false value.
void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "sprite-tool decoder: %s\n", what);
  std::abort();
}

// Rows of seed name and source text. They cover an atlas on its own, frames that place its
// modules, a "separate" line in place of the atlas, a group with two anims, place lines with and
// without a fifth value, and an aframe without any place line.
const char* const kSeeds[][2] = {
    {"atlas_only", "atlas {\n  module 0 0 0 32 32\n}\n"},
    {"atlas",
     "atlas {\n  module 0 0 0 64 32\n  module 1 64 0 10 20\n  module 2 0 32 16 16\n}\n"
     "frame 0 0 0 128 64 {\n  place 0 0 0 0\n  place 1 70 4 5\n}\n"
     "frame 1 0 0 32 32 {\n  place 2 8 8 2 9\n}\n"
     "group 12 1 {\n"
     "  anim {\n"
     "    aframe 0 3 0 0 64 32 {\n      place 0 0 0 0\n    }\n"
     "    aframe 4 5 0 0 64 32 {\n      place 1 0 0 6\n      place 2 20 0 1\n    }\n"
     "  }\n"
     "  anim {\n    aframe 0 0 0 0 16 16 {\n      place 2 0 0 0\n    }\n  }\n"
     "}\n"
     "group 24 2 {\n  anim {\n    aframe 0 1 0 0 8 8\n  }\n}\n"},
    {"separate",
     "separate 3\n"
     "frame 0 0 0 100 100 {\n  place 2 0 0 7\n  place 0 50 50 3\n}\n"
     "group 10 0 {\n  anim {\n    aframe 0 9 0 0 100 100 {\n      place 1 0 0 4\n    }\n  }\n}\n"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pf::formats::SpriteToolFile file;
  std::string error;
  if (!pf::formats::DecodeSpriteToolBytes(data, size, file, error)) {
    Check(!error.empty(), "refusal without a reason");
    // Compares with a default-built file, so leftovers in any field that the comparison covers are
    // caught, not just a list that was not emptied.
    Check(file == pf::formats::SpriteToolFile{}, "refusal left records");
    return 0;
  }
  std::vector<uint8_t> bytes;
  Check(pf::formats::EncodeSpriteTool(file, bytes, error), "accepted file cannot be written");
  pf::formats::SpriteToolFile again;
  Check(pf::formats::DecodeSpriteToolBytes(bytes.data(), bytes.size(), again, error), "written file refused");
  // Equality of records is enough here; the new bytes are not compared with the input.
  Check(again == file, "written file differs");
  pf::formats::SpriteToolFile parsed;
  // The text is made from the decoded file, not from the rewritten one, so this check tests the
  // formatter and parser separately from the binary writer.
  Check(pf::formats::ParseSpriteToolText(pf::formats::FormatSpriteToolText(file), parsed, error),
        "source refused");
  Check(parsed == file, "source form differs");
  return 0;
}

// Each source is parsed, encoded and decoded again before it is saved, so a seed that the decoder
// refuses aborts here and cannot quietly weaken the corpus.
extern "C" void PfFuzzWriteSeeds(const char* dir) {
  for (const auto& [name, source] : kSeeds) {
    pf::formats::SpriteToolFile file;
    std::string error;
    std::vector<uint8_t> bytes;
    // The order matters: encoding needs the parsed file, decoding needs the encoded bytes, and ||
    // skips the later steps once one fails.
    if (!pf::formats::ParseSpriteToolText(source, file, error) ||
        !pf::formats::EncodeSpriteTool(file, bytes, error) ||
        !pf::formats::DecodeSpriteToolBytes(bytes.data(), bytes.size(), file, error)) {
      std::fprintf(stderr, "seed %s: %s\n", name, error.c_str());
      std::abort();
    }
    // By now file holds the decoded records, no longer the ones straight from the parser.
    pf::formats::WriteSpriteToolFile(std::string(dir) + "/" + name, file);
  }
}
