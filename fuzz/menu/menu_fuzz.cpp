// zvh menu decoder under arbitrary bytes. An accepted menu passes the game's check, writes back to
// the same records, and survives its source form.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/MenuFile.h"
#include "formats/MenuWriter.h"

namespace {

// Prints the reason before aborting, since abort does not return to the caller.
void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "menu decoder: %s\n", what);
  std::abort();
}

// Each row is a seed name and its menu source. Between them they cover a menu without items,
// fractional and negative positions, optional v4 and v6 values, the release_all and toggle flags,
// and an item that has nothing but a state line.
const char* const kSeeds[][2] = {
    {"empty_menu", "menu {\n}\n"},
    {"main",
     "menu {\n"
     "  item {\n"
     "    appear anim 0 asset=\"Main_Menu\" folder=\"Main_Menu\" pos=0,120\n"
     "    idle anim 1 asset=\"Main_Menu\" folder=\"Main_Menu\" pos=0,120\n"
     "    pressed anim 2 asset=\"Main_Menu\" folder=\"Main_Menu\" pos=0,120 v6=1,2,3\n"
     "    released anim 3 asset=\"Main_Menu\" folder=\"Main_Menu\" pos=0,120\n"
     "  }\n"
     "  item {\n"
     "    appear none\n"
     "    idle frame 4 asset=\"Hud\" folder=\"Hud\" pos=-120.5,-40 v4=7\n"
     "    pressed frame 5 asset=\"Hud\" folder=\"Hud\"\n"
     "    released none\n"
     "  }\n"
     "}\n"},
    {"toggle",
     "menu release_all {\n"
     "  item toggle {\n"
     "    appear none\n    idle frame 0 asset=\"Pause_Menu\" folder=\"Pause_Menu\" pos=-100,0\n"
     "    pressed frame 1 asset=\"Pause_Menu\" folder=\"Pause_Menu\"\n    released kind 7\n"
     "  }\n"
     "  item {\n"
     "    appear none\n    idle frame 2 asset=\"Pause_Menu\" folder=\"Pause_Menu\" pos=-100,0\n"
     "    pressed frame 3 asset=\"Pause_Menu\" folder=\"Pause_Menu\"\n    released none\n"
     "    state none\n"
     "  }\n"
     "  item {\n    state frame 6 asset=\"Hud\" folder=\"Hud\"\n  }\n"
     "}\n"},
};

}  // namespace

// Takes an accepted menu through two independent round trips, binary and source text. Both results
// are compared with the first decoded menu, so an error in one form cannot hide behind the other.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pf::formats::MenuFile menu;
  std::string error;
  if (!pf::formats::DecodeMenuBytes(data, size, menu, error)) {
    Check(!error.empty(), "refusal without a reason");
    // A decoder that fails halfway must also drop the items it had already read.
    Check(menu.items.empty(), "refusal left records");
    return 0;
  }
  Check(pf::formats::ValidateMenu(menu, error), "accepted menu fails its check");
  std::vector<uint8_t> bytes;
  Check(pf::formats::EncodeZvhMenu(menu, bytes, error), "accepted menu cannot be written");
  pf::formats::MenuFile again;
  Check(pf::formats::DecodeMenuBytes(bytes.data(), bytes.size(), again, error), "written menu refused");
  // Records are compared, not bytes, so the rewritten file may differ from the input as long as it
  // decodes to the same menu.
  Check(again == menu, "written menu differs");
  pf::formats::MenuFile parsed;
  Check(pf::formats::ParseZvhMenuText(pf::formats::FormatZvhMenuText(menu), parsed, error), "source refused");
  Check(parsed == menu, "source form differs");
  return 0;
}

// The seeds are kept as source and turned into binary here, so they follow the writer when the
// format code changes. A seed that fails to parse or validate aborts the run, as it would be a
// mistake in the table above.
extern "C" void PfFuzzWriteSeeds(const char* dir) {
  for (const auto& [name, source] : kSeeds) {
    pf::formats::MenuFile menu;
    std::string error;
    // The || stops at the first failing step, so the printed error belongs to that step.
    if (!pf::formats::ParseZvhMenuText(source, menu, error) || !pf::formats::ValidateMenu(menu, error)) {
      std::fprintf(stderr, "seed %s: %s\n", name, error.c_str());
      std::abort();
    }
    pf::formats::WriteZvhMenuFile(std::string(dir) + "/" + name, menu);
  }
}
