#pragma once

#include <string>

// The game's analytics entry: every event goes out through ApsalarAnalytic::Event.
// Event names: "<level>Play", "<level>Replay", "Zone3 Completed", "Game Completed",
// "HintUseCount", "PowerCutUseCount", "ExtraCutUseCount".
class AnalyticX {
 public:
  AnalyticX() = delete;
  static void flurryLogEvent(const char* name);

  // "12Play": the first time a level becomes unlocked by a win.
  static std::string levelPlayEvent(int level);
  // "12Replay": every restart of a level.
  static std::string levelReplayEvent(int level);
};
