/*
 * Turns each social request into one static Java call, with the callback handle as the first
 * argument. Nothing is stored here: requests return at once to the caller as void, the two queries
 * return Java's boolean, and later answers come back through the handle.
 */
#include "bridge/SocialWrapper.h"

#include "engine/platform/JniHelper.h"

using eng::JniHelper;

void SocialWrapper::loginWithFacebook(int64_t callback) {
  // The cast gives the 64-bit argument that J in the signature stands for, whichever type int64_t
  // is on the platform.
  JniHelper::callStaticVoidMethod(kClass, "loginWithFacebook", "(J)V", {static_cast<long long>(callback)});
}

bool SocialWrapper::isFacebookSessionActive(int64_t callback) {
  return JniHelper::callStaticBooleanMethod(kClass, "isFacebookSessionActive", "(J)Z",
                                            {static_cast<long long>(callback)});
}

void SocialWrapper::autoPostMessageOnWall(int64_t callback, const char* title, const char* caption,
                                          const char* description, const char* pictureLink,
                                          const char* link) {
  // The signature's J and five strings must match the argument list in number and order.
  JniHelper::callStaticVoidMethod(
      kClass, "autoPostMessageOnWall",
      "(JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
      {static_cast<long long>(callback), title, caption, description, pictureLink, link});
}

bool SocialWrapper::androidNetworkStatus(int64_t callback, const char* host) {
  return JniHelper::callStaticBooleanMethod(kClass, "androidNetworkStatus", "(JLjava/lang/String;)Z",
                                            {static_cast<long long>(callback), host ? host : ""});
}
