package com.util;

/** Video ad answers. This edition shows no ads, so nothing calls these. */
public final class AdHelper {
  private AdHelper() {}

  public static native void onFullAdView();
  public static native void onFullAdViewDismiss();
  public static native void onVungleFailed();
}
