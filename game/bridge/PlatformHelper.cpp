/*
 * Makes two static calls into a Java helper class; both return nothing, so a caller cannot tell
 * whether a page opened.
 */
#include "bridge/PlatformHelper.h"

#include "engine/platform/JniHelper.h"

void PlatformHelper::OpeUri(const char* link) {
  eng::JniHelper::callStaticVoidMethod("com/util/Helper", "openUri", "(Ljava/lang/String;)V", {link ? link : ""});
}

void PlatformHelper::RateApp() {
  eng::JniHelper::callStaticVoidMethod("com/util/Helper", "openPlayStore", "()V");
}
