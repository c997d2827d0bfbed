/*
 * Points the engine's file lookup at a temporary folder for the lifetime of one object and puts
 * the previous root back afterwards. The director, the resource manager and the texture cache are
 * shared by the whole process, so they are cleared on the way out to keep one test's data from
 * reaching the next. The writing methods turn text, pixels or glyphs into files below the root. A
 * failed write throws, which ends a test during set-up instead of letting it run on missing data.
 */
#pragma once

// A throw-away data root for the framework tests, filled through the format writers: assets and
// texts of a group, clip images with their meshes, bitmap fonts.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "formats/FontFile.h"
#include "formats/MeshFile.h"
#include "formats/AssetFile.h"
#include "framework/zvhResourceManager.h"
#include "formats/BigEndianWriter.h"
#include "formats/FontWriter.h"
#include "formats/MeshWriter.h"
#include "formats/ZvhAssetWriter.h"
#include "formats/ZvhTextWriter.h"
#include "tests/support/TempDir.h"

namespace pf::test::zvh {

// Create it before the code under test loads anything. Objects that overlap must be destroyed in
// reverse order, since each one restores the root it found.
class DataRoot {
 public:
  DataRoot() : dir_("pf_framework"), root_(dir_.path()) {
    // The font the engine draws "Arial" with, as the packaged data has it.
    const std::filesystem::path arial = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
    // Without the font on the machine the root simply has no Fonts folder and construction still
    // succeeds.
    if (std::filesystem::exists(arial)) {
      std::filesystem::create_directories(root_ / "Fonts");
      std::filesystem::copy_file(arial, root_ / "Fonts" / "LiberationSans-Regular.ttf");
    }
    // The old root has to be read before it is replaced, or the destructor would restore the
    // temporary one.
    previous_ = eng::FileUtils::getInstance()->getDataRoot();
    eng::FileUtils::getInstance()->setDataRoot(root_.string());
    eng::Director::getInstance()->reset();
  }
  ~DataRoot() {
    // This body runs before dir_ is destroyed, so the folder object still exists while the shared
    // engine state is cleared.
    eng::Director::getInstance()->reset();
    zvhResourceManager::Destroyinstance();
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::FileUtils::getInstance()->setDataRoot(previous_);
  }
  // A copy would clear the shared state and restore the root a second time.
  DataRoot(const DataRoot&) = delete;
  DataRoot& operator=(const DataRoot&) = delete;

  // The argument must not start with a slash: joining an absolute path replaces root_ altogether.
  // Callers that pass a group therefore need a non-empty relative name in front of paths such as
  // "/Texts/...".
  std::string path(const std::string& relative) const { return (root_ / relative).string(); }

  // Compiles asset source text into group + path.
  void Asset(const std::string& group, const std::string& path, const std::string& source) const {
    pf::formats::AssetFile asset;
    std::string error;
    if (!pf::formats::ParseZvhAssetText(source, asset, error)) throw std::runtime_error(error);
    // Group and path are joined as they are, so the path has to bring its own leading slash.
    Bytes(group + path, Encode(asset));
  }
  // Needs no data root, so a test can take the bytes, alter them and hand them to Bytes.
  static std::vector<uint8_t> Encode(const pf::formats::AssetFile& asset) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!pf::formats::EncodeZvhAssetUnchecked(asset, bytes, error)) throw std::runtime_error(error);
    return bytes;
  }
  void Bytes(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    std::string error;
    if (!pf::formats::WriteFileAtomically(path(relative), bytes, &error)) throw std::runtime_error(error);
  }
  // "/Texts/TextFolder<folder>/ZVText<number>_EN" of the group.
  void Text(const std::string& group, int folder, int number, const std::vector<std::string>& strings) const {
    std::string error;
    const std::string file =
        group + pf::formats::TextPath({static_cast<int16_t>(folder), static_cast<int16_t>(number)});
    // Folder and number were narrowed to 16 bits for the path, so values outside -32768 to 32767
    // would name another file.
    if (!pf::formats::WriteZvhTextFile(path(file), strings, &error)) throw std::runtime_error(error);
  }
  // A solid clip image with a full-rectangle mesh.
  void Clip(const std::string& group, int folder, int clip, int width, int height, uint32_t rgba = 0xff8040ff,
            bool smooth = true) const {
    // The mesh stores its size in 16 bits while the image takes the full int, so keep width and
    // height at 32767 or less for the two to agree.
    const pf::formats::ClipRef ref{static_cast<int16_t>(folder), static_cast<int16_t>(clip)};
    Png(pf::formats::ClipImagePath(group, ref), width, height, rgba);
    pf::formats::MeshFile mesh;
    mesh.blocks.push_back(
        pf::formats::RectangleMesh(static_cast<int16_t>(width), static_cast<int16_t>(height), smooth));
    std::string error;
    if (!pf::formats::WriteMeshFile(path(pf::formats::ClipMeshPath(group, ref)), mesh, &error)) {
      throw std::runtime_error(error);
    }
  }
  void Png(const std::string& relative, int width, int height, uint32_t rgba) const {
    // Four bytes a pixel in the order red, green, blue, alpha, taken from the highest byte of rgba
    // down: 0xff8040ff gives FF 80 40 FF, an opaque orange. The sizes are widened before
    // multiplying so that the product does not overflow an int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = static_cast<uint8_t>(rgba >> 24);
      pixels[i + 1] = static_cast<uint8_t>(rgba >> 16);
      pixels[i + 2] = static_cast<uint8_t>(rgba >> 8);
      pixels[i + 3] = static_cast<uint8_t>(rgba);
    }
    // A fresh root has no subfolders, so the image's folder is made first.
    std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
    if (!eng::Image::savePng(path(relative), width, height, pixels.data())) throw std::runtime_error("png");
  }
  // A font folder: a white image and the given glyphs.
  void Font(const std::string& folder, const pf::formats::FontGlyphFile& glyphs, int width = 256,
            int height = 64) const {
    // Image and glyph file share the name ZVFont and differ by the extension. Glyph rectangles are
    // not compared with the image size here, so pass a larger size when they need it.
    Png(folder + "/ZVFont.png", width, height, 0xffffffff);
    std::string error;
    if (!pf::formats::WriteFontFile(path(folder + "/ZVFont"), glyphs, &error))
      throw std::runtime_error(error);
  }

 private:
  // Must stay ahead of root_: members are initialised in declaration order, and root_ takes its
  // path from dir_.
  TempDir dir_;
  std::filesystem::path root_;
  std::string previous_;
};

}  // namespace pf::test::zvh
