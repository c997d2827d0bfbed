#pragma once

// The sample menu screen: background and panel from frame 0 of the demo asset, the animated menu
// of the demo menu file, and a line under the buttons saying what was chosen. Every call-back is
// also printed ("menu-demo: chose ..."), with the frame the finger was lifted on.
//
// With a shot folder it writes screenshots of what the player sees: while a finger is held on a
// button ("NN-pressed.png"), partway through the released animation ("NN-released.png") and just
// after the screen was told ("NN-told.png").

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class ZVMenu;
class zvhAsset;
class zvhMenuGroup;
namespace eng {
class LabelTTF;
}

namespace pf::menudemo {

class ShotTaker;

class MenuDemoLayer : public eng::Layer {
 public:
  static eng::Scene* scene(const std::string& shotFolder);

  ~MenuDemoLayer() override;
  void MenuCallback(eng::Ref* sender);
  void update(float dt) override;

 private:
  MenuDemoLayer() = default;
  bool initDemo(const std::string& shotFolder, ShotTaker* shots);
  void shoot(const char* what);

  std::unique_ptr<zvhAsset> m_asset;
  zvhMenuGroup* m_group = nullptr;
  ZVMenu* m_menu = nullptr;
  eng::LabelTTF* m_status = nullptr;
  ShotTaker* m_shots = nullptr;  // a child of the scene
  std::string m_shotFolder;
  int m_shotCount = 0;
  int m_told = 0;
  size_t m_fingers = 0;
  unsigned m_downFrame = 0;
  unsigned m_upFrame = 0;
  unsigned m_toldFrame = 0;
  bool m_waitRelease = false;
  bool m_waitTold = false;
};

}  // namespace pf::menudemo
