/*
 * Builds the menu screen from the demo asset and menu file, shows the player's choice in a label
 * and, when a shot folder is given, times screenshots by frame number. update() notices fingers
 * going down and up and works out when a shot is due; MenuCallback() records when a choice
 * arrived. Both share the finger count and frame marks. A due shot is only requested from
 * ShotTaker, which saves it while drawing.
 */
#include "apps/menu-demo/MenuDemoScene.h"

#include <cstdio>

#include "apps/menu-demo/DemoData.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/LabelTTF.h"
#include "engine/textures/TextureCache.h"
#include "framework/ZVMenu.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhMenuGroup.h"
#include "framework/zvhResourceManager.h"

namespace pf::menudemo {

namespace {

// Frames the shots wait for: the pressed look is on after the finger has rested a little; the
// released animation lasts 18 ticks (36 frames).
constexpr unsigned kPressedShotDelay = 10;
constexpr unsigned kReleasedShotDelay = 12;
// Leaves time for the label text set in the call-back to be drawn before the shot.
constexpr unsigned kToldShotDelay = 2;

const char* const kChoices[] = {"PLAY", "LEVELS", "SOUND"};

}  // namespace

// Drawn last: writes the framebuffer once everything else of the frame is drawn.
class ShotTaker : public eng::Node {
 public:
  static ShotTaker* create() {
    auto* node = new ShotTaker();
    return eng::autoreleased(node, node->init());
  }
  // Holds one path at a time: a second request before the next draw replaces the first.
  void request(const std::string& path) { m_path = path; }
  void draw() override {
    if (m_path.empty()) return;
    const eng::Size frame = eng::Director::getInstance()->getFrameSize();
    if (eng::gl::saveFramebufferToPng(m_path, static_cast<int>(frame.width),
                                      static_cast<int>(frame.height))) {
      std::printf("menu-demo: shot %s at frame %u\n", m_path.c_str(),
                  eng::Director::getInstance()->getTotalFrames());
      std::fflush(stdout);
    }
    // Cleared even when saving failed, so a request is tried once and not on every frame.
    m_path.clear();
  }

 private:
  ShotTaker() = default;
  std::string m_path;
};

eng::Scene* MenuDemoLayer::scene(const std::string& shotFolder) {
  eng::Scene* scene = eng::Scene::create();
  ShotTaker* shots = nullptr;
  if (!shotFolder.empty()) {
    shots = ShotTaker::create();
    if (shots != nullptr) scene->addChild(shots, 1000);
  }
  // The new layer starts with one reference, which release() gives up. After a successful
  // initDemo() the scene keeps it alive; after a failure release() destroys it and the scene is
  // returned without a menu.
  auto* layer = new MenuDemoLayer();
  if (layer->initDemo(shotFolder, shots)) scene->addChild(layer);
  layer->release();
  return scene;
}

bool MenuDemoLayer::initDemo(const std::string& shotFolder, ShotTaker* shots) {
  if (!init()) return false;
  m_shotFolder = shotFolder;
  m_shots = shots;
  zvhResourceManager* manager = zvhResourceManager::getInstance();
  // Assets first: the menu takes its visuals from the cached asset.
  m_asset = manager->LoadZVHAsset(kGroup, kAssetPath);
  if (!m_asset) {
    eng::logError("menu-demo: the demo asset does not load");
    return false;
  }
  addChild(m_asset->getZVHFrame(0)->getNode(), -1);
  m_group = manager->LoadZVHMenu(kGroup, kMenuPath);
  if (!m_group) {
    eng::logError("menu-demo: the demo menu does not load");
    return false;
  }
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  m_menu = new ZVMenu();
  m_menu->init();
  m_menu->setTouchPriority(-129);
  // The menu file's positions are offsets from here. In a 640 x 960 window SOUND is centred at 480
  // - 150 = 330 and reaches down to 260, which leaves room for the status line at 215.
  m_menu->setPosition(win.width / 2.f, win.height / 2.f);
  m_menu->setCallback(this, &MenuDemoLayer::MenuCallback);
  addChild(m_menu, 1);
  m_group->runMenu(m_menu, 1);

  m_status = eng::LabelTTF::create("Tap a button", kBoldFont, 34.f);
  m_status->setPosition(win.width / 2.f, 215.f);
  m_status->setColor({255, 244, 214});
  addChild(m_status, 2);
  scheduleUpdate();
  return true;
}

// Also runs after a failed initDemo(), hence the null checks. The background node comes from the
// asset, so it leaves this layer before the asset is freed. The texture clean-up is last because
// textures still in use would stay.
MenuDemoLayer::~MenuDemoLayer() {
  if (m_group) m_group->release();
  if (m_menu) m_menu->release();
  if (m_asset) {
    if (zvhFrame* background = m_asset->getZVHFrame(0))
      background->getNode()->removeFromParentAndCleanup(true);
    m_asset.reset();
  }
  eng::TextureCache::getInstance()->removeUnusedTextures();
}

void MenuDemoLayer::shoot(const char* what) {
  if (!m_shots) return;
  char name[64];
  std::snprintf(name, sizeof name, "/%02d-%s.png", ++m_shotCount, what);
  m_shots->request(m_shotFolder + name);
}

void MenuDemoLayer::update(float) {
  eng::Director* director = eng::Director::getInstance();
  const unsigned frame = director->getTotalFrames();
  const size_t fingers = director->getActiveTouchCount();
  if (fingers > 0 && m_fingers == 0) m_downFrame = frame;
  if (fingers == 0 && m_fingers > 0) {
    m_upFrame = frame;
    m_waitRelease = true;
  }
  m_fingers = fingers;
  // Equality gives one shot per press: a finger down at frame 100 is shot at 110, and a shorter
  // tap gets no pressed shot.
  if (fingers > 0 && frame == m_downFrame + kPressedShotDelay) shoot("pressed");
  if (m_waitRelease && frame == m_upFrame + kReleasedShotDelay) {
    m_waitRelease = false;
    // Skipped when the choice was already told at or after this lift, since the released look is
    // then over. m_told == 0 covers the start, when m_toldFrame is not yet a real mark.
    if (m_told == 0 || m_toldFrame < m_upFrame) shoot("released");
  }
  if (m_waitTold && frame == m_toldFrame + kToldShotDelay) {
    m_waitTold = false;
    shoot("told");
  }
}

void MenuDemoLayer::MenuCallback(eng::Ref* sender) {
  auto* menu = static_cast<ZVMenu*>(sender);
  const int index = menu->selectedIndex;
  const unsigned frame = eng::Director::getInstance()->getTotalFrames();
  // A toggle tells the screen while its finger is being lifted, before update() sees it.
  if (m_fingers > 0 && eng::Director::getInstance()->getActiveTouchCount() == 0) {
    // With the count already zero, update() sees no lift for this press and schedules no released
    // shot.
    m_fingers = 0;
    m_upFrame = frame;
  }
  ++m_told;
  m_toldFrame = frame;
  m_waitTold = true;
  std::string text;
  if (index == 2) {
    text = menu->toggleIndex == 1 ? "Sound off" : "Sound on";
  } else if (index >= 0 && index < 2) {
    text = std::string(kChoices[index]) + " chosen";
  }
  // The call-back is set before the label is created, so the label may still be null.
  if (m_status) m_status->setString(text);
  std::printf("menu-demo: chose %s (index %d, toggle %d) at frame %u; finger lifted at frame %u\n",
              index >= 0 && index < 3 ? kChoices[index] : "?", index, menu->toggleIndex, frame, m_upFrame);
  std::fflush(stdout);
}

}  // namespace pf::menudemo
