package com.util;

import com.plankfall.harness.Calls;

/** Records the requests and, like the real app, answers them through the native completions. */
public final class SocialManager {
  public static long lastLoginCallback;
  public static long lastMessageCallback;

  public static void loginWithFacebook(long callback) {
    lastLoginCallback = callback;
    Calls.record("SocialManager.loginWithFacebook " + (callback != 0 ? "handle" : "0"));
  }

  public static boolean isFacebookSessionActive(long callback) {
    Calls.record("SocialManager.isFacebookSessionActive " + callback);
    return Calls.sessionActive;
  }

  public static void autoPostMessageOnWall(long callback, String title, String caption, String description,
      String picture, String link) {
    lastMessageCallback = callback;
    Calls.record("SocialManager.autoPostMessageOnWall " + (callback != 0 ? "handle" : "0") + " " + title + " | "
        + caption + " | " + description + " | " + picture + " | " + link);
  }

  public static boolean androidNetworkStatus(long callback, String host) {
    Calls.record("SocialManager.androidNetworkStatus " + callback + " " + host);
    return Calls.networkUp;
  }

  public static void completeLogin(int state) {
    nativeFBSessionRequestComplete(lastLoginCallback, state);
  }

  public static void completeMessage(int code) {
    nativeFBMessageRequestComplete(lastMessageCallback, code);
  }

  public static native void nativeFBSessionRequestComplete(long callback, int state);
  public static native void nativeFBMessageRequestComplete(long callback, int code);
  public static native void nativeFBPageLikeRequestComplete(long callback, int value);
  public static native void nativeFBHighScoreRequestComplete(long callback, String data);
  public static native void nativeRequestSentCallback(long callback, int value, String text);
  public static native void nativeFacebookRequestReceived(long callback, int value, String a, String b, String c);
}
