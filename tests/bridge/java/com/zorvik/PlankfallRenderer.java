package com.zorvik;

/** The renderer's natives, as the Android app's GL thread calls them. */
public final class PlankfallRenderer {
  /** Loads the library the way the app does (the VM then calls JNI_OnLoad). */
  public static void load(String path) {
    System.load(path);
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

  public static void touchMove(int id, float x, float y) {
    nativeTouchesMove(new int[] {id}, new float[] {x}, new float[] {y});
  }
}
