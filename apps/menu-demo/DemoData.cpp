/*
 * Writes what the sample menu needs under one root folder: fonts, a picture and a mesh for each
 * clip, then an asset and a menu composed as text, parsed, validated and written. The parts refer
 * to each other by number: the asset text names clips by the enum below, and the menu text names
 * frames and animations by their order in the asset text. A step that reports failure ends the run
 * with its message.
 */
#include "apps/menu-demo/DemoData.h"

#include <filesystem>
#include <functional>
#include <vector>

#include "apps/menu-demo/DemoArt.h"
#include "engine/platform/FileUtils.h"
#include "formats/MeshFile.h"
#include "formats/AssetFile.h"
#include "formats/MenuFile.h"
#include "formats/MenuWriter.h"
#include "formats/MeshWriter.h"
#include "formats/ZvhAssetWriter.h"

namespace pf::menudemo {

namespace {

namespace fs = std::filesystem;

// Clip numbers of the pictures (folder 1).
enum Clip {
  kBackground = 1,
  // A button's pictures are numbered without gaps: PLAY takes 2, 3 and 4, so LEVELS starts at 5.
  // buttonAnims() relies on base + 1 and base + 2.
  kPlay = 2,     // normal, pressed, flash
  kLevels = 5,   // normal, pressed, flash
  kSoundOn = 8,  // normal, pressed
  kSoundOff = 10,
};

// A font already under `root` is kept as it is, so the system's font folder matters only while the
// copy is absent.
bool copyFont(const std::string& root, const char* name, std::string& error) {
  const fs::path from = fs::path("/usr/share/fonts/truetype/liberation") / name;
  const fs::path to = fs::path(root) / "Fonts" / name;
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  if (fs::exists(to)) return true;
  if (!fs::copy_file(from, to, ec)) {
    error = "cannot copy the font " + from.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// Paints the picture, then writes a mesh of one rectangle of the given size. `paint` reports only
// success or failure, so the message for it is made here.
bool writeClip(const std::string& root, int clip, int width, int height,
               const std::function<bool(const std::string&)>& paint, std::string& error) {
  const pf::formats::ClipRef ref{1, static_cast<int16_t>(clip)};
  const fs::path image = fs::path(root) / pf::formats::ClipImagePath(kGroup, ref);
  fs::create_directories(image.parent_path());
  if (!paint(image.string())) {
    error = "cannot write " + image.string();
    return false;
  }
  pf::formats::MeshFile mesh;
  mesh.blocks.push_back(
      pf::formats::RectangleMesh(static_cast<int16_t>(width), static_cast<int16_t>(height), true));
  return pf::formats::WriteMeshFile((fs::path(root) / pf::formats::ClipMeshPath(kGroup, ref)).string(), mesh,
                                    &error);
}

std::string image(int clip) {
  return "image folder=1 clip=" + std::to_string(clip);
}

// One animated button: animations appear, idle, pressed, released of the clips base (normal),
// base + 1 (pressed) and base + 2 (flash). `delay` ticks pass before it appears.
std::string buttonAnims(int base, int delay) {
  const std::string normal = image(base), pressed = image(base + 1), flash = image(base + 2);
  auto frame = [](const std::string& kind, int ticks, const std::string& extra, const std::string& module) {
    return "    " + kind + " ticks=" + std::to_string(ticks) + extra + " {\n      " + module + "\n    }\n";
  };
  std::string s;
  s += "anim end=first fps=30 {\n  track {\n";
  // Zero scale hides the button during the delay. LEVELS passes 4, so its appear animation lasts 4
  // + 7 + 5 + 3 = 19 ticks against PLAY's 15.
  if (delay > 0) s += frame("key", delay, " scale=0,0", normal);
  s += frame("tween", 7, " scale=0.2,0.2", normal) + frame("tween", 5, " scale=1.12,1.12", normal) +
       frame("key", 3, "", normal);
  s += "  }\n}\n";
  // 22 + 22 + 1 = 45 ticks, or 1.5 seconds. The last key has the scale of the first, so the loop
  // repeats without a jump.
  s += "anim end=loop fps=30 {\n  track {\n" + frame("tween", 22, "", normal) +
       frame("tween", 22, " scale=1.04,1.04", normal) + frame("key", 1, "", normal) + "  }\n}\n";
  s += "anim end=loop fps=30 {\n  track {\n" + frame("key", 30, " pos=0,-4 scale=0.95,0.95", pressed) +
       "  }\n}\n";
  // Starts at the offset and scale the pressed animation holds, so the button does not jump on
  // release, and ends on the plain normal picture.
  s += "anim end=first fps=30 {\n  track {\n" + frame("tween", 4, " pos=0,-4 scale=0.95,0.95", flash) +
       frame("tween", 6, " scale=1.18,1.18", flash) + frame("key", 8, "", normal) + "  }\n}\n";
  return s;
}

// The order of the blocks gives their index: frame 0 is the background, frames 1 to 4 the SOUND
// pictures, animations 0 to 3 PLAY and 4 to 7 LEVELS. menuSource() and the scene use these
// numbers, so a block inserted in between shifts them.
std::string assetSource() {
  std::string s = "frame size=640,960 pos=320,480 {\n  " + image(kBackground) + " pos=320,480\n}\n";
  // The braces turn the enumerators into int: the list needs one type, and kSoundOn + 1 is already
  // int.
  for (int clip : {int{kSoundOn}, kSoundOn + 1, int{kSoundOff}, kSoundOff + 1}) {
    s += "frame size=" + std::to_string(kButtonImageWidth) + "," + std::to_string(kButtonImageHeight) +
         " {\n  " + image(clip) + " pos=" + std::to_string(kButtonImageWidth / 2) + "," +
         std::to_string(kButtonImageHeight / 2) + "\n}\n";
  }
  return s + buttonAnims(kPlay, 0) + buttonAnims(kLevels, 4);
}

std::string state(const char* name, const char* kind, int index, int y) {
  return std::string("    ") + name + " " + kind + " " + std::to_string(index) +
         " asset=\"Demo\" folder=\"Demo\" pos=0," + std::to_string(y) + "\n";
}

std::string menuSource() {
  std::string s = "menu {\n";
  const int rows[2] = {110, -20};
  for (int b = 0; b < 2; ++b) {
    // Each item takes four animations in the order buttonAnims() writes them, so LEVELS (b = 1)
    // uses 4 to 7.
    s += "  item {\n" + state("appear", "anim", 4 * b, rows[b]) + state("idle", "anim", 4 * b + 1, rows[b]) +
         state("pressed", "anim", 4 * b + 2, rows[b]) + state("released", "anim", 4 * b + 3, rows[b]) +
         "  }\n";
  }
  // SOUND: frames 1 and 2 (on), 3 and 4 (off).
  s += "  item toggle {\n    appear none\n" + state("idle", "frame", 1, -150) +
       state("pressed", "frame", 2, -150) + "    released none\n  }\n";
  s += "  item {\n    appear none\n" + state("idle", "frame", 3, -150) + state("pressed", "frame", 4, -150) +
       "    released none\n  }\n";
  return s + "}\n";
}

}  // namespace

bool writeDemoData(const std::string& root, std::string& error) {
  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec) {
    error = "cannot create " + root + ": " + ec.message();
    return false;
  }
  if (!copyFont(root, "LiberationSans-Bold.ttf", error) ||
      !copyFont(root, "LiberationSans-Regular.ttf", error)) {
    return false;
  }
  // Must come before the painting: kBoldFont is a path relative to the data root.
  eng::FileUtils::getInstance()->setDataRoot(root);

  const ButtonStyle play{"play", "PLAY", hex(0x9be564), hex(0x3fa32a), hex(0x2b7a1c)};
  const ButtonStyle levels{"levels", "LEVELS", hex(0x7fd0ff), hex(0x2a7fd6), hex(0x1d5ea3)};
  const ButtonStyle soundOn{"sound_on", "SOUND: ON", hex(0xffd070), hex(0xf08a1c), hex(0xb8620c)};
  const ButtonStyle soundOff{"sound_off", "SOUND: OFF", hex(0xd3d8e0), hex(0x8a93a0), hex(0x5f6772)};
  const int w = kButtonImageWidth, h = kButtonImageHeight;
  auto button = [&](const ButtonStyle& style, int face) {
    // The returned function keeps a reference to `style`, so the style must outlive it;
    // writeClip() calls it while the locals above still exist.
    return [&style, face](const std::string& path) { return paintButton(path, style, face, kBoldFont); };
  };
  const bool painted = writeClip(
                           root, kBackground, 640, 960,
                           [](const std::string& p) { return paintBackground(p, kBoldFont); }, error) &&
                       writeClip(root, kPlay, w, h, button(play, kFaceNormal), error) &&
                       writeClip(root, kPlay + 1, w, h, button(play, kFacePressed), error) &&
                       writeClip(root, kPlay + 2, w, h, button(play, kFaceFlash), error) &&
                       writeClip(root, kLevels, w, h, button(levels, kFaceNormal), error) &&
                       writeClip(root, kLevels + 1, w, h, button(levels, kFacePressed), error) &&
                       writeClip(root, kLevels + 2, w, h, button(levels, kFaceFlash), error) &&
                       writeClip(root, kSoundOn, w, h, button(soundOn, kFaceNormal), error) &&
                       writeClip(root, kSoundOn + 1, w, h, button(soundOn, kFacePressed), error) &&
                       writeClip(root, kSoundOff, w, h, button(soundOff, kFaceNormal), error) &&
                       writeClip(root, kSoundOff + 1, w, h, button(soundOff, kFacePressed), error);
  if (!painted) return false;

  pf::formats::AssetFile asset;
  // Group and path are joined as strings first: kAssetPath begins with '/', and the path operator
  // / would drop `root` before an absolute right-hand side. The menu path below needs the same.
  if (!pf::formats::ParseZvhAssetText(assetSource(), asset, error) ||
      !pf::formats::ValidateAsset(asset, error) ||
      !pf::formats::WriteZvhAssetFile((fs::path(root) / (std::string(kGroup) + kAssetPath)).string(), asset,
                                      &error)) {
    return false;
  }
  pf::formats::MenuFile menu;
  return pf::formats::ParseZvhMenuText(menuSource(), menu, error) && pf::formats::ValidateMenu(menu, error) &&
         pf::formats::WriteZvhMenuFile((fs::path(root) / (std::string(kGroup) + kMenuPath)).string(), menu,
                                       &error);
}

}  // namespace pf::menudemo
