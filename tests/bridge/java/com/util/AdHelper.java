package com.util;

public final class AdHelper {
  public static native void onFullAdView();
  public static native void onFullAdViewDismiss();
  public static native void onVungleFailed();
}
