// contact-sheet: one PNG with every level's opening board (see ContactSheet.h).

#include "apps/contact-sheet/ContactSheet.h"

int main(int argc, char** argv) {
  return sheet::contactSheetMain(argc, argv);
}
