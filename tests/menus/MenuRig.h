#pragma once

// Data and helpers for the animated-menu tests: a button asset ("/Sprites/Btn/Btn/ZVBtn" of
// "Menu_HD") with static frames and per-button state animations, menu files compiled from source,
// and questions about what an item shows.
//
// The asset: frames 0..7 are 100 x 50 static visuals centred on their position; animation 4b + s
// is state s of button b (appear 15 ticks, or 30 for button 1; idle two key frames of 20 ticks,
// looping; pressed 10 ticks, looping; released 24 ticks), at 30 ticks per second. Every visual is
// a 100 x 50 clip centred on the item.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "framework/ZVMenu.h"
#include "framework/zvhAction.h"
#include "framework/zvhAnim.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhMenuGroup.h"
#include "framework/zvhResourceManager.h"
#include "tests/framework/ZvhTestData.h"
#include "tests/menus/MenuTestSupport.h"
#include "formats/MenuWriter.h"

namespace pf::test::menus {

inline constexpr const char* kGroup = "Menu_HD";
inline constexpr const char* kAssetPath = "/Sprites/Btn/Btn/ZVBtn";
inline constexpr int kAppear = 0, kIdle = 1, kPressed = 2, kReleased = 3;

inline std::string ButtonAssetSource() {
  const std::string clip = "   image folder=1 clip=1\n";
  std::string s;
  for (int f = 0; f < 8; ++f) s += "frame size=100,50 {\n  image folder=1 clip=1 pos=50,25\n}\n";
  auto anim = [&](const char* end, std::initializer_list<int> ticks) {
    s += std::string("anim end=") + end + " fps=30 {\n track {\n";
    for (int t : ticks) s += "  key ticks=" + std::to_string(t) + " {\n" + clip + "  }\n";
    s += " }\n}\n";
  };
  for (int b = 0; b < 3; ++b) {
    anim("first", {b == 1 ? 30 : 15});
    anim("loop", {20, 20});
    anim("loop", {10});
    anim("first", {24});
  }
  return s;
}

// A state line of the menu source showing asset animation `anim` (or frame, with kind "frame").
inline std::string State(const char* name, const char* kind, int index, float x, float y) {
  return std::string("    ") + name + " " + kind + " " + std::to_string(index) +
         " asset=\"Btn\" folder=\"Btn\" pos=" + std::to_string(x) + "," + std::to_string(y) + "\n";
}

// An item whose four states are the animations of button b at (x, y).
inline std::string AnimatedItem(int b, float x, float y) {
  return "  item {\n" + State("appear", "anim", 4 * b, x, y) + State("idle", "anim", 4 * b + 1, x, y) +
         State("pressed", "anim", 4 * b + 2, x, y) + State("released", "anim", 4 * b + 3, x, y) + "  }\n";
}

// An item shown by static frames idle and pressed, nothing for appear and released.
inline std::string StaticItem(int idleFrame, int pressedFrame, float x, float y, bool toggle = false) {
  return std::string("  item") + (toggle ? " toggle" : "") + " {\n    appear none\n" +
         State("idle", "frame", idleFrame, x, y) + State("pressed", "frame", pressedFrame, x, y) +
         "    released none\n  }\n";
}

// Receives the screen's call-back.
class Screen : public eng::Ref {
 public:
  Screen() = default;
  void onMenu(eng::Ref* sender) {
    auto* menu = static_cast<ZVMenu*>(sender);
    calls.push_back(menu->selectedIndex);
    toggles.push_back(menu->toggleIndex);
  }
  std::vector<int> calls;
  std::vector<int> toggles;
};

class MenuRig {
 public:
  MenuRig() {
    data_.Clip(kGroup, 1, 1, 100, 50, 0x3080e0ff);
    data_.Asset(kGroup, kAssetPath, ButtonAssetSource());
    asset_ = zvhResourceManager::getInstance()->LoadZVHAsset(kGroup, kAssetPath);
    if (!asset_) throw std::runtime_error("button asset did not load");
    screen_ = new Screen();
  }
  ~MenuRig() {
    if (group_) group_->release();
    if (menu_) menu_->release();
    asset_.reset();
    screen_->release();
  }
  MenuRig(const MenuRig&) = delete;
  MenuRig& operator=(const MenuRig&) = delete;

  // Compiles the menu source into "Menu_HD" + path.
  void WriteMenu(const std::string& path, const std::string& source) const {
    pf::formats::MenuFile file;
    std::string error;
    if (!pf::formats::ParseZvhMenuText(source, file, error)) throw std::runtime_error(error);
    if (!pf::formats::WriteZvhMenuFile(data_.path(std::string(kGroup) + path), file, &error)) {
      throw std::runtime_error(error);
    }
  }
  zvhMenuGroup* Load(const std::string& items, bool releaseAll = false) {
    WriteMenu("/Menus/Test/ZVTest",
              std::string("menu") + (releaseAll ? " release_all" : "") + " {\n" + items + "}\n");
    if (group_) group_->release();
    group_ = zvhResourceManager::getInstance()->LoadZVHMenu(kGroup, "/Menus/Test/ZVTest");
    return group_;
  }
  // A menu at (0, 0) on the stage's scene, run by the loaded group.
  ZVMenu* Run(eng::Node* parent, int returnToIdle = 1) {
    menu_ = new ZVMenu();
    menu_->init();
    menu_->setPosition(0.f, 0.f);
    menu_->setCallback(screen_, &Screen::onMenu);
    parent->addChild(menu_);
    group_->runMenu(menu_, returnToIdle);
    return menu_;
  }

  zvhAsset* asset() const { return asset_.get(); }
  zvhMenuGroup* group() const { return group_; }
  ZVMenu* menu() const { return menu_; }
  Screen* screen() const { return screen_; }
  const pf::test::zvh::DataRoot& data() const { return data_; }

  // The node of frame f of track 0 of animation a, and of top-level frame f.
  eng::Node* AnimFrame(int anim, int frame = 0) const {
    return asset_->getZVHAnim(anim)->getAction(0)->getAFrame(frame)->getNode();
  }
  eng::Node* Frame(int frame) const { return asset_->getZVHFrame(frame)->getNode(); }

  // Whether `node` is drawn inside `item`: its chain of parents reaches the item, all visible.
  static bool Shows(const eng::Node* item, const eng::Node* node) {
    for (const eng::Node* n = node; n; n = n->getParent()) {
      if (!n->isVisible()) return false;
      if (n == item) return true;
    }
    return false;
  }

 private:
  pf::test::zvh::DataRoot data_;
  std::unique_ptr<zvhAsset> asset_;
  zvhMenuGroup* group_ = nullptr;
  ZVMenu* menu_ = nullptr;
  Screen* screen_ = nullptr;
};

}  // namespace pf::test::menus
