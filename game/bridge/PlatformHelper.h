#pragma once

// Links and the store page, opened by the Java side ("com/util/Helper").
class PlatformHelper {
 public:
  PlatformHelper() = delete;
  // A null link is sent as the empty text.
  static void OpeUri(const char* link);
  static void RateApp();
};
