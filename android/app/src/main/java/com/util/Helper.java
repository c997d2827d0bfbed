package com.util;

import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;

import com.zorvik.Plankfall;

/** Links and the store page, through intents. Called on the render thread. */
public final class Helper {
  private Helper() {}

  public static void openUri(String uri) {
    if (uri == null || uri.isEmpty()) return;
    view(Uri.parse(uri), null);
  }

  public static void openPlayStore() {
    Plankfall activity = Plankfall.current();
    if (activity == null) return;
    String id = activity.getPackageName();
    view(Uri.parse("market://details?id=" + id), Uri.parse("https://play.google.com/store/apps/details?id=" + id));
  }

  private static void view(Uri uri, Uri fallback) {
    Plankfall activity = Plankfall.current();
    if (activity == null) return;
    activity.runOnUiThread(() -> {
      try {
        activity.startActivity(new Intent(Intent.ACTION_VIEW, uri));
      } catch (ActivityNotFoundException e) {
        if (fallback != null) {
          try {
            activity.startActivity(new Intent(Intent.ACTION_VIEW, fallback));
          } catch (ActivityNotFoundException ignored) {
            // no browser either: nothing to open it with
          }
        }
      }
    });
  }
}
