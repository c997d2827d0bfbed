// Text table decoder under arbitrary bytes: accepted tables write back to the same strings, and
// the source form carries every byte through.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/TextFile.h"
#include "formats/ZvhTextWriter.h"

namespace {

// Aborting, rather than returning, is what marks the input as a failure.
void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "text decoder: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pf::formats::TextFile text;
  std::string error;
  if (!pf::formats::DecodeTextBytes(data, size, text, error)) {
    Check(!error.empty(), "refusal without a reason");
    // The count is stored beside the list, so a refusal has to reset both.
    Check(text.strings.empty() && text.count == 0, "refusal left strings");
    return 0;
  }
  Check(static_cast<size_t>(text.count) == text.strings.size(), "count differs from the list");
  std::vector<uint8_t> bytes;
  // The encoder gets the strings alone and must work out the count itself, so the count read from
  // the input cannot leak into the rewritten table.
  Check(pf::formats::EncodeZvhText(text.strings, bytes, error), "accepted strings cannot be written");
  pf::formats::TextFile again;
  Check(pf::formats::DecodeTextBytes(bytes.data(), bytes.size(), again, error), "written table refused");
  Check(again.strings == text.strings, "written table differs");
  std::vector<std::string> parsed;
  // Strings may contain quotes, line breaks or bytes that are not valid text, and the source form
  // must bring them back unchanged.
  Check(pf::formats::ParseZvhTextText(pf::formats::FormatZvhTextText(text.strings), parsed, error),
        "source form refused");
  Check(parsed == text.strings, "source form differs");
  return 0;
}

extern "C" void PfFuzzWriteSeeds(const char* dir) {
  const std::string base = std::string(dir) + "/";
  // Has an empty string between others, a two-byte UTF-8 character, quotes and a line break, which
  // are the cases the source form could mix up.
  pf::formats::WriteZvhTextFile(base + "menu",
                                {"PLAY", "SETTINGS", "Level Mastered", "", "caf\xC3\xA9 \"1\"\n2"});
  // A table with no strings differs from one holding an empty string.
  pf::formats::WriteZvhTextFile(base + "empty", {});
  pf::formats::WriteZvhTextFile(base + "one", {"x"});
}
