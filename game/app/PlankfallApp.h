#pragma once

#include "engine/host/Application.h"

namespace eng {
class Scene;
}

// The application object: one per process, on top of the game. It creates GameEngine, sets the
// design resolution and the frame rate, runs the first screen, and pauses the game when the app
// leaves the foreground.
class PlankfallApp : public eng::Application {
 public:
  PlankfallApp();
  ~PlankfallApp() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  static constexpr float kDesignWidth = 640.0f;
  static constexpr float kDesignHeight = 960.0f;

 protected:
  // The first screen; a flow on top (the desktop play flow) overrides it. Without one an empty
  // scene runs, with a log line.
  virtual eng::Scene* createFirstScene();
};
