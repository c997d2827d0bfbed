#pragma once

// Links and the store page, opened by the Java side ("com/util/Helper").
class PlatformHelper {
 public:
  PlatformHelper() = delete;
  // A null link is sent as the empty text.
  // False when there is no Java side to open the page (a desktop build).
  static bool OpeUri(const char* link);
  static void RateApp();
};
