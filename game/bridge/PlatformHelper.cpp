/*
 * Forwards links and the store page to static methods of a Java class, passing back the call's
 * result for links alone.
 */
#include "bridge/PlatformHelper.h"

#include "engine/platform/JniHelper.h"

bool PlatformHelper::OpeUri(const char* link) {
  return eng::JniHelper::callStaticVoidMethod("com/util/Helper", "openUri", "(Ljava/lang/String;)V",
                                              {link ? link : ""});
}

void PlatformHelper::RateApp() {
  eng::JniHelper::callStaticVoidMethod("com/util/Helper", "openPlayStore", "()V");
}
