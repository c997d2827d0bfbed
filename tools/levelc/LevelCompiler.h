#pragma once

// The level compiler: one readable source file per level (assets/levels/levelNN.txt) to the
// level file "Test_Levels/Level" + n + "/ZVLevel", and the clip catalogue
// (assets/levels/clips.txt) that gives every piece of clip art its folder and clip number.
//
// Catalogue, one statement per line ('#' starts a comment):
//   folder <number> <name> <art folder below the data folder>
//   clip <number> <art name>                the art of the folder above: <dir>/<name>.png and .outline
//
// Level source, one statement per line; all positions are screen points of the 640 x 960 board,
// origin at the lower-left corner, y up:
//   art <folder name>                       the catalogue folder whose names the elements use
//   <kind> <art> at=X,Y [rot=DEG] [scale=S | scale=SX,SY] [type=T] [colour=C] [property=P]
//        at= is where the middle of the picture goes; corner=X,Y instead gives the stored
//        position itself (the picture's lower-left corner, which the rotation turns about).
//        rot= turns clockwise, as the game turns nodes. An art name may be qualified as
//        "<folder name>/<art>" to borrow from another folder.
//   cut from=X1,Y1 to=X2,Y2 [together]     a hint cut; `together` replays it in the same step as
//                                           the cut before it
//   wrong from=X1,Y1 to=X2,Y2               a wrong first idea: a cut a player tries first that
//                                           must not win (plankfall-sim --rate plays it); checked
//                                           like a cut, not written to the level file
//
// Kinds (type, colour, property): target (1,1,0), risky (1,2,0), neutral (1,3,0), solid (1,4,0),
// bolted (1,3,4), wheel (1,0,6), platform (0,0,0), slippery (0,0,1), sticky (0,0,2),
// jumper (0,0,3), trigger (0,5,0), intro (0,0,8), arrow (0,0,9), and element, which takes all
// three codes from type=, colour= and property=.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "formats/ClipOutline.h"
#include "formats/LevelFile.h"

namespace pf::levelc {

// The board the positions are given on.
inline constexpr double kBoardWidth = 640.0;
inline constexpr double kBoardHeight = 960.0;

struct CatalogueClip {
  int folder = 0;
  int clip = 0;
  std::string name;     // art name
  std::string picture;  // below the data folder, e.g. "ClipArt/theme100/target_m.png"
  std::string outline;  // ".../target_m.outline"
  int line = 0;
};

struct CatalogueFolder {
  int number = 0;
  std::string name;
  std::string dir;
};

struct Catalogue {
  std::vector<CatalogueFolder> folders;
  std::vector<CatalogueClip> clips;

  const CatalogueFolder* folderNamed(const std::string& name) const;
  const CatalogueClip* find(int folder, const std::string& name) const;
};

// False with "FILE:LINE: message" in `error`.
bool ParseCatalogue(const std::string& text, const std::string& fileName, Catalogue& catalogue,
                    std::string& error);

struct ArtPoint {
  double x = 0.0;
  double y = 0.0;
};

// A clip picture's size and convex outline (pixels, counter-clockwise, origin lower-left).
struct ArtShape {
  int width = 0;
  int height = 0;
  std::vector<ArtPoint> outline;
};

// Reads the shape of one catalogue clip; false with a message (naming the file) when it cannot.
using ShapeLoader = std::function<bool(const CatalogueClip& clip, ArtShape& shape, std::string& error)>;

// Reads an outline file in the art tool's text form; false with a message naming the file.
bool ReadOutlineFile(const std::string& path, ArtShape& shape, std::string& error);
// Reads "<dataDir>/<clip.outline>".
ShapeLoader OutlineFileLoader(const std::string& dataDir);

struct Diagnostic {
  int line = 0;
  bool warning = false;
  std::string message;
};

struct CompileResult {
  pf::formats::LevelSource level;
  std::vector<Diagnostic> diagnostics;
  // The outline files the level was checked against (for the build's dependency list).
  std::vector<std::string> shapesRead;

  bool ok() const;
  // "FILE:LINE: message" / "FILE:LINE: warning: message", one per line.
  std::string Format(const std::string& fileName) const;
};

CompileResult CompileLevel(const std::string& text, const Catalogue& catalogue, const ShapeLoader& shapes);

// The clip outline file of one piece of art: its size, outline and a triangle fan over the
// (convex) outline. False with a message when the outline is not usable by the game.
bool ClipOutlineFromShape(const ArtShape& shape, pf::formats::ClipOutlineSource& out, std::string& error);

}  // namespace pf::levelc
