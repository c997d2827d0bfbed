#pragma once

// The SDL2 desktop host: a portrait window with a GL ES 2.0 context, input translated into the
// director's touches and keys, lifecycle events into the application's background/foreground
// callbacks, and the frame loop. With --headless it renders through SDL's offscreen driver, and
// --screenshot/--frames make it a deterministic renderer for tests and tools.
//
// Input: a mouse drag (left button) is touch 0; real touch-screen fingers are touches 1, 2, ...
// (SDL's mouse events synthesised from fingers are ignored). Escape, Backspace and the Android back
// key are the back key; F11 and Alt+Enter toggle fullscreen.
//
// A window on screen (not --headless) keeps its place between runs: its windowed position and size
// and whether it was maximised or fullscreen are saved in the settings store when it closes, under
// the "desktop.window." keys (the game's own keys never start so), and the next window opens the
// same way unless --size says otherwise. A stored place off every display falls back to the
// centre of the first one, a stored size larger than the display shrinks to fit it.

#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/host/Application.h"
#include "engine/host/HostOptions.h"

union SDL_Event;
struct SDL_Window;

namespace eng {

enum class TouchPhase;

class DesktopHost {
 public:
  explicit DesktopHost(HostOptions options);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Applies what needs no window: log verbosity, data folder, save folder. False with a message
  // on stderr when the data folder does not exist.
  bool configure();
  // Video, window and GL ES 2.0 context; the director gets the drawable size as frame size.
  bool openWindow(const char* title);
  void closeWindow();
  // The whole life of the app: configure, window, audio, launch, frames until quit. Exit status.
  int run(Application& app);

  // The app told about background/foreground (run() sets it; tests may too).
  void setApplication(Application* app) { m_app = app; }
  // One SDL event into the engine (public for tests).
  void handleEvent(const SDL_Event& event);
  // Draws one frame: viewport, clear, one director frame, and (unless keepFrame) the buffer swap.
  void drawFrame(bool fixedStep, bool keepFrame = false);
  // The fills beside the game when the window is wider than the design (Director::isPillarboxed).
  static void drawSideFills(const Size& frame, const Rect& viewport);

  bool isQuitRequested() const { return m_quit; }
  bool isInBackground() const { return m_background; }
  SDL_Window* getWindow() const { return m_window; }
  // Drawable pixels per window coordinate (HiDPI displays report events in window coordinates).
  float getPixelRatio() const { return m_pixelRatio; }

  // Initial portrait window size for a display of the given usable size.
  static void fitPortraitWindow(int displayWidth, int displayHeight, int& width, int& height);

  // The window's place as kept in the settings store.
  struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool maximized = false;
    bool fullscreen = false;
  };
  static constexpr const char* kWindowKeyPrefix = "desktop.window.";
  // The stored place, or false when none was stored (or it is unusable).
  static bool loadWindowPlace(WindowPlace& place);
  static void storeWindowPlace(const WindowPlace& place);
  // Fits a stored place to the displays' usable areas (SDL rectangles as x, y, w, h): a window
  // whose title bar would be on no display is centred on the first one, and one larger than its
  // display shrinks to fit it. Returns false when the place had to be moved.
  struct Area {
    int x, y, w, h;
  };
  static bool fitWindowPlace(WindowPlace& place, const std::vector<Area>& displays);
  // Saves the window's place now (closeWindow does it too); nothing for a headless window.
  void saveWindowPlace();

 private:
  void updateFrameSize();
  void enterBackground();
  void enterForeground();
  void toggleFullscreen();
  void touch(TouchPhase phase, int id, float windowX, float windowY);

  HostOptions m_options;
  SDL_Window* m_window = nullptr;
  void* m_context = nullptr;
  Application* m_app = nullptr;
  bool m_sdlVideo = false;
  bool m_offscreen = false;
  bool m_quit = false;
  bool m_background = false;
  bool m_minimized = false;
  bool m_mouseDown = false;
  float m_pixelRatio = 1.f;
  struct Finger {
    int id;
    float x, y;  // last window position
  };
  std::map<long long, Finger> m_fingers;
  float m_mouseX = 0.f, m_mouseY = 0.f;
  // The last windowed (neither maximised nor fullscreen) place, kept while fullscreen.
  int m_windowedX = 0, m_windowedY = 0, m_windowedWidth = 0, m_windowedHeight = 0;
  void noteWindowedPlace();
};

}  // namespace eng
