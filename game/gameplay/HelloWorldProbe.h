#pragma once

// The one way tests and the tools' checks reach into the game layer: read access to the
// units behind the facade and to state no screen needs.

#include "gameplay/HelloWorld.h"

struct HelloWorldProbe {
  static const GameBoard& board(const HelloWorld* game) { return game->board; }
  static size_t pendingWelds(const HelloWorld* game) { return game->board.pendingWelds(); }
  static size_t pendingPins(const HelloWorld* game) { return game->board.pendingPins(); }
  static size_t pendingRemovals(const HelloWorld* game) { return game->board.pendingRemovals(); }
  static bool isBonusCutTaken(const HelloWorld* game) { return game->board.isBonusCutTaken(); }
  static eng::Node* boardLayer(const HelloWorld* game) { return game->boardLayer; }
  static int progressValue(const HelloWorld* game) { return game->progressValue; }
  static bool isBoardSettled(const HelloWorld* game) { return game->boardSettled; }
  static bool hasConveyor(const HelloWorld* game) { return game->hasConveyor; }
  static pf::Tutorial& tutorial(HelloWorld* game) { return game->tutorial; }
  static void applyTutorialAction(HelloWorld* game, pf::TutorialAction action) {
    game->applyTutorialAction(action);
  }
};
