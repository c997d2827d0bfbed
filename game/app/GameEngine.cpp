/*
 * Keeps process-wide game state behind one instance, created on first use, which owns the three
 * fonts. LoadFont frees the old fonts, creates new ones and then refreshes the coins text from
 * ZVInApp.
 */
#include "app/GameEngine.h"

#include <cstdio>

#include "app/MediaPlayer.h"
#include "framework/ZVFont.h"
#include "screens/ZVInApp.h"

namespace {
GameEngine* gInstance = nullptr;
}

void GameEngine::init() {
  if (gInstance == nullptr) gInstance = new GameEngine();
}

GameEngine* GameEngine::getinstance() {
  // Screens and tools that run without the application object still get one.
  if (gInstance == nullptr) init();
  return gInstance;
}

GameEngine::~GameEngine() {
  UnLoadAssets();
}

void GameEngine::LoadFont() {
  UnLoadAssets();
  creditFont = ZVFont::create("Fonts/Font_Credit");
  levelFont = ZVFont::create("Fonts/Font_Level");
  popupFont = ZVFont::create("Fonts/Font_PopUp");
  setLableCoinsEarned(ZVInApp::getinstance()->getTotalCoinsEarned());
}

// The engine keeps ownership. LoadFont and UnLoadAssets delete the fonts, so a pointer obtained
// earlier must not be used after either call.
ZVFont* GameEngine::getFont(int number) const {
  switch (number) {
    case 1:
      return creditFont;
    case 2:
      return levelFont;
    case 3:
      return popupFont;
    default:
      return nullptr;
  }
}

void GameEngine::UnLoadAssets() {
  delete creditFont;
  delete levelFont;
  delete popupFont;
  // Nulling the pointers makes a second unload harmless, since deleting null does nothing.
  creditFont = levelFont = popupFont = nullptr;
}

void GameEngine::setLableCoinsEarned(int coins) {
  std::snprintf(coinsText, sizeof coinsText, "%d", coins);
}

void GameEngine::runGameLayerPauseAction() {
  // Calling an empty std::function would throw.
  if (gameLayerPause) gameLayerPause();
}

void GameEngine::initSound() {
  MediaPlayer::playBackgroundMusic(MediaPlayer::kMenuMusic, true);
}
