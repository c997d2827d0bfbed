package com.util;

/** Ad answers. This edition shows no ads, so nothing calls these; kept for the library's exports. */
public final class VservHelper {
  private VservHelper() {}

  public static native void onDismissAd();
  public static native void onFailedAd();
}
