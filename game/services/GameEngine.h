#pragma once

#include <memory>

#include "framework/ZVFont.h"

// Which screen or popup has the player's attention. The back-key handlers, the game
// layer's update and the background handler branch on it.
enum ScreenState {
  STATE_NONE = 0,
  STATE_LOGOSCENE = 100,
  STATE_MENUSCENE = 200,
  STATE_ZONESCENE = 300,
  STATE_LEVELSCENE = 400,
  STATE_GAMESCENE = 500,
  STATE_LEVELOVER = 600,
  STATE_LEVELFAILEDSCENE = 700,
  STATE_PAUSESCENE = 800,
  STATE_SETTINGS = 900,
  STATE_HELP = 1200,
  STATE_EXITPOPUP = 1600,
  STATE_VIDEOAD = 1900,
  STATE_HINTLAYER = 2100,
  STATE_HINTPOPUPLAYER = 2200,
};

// Process-wide state every screen consults: the screen-state code, the three bitmap
// fonts and the coins text. A service below the gameplay: it includes no gameplay code.
class GameEngine {
 public:
  static void init();
  static GameEngine* getinstance();

  void setCurrentScene(int state) { currentScene = state; }
  int getCurrentScene() const { return currentScene; }

  // Font 1 credits, 2 level (all in-game texts), 3 popups; the coins text follows.
  void LoadFont();
  // Starts decoding the fonts' pictures (before the window exists; LoadFont takes them).
  static void PrefetchFonts();
  static constexpr const char* kCreditFont = "Fonts/Font_Credit";
  static constexpr const char* kLevelFont = "Fonts/Font_Level";
  static constexpr const char* kPopupFont = "Fonts/Font_PopUp";
  ZVFont* getFont(int number) const;
  void UnLoadAssets();

  void setLableCoinsEarned(long long coins);
  const char* getLableCoinsEarned() const { return coinsText; }

  static void initSound();

  ~GameEngine();

 private:
  GameEngine() = default;
  GameEngine(const GameEngine&) = delete;
  GameEngine& operator=(const GameEngine&) = delete;

  int currentScene = STATE_NONE;
  std::unique_ptr<ZVFont> creditFont;
  std::unique_ptr<ZVFont> levelFont;
  std::unique_ptr<ZVFont> popupFont;
  char coinsText[252] = "0";
  long long coinsInText = 0;  // the number coinsText shows: the game layer sets it every frame
};
