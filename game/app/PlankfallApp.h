#pragma once

#include <functional>

#include "engine/host/Application.h"

namespace eng {
class Scene;
}

// The application object: one per process. It creates GameEngine, sets the design
// resolution and the frame rate, runs the first screen, and pauses the game when the
// app leaves the foreground.
class PlankfallApp : public eng::Application {
 public:
  PlankfallApp();
  ~PlankfallApp() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // The first screen (the logo screen). Without one an empty scene runs, with a log line.
  using SceneFactory = std::function<eng::Scene*()>;
  static void setFirstSceneFactory(SceneFactory factory);

  static constexpr float kDesignWidth = 640.0f;
  static constexpr float kDesignHeight = 960.0f;
};
