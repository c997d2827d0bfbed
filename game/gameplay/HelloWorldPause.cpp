// The game layer's pause and back-key flow and the cancel of a cut gesture. Which step
// a press takes is decided in PauseFlow; here it is carried out.

#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/PauseFlow.h"

namespace {

void showNode(eng::Node* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

}  // namespace

// Two things are called panel here: the member tracks the slide state that PowerUpcallback asks
// for its next move, while inPlay().panel is the layer itself. A layer still visible after
// setvisibilityfalse() is slid away with Hide(), and the slide state is told first so that both
// agree.
void HelloWorld::dismissPanelAndInstructions() {
  if (inPlay().panel != nullptr) {
    inPlay().panel->setvisibilityfalse();
    if (inPlay().panel->isVisible()) {
      panel.dismissed();
      inPlay().panel->Hide();
    }
  }
  if (instructionLayer != nullptr && instructionLayer->isVisible()) {
    instructionLayer->Clear();
    instructionLayer->setVisible(false);
  }
}

// Drops a cut gesture in progress: both swipe ends go back to zero and the markers are hidden and
// placed anew. The back key calls it, and so do the power-up callbacks. PowerCUtAnimCallbackSlices
// calls it before arming the power cut, so the armed branch below runs only for a cut armed
// earlier.
void HelloWorld::SetEventcallback() {
  swipeStart = eng::Vec2(0.0f, 0.0f);
  swipeEnd = eng::Vec2(0.0f, 0.0f);
  hideCutMarkers();
  placeCutMarkers();
  dismissIntroducedBody();
  if (powerCutArmed) {
    markers.show(true, false);
  }
  dismissPanelAndInstructions();
  if (inPlay().tutorialRunning) applyTutorialAction(tutorial.onGestureCancelled());
}

// Carries out what the tutorial decided. StopDemonstration leaves the world as it is, while
// ResumeWorld also gives touches back and lets the world run.
void HelloWorld::applyTutorialAction(pf::TutorialAction action) {
  switch (action) {
    case pf::TutorialAction::None:
      return;
    case pf::TutorialAction::StopDemonstration:
      if (markers.plain().end != nullptr) markers.plain().end->stopAllActions();
      removeChildByTag(kTagTutorialOverlay, true);
      return;
    case pf::TutorialAction::ResumeWorld:
      setTouchEnabled(true);
      removeChildByTag(kTagTutorialOverlay, true);
      resumeWorld();
      return;
    case pf::TutorialAction::End:
      inPlay().tutorialRunning = false;
      removeChildByTag(kTagTutorialOverlay, true);
      return;
    case pf::TutorialAction::ShowCutsExplanation:
      scheduleOnce(&HelloWorld::LevelFirstTutorialLayer, 1.0f);
      return;
  }
}

// The pause button and pauseForBackground() come through here too, so a change to the order below
// affects them as well. A popup gets the press first, then a visible result overlay, and only then
// does backKeyStep() choose.
void HelloWorld::keyBackClicked() {
  GameEngine* engine = GameEngine::getinstance();
  eng::log("keyBackClicked()%d", engine->getCurrentScene());
  // The cast of a null layer gives null, so with no popup up the press simply falls through.
  if (auto* popup = dynamic_cast<TakesBackKey*>(rateUsLayer); popup != nullptr && popup->leaveOnBack())
    return;
  for (ResultOverlay* overlay : {levelCompleteLayer, levelFailedLayer}) {
    if (overlay != nullptr && overlay->isVisible() && overlay->leaveOnBack()) return;
  }
  pf::BackKeyContext context;
  context.screenState = engine->getCurrentScene();
  context.buttonsTakeInput = hud == nullptr || hud->acceptsInput();
  context.hintRunning = hintRunning;
  context.levelOver = levelState != pf::outcome::LevelState::Playing;
  const pf::BackKeyStep step = pf::backKeyStep(context);
  // Leaving before SetEventcallback() means that an ignored press does not disturb a swipe under
  // way.
  if (step == pf::BackKeyStep::Ignore) return;
  // Must come before the switch: cancelling the gesture can make the tutorial call resumeWorld(),
  // and the pauseWorld() below has to have the last word.
  SetEventcallback();

  switch (step) {
    case pf::BackKeyStep::StopAtLevelOver:
    case pf::BackKeyStep::Pause:
      MediaPlayer::PauseBackGroundMusic(0);
      showNode(markers.plain().start, false);
      showNode(markers.plain().end, false);
      showNode(powerCutArmed ? markers.power().strip : markers.plain().strip, false);
      // A finished level shares only the music pause and the hiding of the markers; the world, the
      // scene state and the pause layer stay untouched.
      if (step == pf::BackKeyStep::StopAtLevelOver) return;
      // Kept so that Resume can tell whether to start the theme again or keep the music off.
      inPlay().musicEnabled = MediaPlayer::isMusicEnabled();
      pauseWorld();
      MediaPlayer::PauseBackGroundMusic(0);
      engine->setCurrentScene(STATE_PAUSESCENE);
      if (pauseLayer != nullptr) {
        showOverlay(pauseLayer);
        pauseLayer->setVisible(true);
      }
      break;
    case pf::BackKeyStep::Resume:
      eng::log("STATE_PAUSESCENE%d", 112);
      if (inPlay().musicEnabled) {
        MediaPlayer::setMusicEnabled(true);
        MediaPlayer::playBackgroundMusic(GetBackgroungMusicofTheme(), true);
      } else {
        MediaPlayer::StopBackgroundMusic();
        MediaPlayer::setMusicEnabled(false);
      }
      engine->setCurrentScene(STATE_GAMESCENE);
      resumeWorld();
      if (pauseLayer != nullptr) {
        hideOverlay(pauseLayer);
        pauseLayer->setVisible(false);
      }
      MediaPlayer::ResumeBackGroundMusic(0);
      break;
    case pf::BackKeyStep::CloseShop:
      engine->setCurrentScene(STATE_GAMESCENE);
      resumeWorld();
      if (inPlay().panel != nullptr) hideOverlay(inPlay().panel);
      eng::log("STATE_HINTPOPUPLAYER%d", 112);
      if (inPlay().panel != nullptr) inPlay().panel->hintLayerSetVisible(false);
      break;
    case pf::BackKeyStep::CancelOnly:
      if (engine->getCurrentScene() == STATE_HINTLAYER) eng::log("STATE_HINTLAYER%d", 112);
      break;
    case pf::BackKeyStep::Ignore:
      break;
  }
}

// Sets up touches only. Visibility is the caller's job, which is why the pause and resume steps
// call setVisible() themselves.
void HelloWorld::showOverlay(eng::Layer* overlay) {
  if (overlay == nullptr) return;
  overlay->setTouchMode(eng::TouchMode::OneByOne);
  overlay->setTouchPriority(kOverlayTouchPriority);
  overlay->setTouchEnabled(true);
}

void HelloWorld::hideOverlay(eng::Layer* overlay) {
  if (overlay == nullptr) return;
  overlay->setTouchEnabled(false);
}
