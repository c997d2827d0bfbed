package com.util;

import android.content.Context;
import android.content.Intent;
import android.net.ConnectivityManager;
import android.net.NetworkCapabilities;

import com.zorvik.Plankfall;
import com.zorvik.plankfall.R;

/**
 * The social bridge without a social-network SDK: sharing goes through the system share sheet,
 * which needs no login. The callback values are the library's handles and go back unchanged.
 */
public final class SocialManager {
  private SocialManager() {}

  /** No account to log in to: the session is open at once. */
  public static void loginWithFacebook(final long callback) {
    Plankfall.runOnRenderThread(() -> nativeFBSessionRequestComplete(callback, 1));
  }

  public static boolean isFacebookSessionActive(long callback) {
    return true;
  }

  /** Opens the share sheet; whether the player posts is not known, so no confirmation is sent. */
  public static void autoPostMessageOnWall(long callback, String title, String caption, String description,
      String picture, String link) {
    Plankfall activity = Plankfall.current();
    if (activity == null) return;
    String text = caption + "\n" + description + "\n" + link;
    Intent send = new Intent(Intent.ACTION_SEND).setType("text/plain")
        .putExtra(Intent.EXTRA_SUBJECT, title).putExtra(Intent.EXTRA_TEXT, text);
    activity.runOnUiThread(() ->
        activity.startActivity(Intent.createChooser(send, activity.getString(R.string.share_chooser))));
  }

  /** Whether the device has a working internet connection (the host is not contacted). */
  public static boolean androidNetworkStatus(long callback, String host) {
    Plankfall activity = Plankfall.current();
    if (activity == null) return false;
    ConnectivityManager cm = (ConnectivityManager) activity.getSystemService(Context.CONNECTIVITY_SERVICE);
    if (cm == null) return false;
    NetworkCapabilities caps = cm.getNetworkCapabilities(cm.getActiveNetwork());
    return caps != null && caps.hasCapability(NetworkCapabilities.NET_CAPABILITY_INTERNET)
        && caps.hasCapability(NetworkCapabilities.NET_CAPABILITY_VALIDATED);
  }

  // Completions; call on the render thread.
  public static native void nativeFBSessionRequestComplete(long callback, int state);
  public static native void nativeFBMessageRequestComplete(long callback, int code);
  public static native void nativeFBPageLikeRequestComplete(long callback, int value);
  public static native void nativeFBHighScoreRequestComplete(long callback, String data);
  public static native void nativeRequestSentCallback(long callback, int value, String text);
  public static native void nativeFacebookRequestReceived(long callback, int value, String a, String b, String c);
}
