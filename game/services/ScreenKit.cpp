/*
 * Gives the screens their art, menus and labels, with failures reported as null or an empty box so
 * that a screen can go on without the piece. Labels are built in layers: makeText looks up the
 * role's style, makeLabel fetches the font from the game engine and creates the label, and
 * makeText then applies the colour and scale. Because the fonts belong to the game engine, they
 * must be loaded before a screen asks for a label.
 */
#include "services/ScreenKit.h"

#include <iterator>
#include <set>
#include <string>

#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/scene/Node.h"
#include "engine/textures/TextureCache.h"
#include "framework/ZVLabelFont.h"
#include "framework/zvhFrame.h"
#include "framework/zvhMenuGroup.h"
#include "framework/zvhResourceManager.h"
#include "services/GameEngine.h"

namespace kit {

std::unique_ptr<zvhAsset> loadAsset(const char* path) {
  return loadAssetOrLog("screens", kGroup, path);
}

zvhMenuGroup* loadMenu(const char* path) {
  return loadMenuOrLog("screens", kGroup, path);
}

// Clears the caller's pointer as well, so a second call does nothing and the reference is given
// back once.
void releaseMenu(zvhMenuGroup*& group) {
  if (group == nullptr) return;
  group->release();
  group = nullptr;
}

ZVLabelFont* showMissingMenus(eng::Node* parent,
                              std::initializer_list<std::pair<const zvhMenuGroup*, const char*>> menus,
                              const eng::Vec2& at, int z) {
  // Collects the null groups into one list, each path prefixed with the group name and separated
  // by commas, so that a single notice covers them all.
  std::string missing;
  for (const auto& [group, path] : menus) {
    if (group == nullptr) missing += std::string(missing.empty() ? "" : ", ") + kGroup + path;
  }
  if (missing.empty() || parent == nullptr) return nullptr;
  // The player sees why buttons are gone; the back key still leads out.
  const std::string text = "Missing or damaged game files: " + missing + ". Reinstall the game.";
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  ZVLabelFont* notice = makeText(TextRole::Notice, text.c_str(), 0.9f * win.width);
  if (notice == nullptr) return nullptr;
  notice->setPosition(at);
  parent->addChild(notice, z, kMissingNoticeTag);
  return notice;
}

void dropUnusedTextures() {
  eng::TextureCache::getInstance()->removeUnusedTextures();
}

eng::Rect frameBox(zvhAsset* asset, int index) {
  if (asset == nullptr) return eng::Rect();
  zvhFrame* frame = asset->getZVHFrame(index);
  if (frame == nullptr || frame->getNode() == nullptr) return eng::Rect();
  // The node is brought up to date from the frame first; its box is read only after that.
  frame->UpdateNode(false);
  return frame->getNode()->getBoundingBox();
}

ZVFont* font(Font which) {
  return GameEngine::getinstance()->getFont(static_cast<int>(which));
}

ZVLabelFont* makeLabel(Font which, const char* text, float width) {
  const int number = static_cast<int>(which);
  ZVFont* face = font(which);
  if (face == nullptr) {
    // Remembers the font numbers already reported for the whole run, so a screen that builds many
    // labels without its font logs one line and not one per label.
    static std::set<int> told;
    if (told.insert(number).second)
      eng::logError("screens: font %d is not loaded; its texts are left out", number);
    return nullptr;
  }
  return ZVLabelFont::create(face, text, width, ZVLabelFont::kAlignCenter);
}

namespace {
constexpr eng::Color3B kTextWhite{255, 255, 255};
// Fonts and scales are the ones most screens already gave the role.
constexpr TextStyle kStyles[] = {
    {Font::Level, kTextWhite, 1.0f},   // Title
    {Font::Level, kTextWhite, 0.85f},  // Heading
    {Font::Popup, kTextWhite, 1.0f},   // Body
    {Font::Popup, kTextWhite, 1.0f},   // Button
    {Font::Popup, kTextWhite, 1.0f},   // Count
    {Font::Level, kTextWhite, 0.8f},   // Notice
};
}  // namespace

const TextStyle& textStyle(TextRole role) {
  // Styles are found by position, so the rows must stand in the order of TextRole. The check
  // compares the count, not the order, and relies on Notice staying the last role.
  static_assert(std::size(kStyles) == static_cast<std::size_t>(TextRole::Notice) + 1);
  return kStyles[static_cast<std::size_t>(role)];
}

ZVLabelFont* makeText(TextRole role, const char* text, float width) {
  return makeText(role, textStyle(role).font, text, width);
}

// The style's own font is ignored here; the colour and scale still come from the role.
ZVLabelFont* makeText(TextRole role, Font font, const char* text, float width) {
  ZVLabelFont* label = makeLabel(font, text, width);
  if (label == nullptr) return nullptr;
  const TextStyle& style = textStyle(role);
  // Setting a scale or colour touches every glyph (a scale lays the text out again): a label
  // already in the role's look is left as made.
  if (!(label->getColor() == style.colour)) label->setColor(style.colour);
  if (label->getScale() != style.scale) label->setScale(style.scale);
  return label;
}

}  // namespace kit
