package com.util;

public final class VservHelper {
  public static native void onDismissAd();
  public static native void onFailedAd();
}
