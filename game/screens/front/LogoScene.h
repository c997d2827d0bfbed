#pragma once

// The first screen: the maker's logo, then the partner's, then the game's splash picture,
// while a one-second step machine writes the first-launch defaults of the settings store,
// loads the coin economy and, at the eighth step, starts the menu music and hands over to
// the main menu.

#include <memory>

#include "bridge/AdListener.h"
#include "engine/scene/Layer.h"
#include "framework/zvhAsset.h"

namespace eng {
class Scene;
}
class zvhAsset;

class LogoScene : public eng::LayerColor, public AdListener {
 public:
  static constexpr int kPartnerLogoTag = 150;
  static constexpr int kSplashTag = 200;
  // The step at which the main menu takes over.
  static constexpr int kHandOverStep = 7;

  static eng::Scene* scene();
  static LogoScene* create();
  bool init() override;
  ~LogoScene() override;

  // The highest level whose unlock key is set (pf::progress::highestUnlockedLevel), kept in maxPlayedLevel;
  // left as it was when no key is set.
  static int getMaxUnlockedLevel();
  static int maxPlayedLevel;

  // Everything the screen writes, at once and without the pictures: for a start that skips
  // the screen (--level N).
  static void runStartUpAtOnce();

  // The step machine, every 1.0 s.
  void InitializeUserDefaults(float dt);
  // Every 2.0 s: shows the partner logo and the splash picture once they are due.
  void UpdateFrame(float dt);

  void OnAdDismiss(bool closed) override;
  void OnFullVideoView(bool) override {}
  void OnFullVideoViewDismiss(bool) override {}

  int getStep() const { return step; }
  bool isFirstLaunchDone() const { return firstLaunchDone; }

 private:
  LogoScene() = default;
  // Construction: the balance from the store and the three fonts.
  static void loadEconomyAndFonts();
  // Initialisation steps 4-8: the power-up seeding, the level-0 unlock, the unlock scan;
  // returns the first-launch-done flag.
  static bool startUpChecks(bool tellJava);
  // One step of the machine; false once the hand-over step has run.
  bool runStep(int number);
  void handOver();

  std::unique_ptr<zvhAsset> splashAsset;
  eng::Layer* logoLayer = nullptr;
  int step = 0;
  bool firstLaunchDone = false;
  bool partnerLogoPending = false;
  bool splashPending = false;
  bool handedOver = false;
};
