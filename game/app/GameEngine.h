#pragma once

#include <functional>

class ZVFont;
class HelloWorld;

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
// fonts, the coins text and the game layer while a level is shown.
class GameEngine {
 public:
  static void init();
  static GameEngine* getinstance();

  void setCurrentScene(int state) { currentScene = state; }
  int getCurrentScene() const { return currentScene; }

  // Font 1 credits, 2 level (all in-game texts), 3 popups; the coins text follows.
  void LoadFont();
  ZVFont* getFont(int number) const;
  void UnLoadAssets();

  void setLableCoinsEarned(int coins);
  const char* getLableCoinsEarned() const { return coinsText; }

  // The game layer registers itself when built and clears the pointer when destroyed.
  void SetGameLayer(HelloWorld* layer) { gameLayer = layer; }
  HelloWorld* getGameLayer() const { return gameLayer; }

  // What the application shell runs on the game layer when the app goes to the
  // background during play (the same as the back key: open the pause overlay).
  // The game layer installs it; the shell cannot see the gameplay code.
  void setGameLayerPauseAction(std::function<void()> action) { gameLayerPause = std::move(action); }
  void runGameLayerPauseAction();

  static void initSound();

  ~GameEngine();

 private:
  GameEngine() = default;
  GameEngine(const GameEngine&) = delete;
  GameEngine& operator=(const GameEngine&) = delete;

  int currentScene = STATE_NONE;
  ZVFont* creditFont = nullptr;
  ZVFont* levelFont = nullptr;
  ZVFont* popupFont = nullptr;
  char coinsText[252] = "0";
  HelloWorld* gameLayer = nullptr;
  std::function<void()> gameLayerPause;
};
