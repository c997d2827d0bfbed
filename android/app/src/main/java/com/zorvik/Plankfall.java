package com.zorvik;

import android.app.Activity;
import android.content.pm.PackageManager;
import android.os.Build;
import android.os.Bundle;
import android.view.View;
import android.widget.FrameLayout;

import com.zorvik.tarnly.DiscoveryItem;

/** The game's activity: one GL surface that the native library draws into. */
public class Plankfall extends Activity {
  private static final String NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";
  private static Plankfall current;
  private PlankfallSurface surface;

  /** The running activity, for the static calls the native library makes (null when none). */
  public static Plankfall current() {
    return current;
  }

  @Override
  protected void onCreate(Bundle saved) {
    super.onCreate(saved);
    current = this;
    System.loadLibrary("plankfall");
    String dataDir = DataUnpacker.unpack(this);
    PlankfallRenderer.setPaths(dataDir, getFilesDir().getAbsolutePath() + "/save");
    FrameLayout root = new FrameLayout(this);
    surface = new PlankfallSurface(this);
    root.addView(surface);
    DiscoveryItem.attach(this, root);
    setContentView(root);
    // The level reminders are notifications: ask once (Android 13 and later).
    if (Build.VERSION.SDK_INT >= 33
        && checkSelfPermission(NOTIFICATIONS) != PackageManager.PERMISSION_GRANTED) {
      requestPermissions(new String[] {NOTIFICATIONS}, 1);
    }
    getWindow().getDecorView().setSystemUiVisibility(View.SYSTEM_UI_FLAG_FULLSCREEN
        | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY);
  }

  @Override
  protected void onPause() {
    surface.pauseGame();
    super.onPause();
  }

  @Override
  protected void onResume() {
    super.onResume();
    surface.resumeGame();
  }

  @Override
  protected void onDestroy() {
    if (current == this) current = null;
    super.onDestroy();
  }

  @Override
  public void onBackPressed() {
    // The game routes the back key itself (pause, close a panel, ask before quitting).
    surface.queueEvent(PlankfallRenderer::nativeKeyBack);
  }

  /** The main menu's confirmed exit. */
  public static void onExit() {
    Plankfall activity = current;
    if (activity != null) activity.runOnUiThread(activity::finish);
  }

  /** Runs Java-side answers to the native library on its render thread. */
  public static void runOnRenderThread(Runnable task) {
    Plankfall activity = current;
    if (activity != null && activity.surface != null) activity.surface.queueEvent(task);
  }
}
