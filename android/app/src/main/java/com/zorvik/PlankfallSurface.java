package com.zorvik;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

/** The GL ES 2.0 surface: forwards touches to the library on the render thread. */
public class PlankfallSurface extends GLSurfaceView {
  private final PlankfallRenderer renderer;

  public PlankfallSurface(Context context) {
    super(context);
    setEGLContextClientVersion(2);
    setPreserveEGLContextOnPause(true);
    renderer = new PlankfallRenderer((Plankfall) context);
    setRenderer(renderer);
    setRenderMode(RENDERMODE_CONTINUOUSLY);
    setFocusableInTouchMode(true);
  }

  void pauseGame() {
    queueEvent(PlankfallRenderer::nativeOnPause);
    onPause();
  }

  void resumeGame() {
    onResume();
    queueEvent(PlankfallRenderer::nativeOnResume);
  }

  @Override
  public boolean onTouchEvent(MotionEvent event) {
    final int action = event.getActionMasked();
    final int index = event.getActionIndex();
    final int id = event.getPointerId(index);
    final float x = event.getX(index), y = event.getY(index);
    switch (action) {
      case MotionEvent.ACTION_DOWN:
      case MotionEvent.ACTION_POINTER_DOWN:
        queueEvent(() -> PlankfallRenderer.nativeTouchesBegin(id, x, y));
        return true;
      case MotionEvent.ACTION_UP:
      case MotionEvent.ACTION_POINTER_UP:
        queueEvent(() -> PlankfallRenderer.nativeTouchesEnd(id, x, y));
        return true;
      case MotionEvent.ACTION_MOVE:
      case MotionEvent.ACTION_CANCEL: {
        final int n = event.getPointerCount();
        final int[] ids = new int[n];
        final float[] xs = new float[n], ys = new float[n];
        for (int i = 0; i < n; i++) {
          ids[i] = event.getPointerId(i);
          xs[i] = event.getX(i);
          ys[i] = event.getY(i);
        }
        if (action == MotionEvent.ACTION_MOVE) {
          queueEvent(() -> PlankfallRenderer.nativeTouchesMove(ids, xs, ys));
        } else {
          queueEvent(() -> PlankfallRenderer.nativeTouchesCancel(ids, xs, ys));
        }
        return true;
      }
      default:
        return super.onTouchEvent(event);
    }
  }
}
