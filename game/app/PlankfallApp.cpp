/*
 * Connects application events to the director, the music and the running level. Launch fixes the
 * design size and frame rate before the first scene runs; going to the background stops animation
 * and music and opens the pause overlay if a level is being played.
 */
#include "app/PlankfallApp.h"

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "gameplay/HelloWorld.h"
#include "services/GameEngine.h"
#include "services/MediaPlayer.h"

namespace {

// The game layer of the running scene, if a level is shown.
HelloWorld* runningGameLayer() {
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (scene == nullptr) return nullptr;
  // Searches direct children only and takes the first match; a game layer nested deeper is not
  // found.
  for (eng::Node* child : scene->getChildren()) {
    if (auto* layer = dynamic_cast<HelloWorld*>(child)) return layer;
  }
  return nullptr;
}

}  // namespace

PlankfallApp::PlankfallApp() : eng::Application("Plankfall") {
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

  eng::Scene* scene = createFirstScene();
  if (scene == nullptr) {
    eng::logError("PlankfallApp: no first screen to run");
    // The base createFirstScene returns null, so an empty scene stands in and runWithScene still
    // gets one.
    scene = eng::Scene::create();
  }
  director->runWithScene(scene);
  return true;
}

void PlankfallApp::applicationDidEnterBackground() {
  eng::Director::getInstance()->stopAnimation();
  MediaPlayer::PauseBackGroundMusic(0);
  if (GameEngine::getinstance()->getCurrentScene() == STATE_GAMESCENE) {
    // The same as the back key: the pause overlay opens.
    if (HelloWorld* game = runningGameLayer()) game->keyBackClicked();
  }
}

eng::Scene* PlankfallApp::createFirstScene() {
  return nullptr;
}

// Restarts frames and music only; a pause overlay opened on the way out stays for the player to
// close.
void PlankfallApp::applicationWillEnterForeground() {
  eng::Director::getInstance()->startAnimation();
  MediaPlayer::ResumeBackGroundMusic(0);
}
