// What the result screens ask of the game layer beyond restart and next level: the lost
// level resumed with a bought cut, and the power-up buttons checked again.

#include "app/GameEngine.h"
#include "app/MediaPlayer.h"
#include "engine/platform/UserDefault.h"
#include "formats/Codes.h"
#include "gameplay/HelloWorld.h"
#include "screens/ZVInApp.h"

void HelloWorld::resumeLevelWithExtraSlice() {
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  boardSettled = false;
  levelFailed = false;
  // A pending failure hand-over would close the level again over the bought cut.
  unschedule(&HelloWorld::replaceSCeneWithLevelFailed);
  if (hud) hud->setCutIcon(0, true);
  remainingCuts += ZVInApp::getinstance()->getNumberofSlicestobeProvided();
  remainSlice = remainingCuts;
  timeStep = kFrameStep;
  // The failed screen stopped the music; the level plays on with it.
  MediaPlayer::playBackgroundMusic(GetBackgroungMusicofTheme(), true);
}

void HelloWorld::CheckForPowerUP() {
  if (pPowerUplayer == nullptr) return;
  eng::UserDefault* store = eng::UserDefault::getInstance();
  if (store->getBoolForKey("IS_FREE_POWERCUT_POWER_CONSUMED") && !powerCutArmed) {
    pPowerUplayer->SetPowerUpEnabled(pf::code(pf::PowerUp::PowerCut), true);
  }
  if (store->getBoolForKey("IS_FREE_EXTRASLICE_POWER_CONSUMED")) {
    pPowerUplayer->SetPowerUpEnabled(pf::code(pf::PowerUp::ExtraCut), !extraCutLimit);
  }
  if (store->getBoolForKey("IS_FREE_HINT_POWER_CONSUMED")) {
    pPowerUplayer->SetPowerUpEnabled(pf::code(pf::PowerUp::Hint), true);
  }
}
