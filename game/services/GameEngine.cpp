/*
 * Holds the one shared engine object with its three fonts and the coins text. LoadFont fills both,
 * and setLableCoinsEarned keeps the text in step with the balance it is given.
 */
#include "services/GameEngine.h"

#include <cstdio>

#include "engine/textures/TextureCache.h"
#include "services/MediaPlayer.h"
#include "services/ZVInApp.h"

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

void GameEngine::PrefetchFonts() {
  // The three font pictures decoded side by side.
  eng::TextureCache::getInstance()->prefetch({std::string(kCreditFont) + "/ZVFont.png",
                                              std::string(kLevelFont) + "/ZVFont.png",
                                              std::string(kPopupFont) + "/ZVFont.png"});
}

void GameEngine::LoadFont() {
  // The fonts belong to this object, so pointers from an earlier getFont call dangle after this.
  UnLoadAssets();
  PrefetchFonts();
  creditFont = ZVFont::create(kCreditFont);
  levelFont = ZVFont::create(kLevelFont);
  popupFont = ZVFont::create(kPopupFont);
  setLableCoinsEarned(ZVInApp::getinstance()->getTotalCoinsEarned());
}

// Numbers run from 1 to 3; others give null, as does a font not loaded.
ZVFont* GameEngine::getFont(int number) const {
  switch (number) {
    case 1:
      return creditFont.get();
    case 2:
      return levelFont.get();
    case 3:
      return popupFont.get();
    default:
      return nullptr;
  }
}

void GameEngine::UnLoadAssets() {
  creditFont.reset();
  levelFont.reset();
  popupFont.reset();
}

void GameEngine::setLableCoinsEarned(long long coins) {
  // The text is formatted again only when the amount differs from the one it already shows.
  if (coins == coinsInText) return;
  std::snprintf(coinsText, sizeof coinsText, "%lld", coins);
  coinsInText = coins;
}

void GameEngine::initSound() {
  MediaPlayer::playBackgroundMusic(MediaPlayer::kMenuMusic, true);
}
