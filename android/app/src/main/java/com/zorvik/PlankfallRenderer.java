package com.zorvik;

import android.opengl.GLSurfaceView;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The render thread: native initialisation when a GL context was (re)created, the surface size,
 * one native frame per display frame. Every native call of the app runs on this thread.
 */
public class PlankfallRenderer implements GLSurfaceView.Renderer {
  private final Plankfall activity;
  private boolean newContext;
  private static String dataDir, saveDir;

  PlankfallRenderer(Plankfall activity) {
    this.activity = activity;
  }

  static void setPaths(String data, String save) {
    dataDir = data;
    saveDir = save;
  }

  @Override
  public void onSurfaceCreated(GL10 unused, EGLConfig config) {
    // The first one, or the old context was lost: everything GL-side must be made again.
    newContext = true;
  }

  @Override
  public void onSurfaceChanged(GL10 unused, int width, int height) {
    if (newContext) {
      newContext = false;
      nativeSetPaths(dataDir, saveDir);
      nativeInit(width, height);
    } else {
      nativeResize(width, height);
    }
  }

  @Override
  public void onDrawFrame(GL10 unused) {
    nativeRender();
    if (nativeIsEnded()) activity.runOnUiThread(activity::finish);
  }

  public static native void nativeSetPaths(String dataDir, String saveDir);
  public static native void nativeInit(int width, int height);
  public static native void nativeResize(int width, int height);
  public static native void nativeRender();
  public static native void nativeTouchesBegin(int id, float x, float y);
  public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
  public static native void nativeTouchesEnd(int id, float x, float y);
  public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
  public static native void nativeKeyBack();
  public static native void nativeOnPause();
  public static native void nativeOnResume();
  public static native boolean nativeIsEnded();
}
