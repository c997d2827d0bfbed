#pragma once

// Analytics events, sent to both analytics classes of the Java side, in this order:
// "com/apsalar/Analytic/AnalyticBridge".ApsalarEvent, then "com/apsalar/Analytic/Persona".trackEvent.
class ApsalarAnalytic {
 public:
  ApsalarAnalytic() = delete;
  // A null name sends nothing.
  static void Event(const char* name);
};
