/*
 * Drives the Java discovery item through three static calls without arguments or results. The
 * native object holds no state, so repeated calls, or calls in another order, go to Java as they
 * come.
 */
#include "bridge/TarnlyHelper.h"

#include "engine/platform/JniHelper.h"

namespace {
constexpr const char* kClass = "com/zorvik/tarnly/DiscoveryItem";
}

TarnlyHelper* TarnlyHelper::getInstance() {
  static TarnlyHelper* helper = new TarnlyHelper();  // lives as long as the process
  return helper;
}

void TarnlyHelper::showDiscoveryItem() {
  eng::JniHelper::callStaticVoidMethod(kClass, "startDiscoveryItem", "()V");
}

void TarnlyHelper::setDiscoveryItemPos() {
  eng::JniHelper::callStaticVoidMethod(kClass, "setDiscoveryItemPos", "()V");
}

void TarnlyHelper::hideDiscoveryItem() {
  eng::JniHelper::callStaticVoidMethod(kClass, "stopDiscoveryItem", "()V");
}
