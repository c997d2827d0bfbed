// The power-ups in play: the power button and the panel's open and close, the hint
// replay's start and hand-back, the extra cut and the power cut, and the extra cut
// the failed screen sells.

#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Menu.h"
#include "services/PowerUps.h"
#include "gameplay/HelloWorld.h"

namespace {

void showNode(eng::Node* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

bool stored(const char* key) {
  return eng::UserDefault::getInstance()->getBoolForKey(key);
}

}  // namespace

eng::Menu* HelloWorld::getPauseAndPowerMenu() const {
  return hud ? hud->pauseAndPowerMenu() : nullptr;
}

void HelloWorld::PauseCallback(eng::Ref*) {
  keyBackClicked();
}

void HelloWorld::pauseForBackground() {
  if (GameEngine::getinstance()->getCurrentScene() == STATE_GAMESCENE) keyBackClicked();
}

// A press opens a closed panel and closes an open one; while the panel slides the
// menu takes no input, so presses then do nothing.
void HelloWorld::PowerUpcallback(eng::Ref*) {
  MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
  if (isLevelWon() || isLevelFailed() || inPlay().panel == nullptr) return;
  if (eng::Menu* menu = getPauseAndPowerMenu()) menu->setEnabled(false);
  switch (panel.press()) {
    case pf::PanelSlide::Move::Show:
      CheckForPowerUP();
      inPlay().panel->Show();
      return;
    case pf::PanelSlide::Move::Hide:
      inPlay().panel->Hide();
      return;
    case pf::PanelSlide::Move::None:
      // Mid-slide: the slide's end gives the menu back.
      return;
  }
}

void HelloWorld::SetPowerUpLayerOpenAnim(bool) {
  if (eng::Menu* menu = getPauseAndPowerMenu()) menu->setEnabled(true);
  panel.slidOut();
  // An introduction held the board's touches until the panel was out.
  if (!hintRunning) setTouchEnabled(true);
}

void HelloWorld::SetPowerUpLayerCloseAnim(bool) {
  if (eng::Menu* menu = getPauseAndPowerMenu()) menu->setEnabled(true);
  panel.slidBack();
  if (!hintRunning) setTouchEnabled(true);
}

void HelloWorld::CheckForPowerUP() {
  if (inPlay().panel == nullptr) return;
  for (const pf::PowerUpInfo& p : pf::kPowerUps) {
    // Until its free use is spent, a power-up's button is its introduction's to enable.
    if (!stored(p.freeUseKey)) continue;
    // An armed power cut stays disabled until its cut is made.
    if (p.type == pf::PowerUp::PowerCut && powerCutArmed) continue;
    inPlay().panel->SetPowerUpEnabled(p.type, p.type != pf::PowerUp::ExtraCut || !cuts.isExtraCutLimit());
  }
}

// --- hint --------------------------------------------------------------------------------

void HelloWorld::HintAnimCallbackSlices(eng::Ref*) {
  if (isLevelWon() || isLevelFailed()) {
    // The panel already took the board's touches for the replay.
    setHintRunning(false);
    setTouchEnabled(true);
    return;
  }
  showNode(getPauseAndPowerMenu(), false);
  StartHintDisplay();
  SetEventcallback();
}

void HelloWorld::StartHintDisplay() {
  if (hintLayer == nullptr || bodies.empty()) {
    // Nothing to replay: the player keeps the level (and the buttons) as it was.
    eng::logError("HelloWorld: level %d has no hint replay to show", loadedLevel);
    showNode(getPauseAndPowerMenu(), true);
    setHintRunning(false);
    setTouchEnabled(true);
    return;
  }
  pauseWorld();
  showNode(boardLayer, false);
  if (hud) {
    hud->showLoading(true);
    hud->showReplayFill(true);
  }
  scheduleOnce(&HelloWorld::hideHintLoading, 0.5f);
  hintLayer->StartHintLayer(static_cast<int>(bodies.size()), bodies.data(), hintCuts);
}

void HelloWorld::hideHintLoading(float) {
  if (hud) hud->showLoading(false);
}

void HelloWorld::ShowHintProgressOnHUD(int replayProgressValue) {
  if (hud) hud->fillReplayProgress(replayProgressValue);
}

void HelloWorld::StartGameLayer() {
  panel.reset();
  resumeWorld();
  unschedule(&HelloWorld::hideHintLoading);
  showNode(boardLayer, true);
  showNode(getPauseAndPowerMenu(), true);
  if (eng::Menu* menu = getPauseAndPowerMenu()) menu->setEnabled(true);
  if (hud) {
    hud->showLoading(false);
    hud->showReplayFill(false);
  }
}

// --- extra cut and power cut -------------------------------------------------------------

void HelloWorld::ExtraSliceAnimCallbackSlices(eng::Ref*) {
  extraCutsPending = true;
  CheckForTheExtraSlicetobeAdded();
  SetEventcallback();
  setTouchEnabled(true);
}

void HelloWorld::CheckForTheExtraSlicetobeAdded() {
  if (!extraCutsPending) return;
  extraCutsPending = false;
  for (int i = cuts.remaining(); i < cuts.remaining() + extraCutCount; ++i) {
    if (!hud) break;
    // Six icons exist; a seventh cut still counts, it just has no icon.
    hud->setCutIcon(i, true);
    hud->pulseCutIcon(i);
  }
  cuts.addExtra(extraCutCount);
  inPlay().remainingCuts = cuts.remaining();
  if (cuts.isExtraCutLimit()) {
    if (inPlay().panel != nullptr) inPlay().panel->SetPowerUpEnabled(pf::PowerUp::ExtraCut, false);
  }
}

void HelloWorld::PowerCUtAnimCallbackSlices(eng::Ref*) {
  SetEventcallback();
  setPowerCutArmed(true);
  setTouchEnabled(true);
}

// The failed screen sold a cut: the level plays on from where it stopped.
void HelloWorld::resumeLevelWithExtraSlice() {
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  boardSettled = false;
  levelState = pf::outcome::LevelState::Playing;
  for (int i = cuts.remaining(); i < cuts.remaining() + extraCutCount; ++i) {
    if (hud) hud->setCutIcon(i, true);
  }
  cuts.add(extraCutCount);
  inPlay().remainingCuts = cuts.remaining();
}
