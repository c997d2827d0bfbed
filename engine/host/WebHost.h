#pragma once

// The browser host (WebAssembly builds): the same engine and application as the desktop host, in a
// page's canvas. The page (web/shell.html) preloads the packaged data folder at /data and mounts
// the settings folder /save on the browser's IndexedDB before main() runs.
//
// - A WebGL 1 context on the canvas; the canvas's backing store follows its CSS size times the
//   device pixel ratio (sharp on high-density screens) every frame, so resizes and rotation reach
//   the director as frame sizes and the desktop's viewport rule applies (never stretched).
// - Input: the mouse (left button) and the first finger of a touch screen are touch 0; further
//   fingers are ignored. Escape and Backspace (and the browser's back, caught by the page) are the
//   back key.
// - A hidden tab is the background, as a phone's: touches are cancelled and the application pauses
//   and goes quiet; a visible one comes back to the foreground.
// - Frames come from the browser's animation frames; `fixedSteps` (scripts, --frames) makes each a
//   1/60 s step. With --frames N the loop stops after N frames and the canvas keeps the last one.
// - Every save of the settings store is copied to IndexedDB (FS.syncfs); when the store cannot be
//   kept there the player is told once, and plays on with a store for this visit only.

#include <string>

#include "engine/host/Application.h"
#include "engine/host/HostOptions.h"

namespace eng {

enum class TouchPhase;

class WebHost {
 public:
  explicit WebHost(HostOptions options);
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // Configures, makes the GL context, starts audio and the application, then hands the frames
  // to the browser. Returns at once (the page lives on); a status other than 0 means it did not start.
  int start(Application& app);
  // Called when the page ends the loop (director ended, --frames done); `status` as the desktop's.
  void setFinishedListener(void (*listener)(int status)) { m_finished = listener; }

  // Entry points for the page's callbacks.
  void frame();
  void pointer(TouchPhase phase, int id, float cssX, float cssY);
  void backKey();
  void visibility(bool hidden);

  static WebHost* current();
  static constexpr const char* kDataRoot = "/data";
  static constexpr const char* kSaveDir = "/save";

 private:
  void updateFrameSize();
  void finish(int status);

  HostOptions m_options;
  Application* m_app = nullptr;
  void (*m_finished)(int) = nullptr;
  int m_context = 0;
  int m_drawn = 0;
  bool m_background = false;
  bool m_done = false;
  int m_activeTouch = -1;  // the id of the finger (or -2: the mouse) that is touch 0, -1 for none
  float m_lastX = 0.f, m_lastY = 0.f;
  int m_width = 0, m_height = 0;
  double m_ratio = 1.0;
};

}  // namespace eng
