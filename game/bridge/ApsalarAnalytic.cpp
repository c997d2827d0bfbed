/*
 * Sends one event name to two Java classes as two separate static calls; the null check comes
 * before both, so either both are made or neither.
 */
#include "bridge/ApsalarAnalytic.h"

#include "engine/platform/JniHelper.h"

void ApsalarAnalytic::Event(const char* name) {
  if (name == nullptr) return;
  eng::JniHelper::callStaticVoidMethod("com/apsalar/Analytic/AnalyticBridge", "ApsalarEvent",
                                       "(Ljava/lang/String;)V", {name});
  eng::JniHelper::callStaticVoidMethod("com/apsalar/Analytic/Persona", "trackEvent", "(Ljava/lang/String;)V",
                                       {name});
}
