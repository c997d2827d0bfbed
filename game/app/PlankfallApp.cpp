#include "app/PlankfallApp.h"

#include "app/GameEngine.h"
#include "app/MediaPlayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

namespace {
PlankfallApp::SceneFactory& firstSceneFactory() {
  static PlankfallApp::SceneFactory factory;
  return factory;
}
}  // namespace

void PlankfallApp::setFirstSceneFactory(SceneFactory factory) {
  firstSceneFactory() = std::move(factory);
}

PlankfallApp::PlankfallApp() {
  GameEngine::init();
}

PlankfallApp::~PlankfallApp() {
  eng::AudioEngine::end();
}

bool PlankfallApp::applicationDidFinishLaunching() {
  eng::Director* director = eng::Director::getInstance();
  director->setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::NoBorder);
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0 / 60.0);

  eng::Scene* scene = firstSceneFactory() ? firstSceneFactory()() : nullptr;
  if (scene == nullptr) {
    eng::logError("PlankfallApp: no first screen to run");
    scene = eng::Scene::create();
  }
  director->runWithScene(scene);
  return true;
}

void PlankfallApp::applicationDidEnterBackground() {
  eng::Director::getInstance()->stopAnimation();
  MediaPlayer::PauseBackGroundMusic(0);
  if (GameEngine::getinstance()->getCurrentScene() == STATE_GAMESCENE) {
    GameEngine::getinstance()->runGameLayerPauseAction();
  }
}

void PlankfallApp::applicationWillEnterForeground() {
  eng::Director::getInstance()->startAnimation();
  MediaPlayer::ResumeBackGroundMusic(0);
}
