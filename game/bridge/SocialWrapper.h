#pragma once

// The static Java calls of the social bridge ("com/util/SocialManager"). `callback` is a handle
// of NativeCallbacks (0 for none). A missing class or method makes a call do nothing; the two
// queries then answer false.

#include <cstdint>

class SocialWrapper {
 public:
  SocialWrapper() = delete;

  static void loginWithFacebook(int64_t callback);
  static bool isFacebookSessionActive(int64_t callback);
  static void autoPostMessageOnWall(int64_t callback, const char* title, const char* caption,
                                    const char* description, const char* pictureLink, const char* link);
  // A null host is sent as the empty text.
  static bool androidNetworkStatus(int64_t callback, const char* host);

  static constexpr const char* kClass = "com/util/SocialManager";
};
