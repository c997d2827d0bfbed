/*
 * Turns social requests into SocialWrapper calls and brings the answers back to one listener. A
 * login or a post registers a static function in NativeCallbacks and gives Java its handle; the
 * completion finds the function by that handle. The session and network queries return their
 * answer directly and register nothing.
 */
#include "bridge/SocialManager.h"

#include "bridge/NativeCallbacks.h"
#include "bridge/SocialWrapper.h"

SocialManager* SocialManager::getInstance() {
  static SocialManager* manager = new SocialManager();  // lives as long as the process
  return manager;
}

namespace {
// A fresh handle for `callback`, the previous one of the same request kind made stale.
int64_t renew(int64_t& slot, void (*callback)(int)) {
  // The slot is the caller's own member, so a new login leaves a pending post's handle live.
  NativeCallbacks& table = NativeCallbacks::shared();
  if (slot != 0) table.release(slot);
  slot = table.add(NativeCallbacks::IntCallback(callback));
  return slot;
}
}  // namespace

void SocialManager::performLoginUsingFacebook() {
  // renew finishes before the Java call starts, so the handle is live even if Java answers during
  // the call.
  SocialWrapper::loginWithFacebook(renew(loginHandle, &SocialManager::sessionCallback));
}

bool SocialManager::isFacebookSessionActive() {
  return SocialWrapper::isFacebookSessionActive(0);
}

void SocialManager::autoPostMessageOnWall(const char* title, const char* caption, const char* description,
                                          const char* pictureLink, const char* link) {
  SocialWrapper::autoPostMessageOnWall(renew(postHandle, &SocialManager::messageCallback), title, caption,
                                       description, pictureLink, link);
}

bool SocialManager::checkNetworkStatusForHost(const char* host) {
  return SocialWrapper::androidNetworkStatus(0, host);
}

void SocialManager::sessionCallback(int state) {
  // The listener is read when the answer arrives, not when the request was made, so a replacement
  // gets the answers to earlier requests. A listener must be unregistered before it is destroyed.
  if (FacebookListener* l = getInstance()->facebookListener) l->fbSessionCallback(state);
}

void SocialManager::messageCallback(int code) {
  if (FacebookListener* l = getInstance()->facebookListener) l->fbMessageCallback(code);
}

void SocialManager::pageLikeCallback(int value) {
  if (FacebookListener* l = getInstance()->facebookListener) l->fbPageLikeCallback(value);
}
