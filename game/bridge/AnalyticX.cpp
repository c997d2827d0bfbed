/*
 * Forwards event names unchanged to ApsalarAnalytic::Event and builds the per-level names by
 * putting the level number before a fixed suffix.
 */
#include "bridge/AnalyticX.h"

#include "bridge/ApsalarAnalytic.h"

void AnalyticX::flurryLogEvent(const char* name) {
  ApsalarAnalytic::Event(name);
}

std::string AnalyticX::levelPlayEvent(int level) {
  return std::to_string(level) + "Play";
}

std::string AnalyticX::levelReplayEvent(int level) {
  return std::to_string(level) + "Replay";
}
