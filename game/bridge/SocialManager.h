#pragma once

// The social bridge: what the level-complete screen asks of the social network, and the native
// callbacks the Java side completes. The callbacks reach the registered FacebookListener; with
// none registered they do nothing.
//
// Each login and each post hands Java a fresh callback handle (NativeCallbacks); a newer request
// of the same kind makes the older handle stale, so a late answer to a superseded login cannot
// post a second time. A handle stays valid for repeated answers (session state changes) until then.

#include <cstdint>
#include <string>

#include "bridge/FacebookListener.h"

class SocialManager {
 public:
  static SocialManager* getInstance();

  // Not owned; null unregisters.
  void setFacebookListener(FacebookListener* listener) { facebookListener = listener; }
  FacebookListener* getFacebookListener() const { return facebookListener; }

  void performLoginUsingFacebook();
  bool isFacebookSessionActive();
  void autoPostMessageOnWall(const char* title, const char* caption, const char* description,
                             const char* pictureLink, const char* link);
  bool checkNetworkStatusForHost(const char* host);

  // The native callbacks behind the handles.
  static void sessionCallback(int state);
  static void messageCallback(int code);
  static void pageLikeCallback(int value);

  // The handles last handed to Java (0 before the first request).
  int64_t sessionHandle() const { return loginHandle; }
  int64_t messageHandle() const { return postHandle; }

 private:
  SocialManager() = default;
  FacebookListener* facebookListener = nullptr;
  int64_t loginHandle = 0;
  int64_t postHandle = 0;
};

// Endpoints of the share message and the links of the menus.
namespace share {
inline constexpr const char* kTitle = "Plankfall";
inline constexpr const char* kCaption = "I have completed a level in Plankfall!";
inline constexpr const char* kDescription =
    "Pure physics based game to slice the boxes and make them fall to reach floor.";
inline constexpr const char* kPictureLink = "https://zorvik.example/plankfall/title.png";
inline constexpr const char* kStoreLink = "https://zorvik.example/plankfall/get";
inline constexpr const char* kMoreGamesLink = "https://zorvik.example/games";
inline constexpr const char* kSocialPageLink = "https://zorvik.example/social/plankfall";
// The network check's well-known public host.
inline constexpr const char* kNetworkCheckHost = "example.com";
}  // namespace share
