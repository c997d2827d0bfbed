/*
 * Runs an Application on a desktop through SDL and OpenGL ES 2.0. run() is the spine: it
 * configures folders and settings, opens the window, launches the application, then alternates
 * between feeding SDL events to handleEvent() and drawing through the Director, and finally tears
 * everything down. Mouse and finger events are turned into director touches in window pixels,
 * scaled by the pixel ratio that updateFrameSize() keeps current. The last ordinary window
 * geometry is tracked apart from the maximised and fullscreen flags, so that both survive into the
 * settings store. Order matters at both ends: the store is claimed before the window place is read
 * from it, and closed only after closeWindow() has written the place back.
 */
#include "engine/host/DesktopHost.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/host/WindowIcon.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/GLState.h"
#include "engine/render/Screenshot.h"
#include "engine/render/ShaderCache.h"
#include "engine/textures/TextureCache.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces AddressSanitizer through __has_feature and GCC through __SANITIZE_ADDRESS__. The
// tests are nested because a preprocessor without __has_feature could not parse the call on the
// same line as the defined() check.
#define PF_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PF_LEAK_CHECKED 1
#endif
#ifdef PF_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace eng {
namespace {

// Leak-checked builds only: the GL driver is unloaded when the video subsystem quits, and the
// leak check at exit would then report everything its globals still point to. Keep every library
// loaded so far (the driver among them) mapped for good.
void keepLoadedLibrariesForLeakCheck() {
#ifdef PF_LEAK_CHECKED
  // The names are gathered first and reopened after the walk, so that dlopen is not called from
  // inside the loader's own iteration.
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        // The main program is listed with an empty name; there is nothing to pin for it.
        if (info->dlpi_name && info->dlpi_name[0])
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        // Anything but zero would stop the walk at this library.
        return 0;
      },
      &names);
  // RTLD_NOLOAD loads nothing new, it only finds what is already mapped; RTLD_NODELETE then marks
  // that library as not to be unmapped. The returned handle is not needed, as the mark outlasts
  // it.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

DesktopHost::DesktopHost(HostOptions options) : m_options(std::move(options)) {}

// Covers the early returns of run(), which leave a half-opened window behind. After a full run it
// finds the members already cleared and does nothing.
DesktopHost::~DesktopHost() {
  closeWindow();
}

// The height is chosen first and the width follows from it. A display 768 high gives 691 and a
// width of 460; one 1080 high would allow 972, so the cap makes it 960 by 640. Only when that
// width exceeds nine tenths of the display is the width fixed first and the height derived from
// it.
void DesktopHost::fitPortraitWindow(int displayWidth, int displayHeight, int& width, int& height) {
  // 2:3 like the design area, at most the design size, leaving room for panels and title bar.
  height = std::min(960, static_cast<int>(displayHeight * 0.9f));
  width = height * 2 / 3;
  if (width > displayWidth * 0.9f) {
    width = static_cast<int>(displayWidth * 0.9f);
    height = width * 3 / 2;
  }
  // 160 x 240 is 2:3 as well, so the floors keep the shape. On a tiny display they win over
  // fitting.
  width = std::max(width, 160);
  height = std::max(height, 240);
}

namespace {
// The start of the host's messages: the application's name in lower case.
std::string messagePrefix(const Application* app) {
  std::string name = app ? app->getName() : "host";
  // tolower is undefined for negative values, which a plain char can hold for bytes outside ASCII;
  // hence the detour through unsigned char.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}
}  // namespace

// Applies the options that must be settled before a window exists. Each failure explains itself on
// stderr and returns false, which run() turns into exit status 2.
bool DesktopHost::configure() {
  const std::string prefix = messagePrefix(m_app);
  if (m_options.verbose) setLogVerbose(true);
  if (!m_options.dataDir.empty()) {
    std::error_code ec;
    // The error_code overload keeps file system errors from throwing; a path that cannot be
    // examined is reported like a missing one.
    if (!std::filesystem::exists(m_options.dataDir, ec)) {
      std::fprintf(stderr, "%s: data folder %s does not exist\n", prefix.c_str(), m_options.dataDir.c_str());
      return false;
    }
    if (!std::filesystem::is_directory(m_options.dataDir, ec)) {
      std::fprintf(stderr, "%s: --data %s is not a folder (give the packaged data folder)\n", prefix.c_str(),
                   m_options.dataDir.c_str());
      return false;
    }
    FileUtils::getInstance()->setDataRoot(m_options.dataDir);
  }
  // Checked even without a data folder option, since the default root may be missing too.
  if (!std::filesystem::is_directory(FileUtils::getInstance()->getDataRoot())) {
    std::fprintf(stderr, "%s: no data folder at %s (build it, or pass --data DIR)\n", prefix.c_str(),
                 FileUtils::getInstance()->getDataRoot().c_str());
    return false;
  }
  // The folder has to be set before claimStore(), so that the claim is made on the store this run
  // will use.
  if (!m_options.saveDir.empty()) UserDefault::setStoreDirectory(m_options.saveDir);
  if (std::string why; !UserDefault::claimStore(&why)) {
    std::fprintf(stderr, "%s: %s\n", prefix.c_str(), why.c_str());
    return false;
  }
  log("host: data %s, settings %s", FileUtils::getInstance()->getDataRoot().c_str(),
      UserDefault::getStoreFilePath().c_str());
  return true;
}

// Returns false as soon as a step fails, leaving what was already created in the members;
// closeWindow() releases exactly those parts.
bool DesktopHost::openWindow(const char* title) {
  // SDL picks its video driver during SDL_InitSubSystem, so this hint has to come before it.
  if (m_options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // A finger must not also arrive as a mouse drag, nor the mouse as a finger.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Without this a fullscreen window may minimise itself when another window takes the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logError("host: no video: %s (no display? --headless renders offscreen)", SDL_GetError());
    return false;
  }
  m_sdlVideo = true;
  // Without a display SDL falls back to drawing offscreen: an endless run nobody can see or stop.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // Remembered for drawFrame(), which has to throttle such a surface itself.
  m_offscreen = driver == "offscreen" || driver == "dummy";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // Only an endless run that nobody asked to be offscreen is refused. A frame limit ends by
  // itself, and a driver named in SDL_VIDEODRIVER counts as a deliberate choice.
  if (!m_options.headless && m_options.frames == 0 && (!asked || !*asked) &&
      (driver == "offscreen" || driver == "dummy")) {
    logError("host: no display to open a window on (--headless renders offscreen)");
    return false;
  }
  // Attributes are read when the window and context are created, so all of them are set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  int w = m_options.width, h = m_options.height;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  WindowPlace place;
  bool restored = false;
  // Both sizes must be given to count: a width without a height is replaced along with it.
  if (w == 0 || h == 0) {
    if (m_options.headless) {
      w = 640, h = 960;
    } else {
      // The initial value is the size used if neither query below succeeds. Usable bounds leave
      // out panels and docks; the full display bounds are second best.
      SDL_Rect usable{0, 0, 640, 960};
      if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
      fitPortraitWindow(usable.w, usable.h, w, h);
      if (loadWindowPlace(place)) {
        std::vector<Area> areas;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
          SDL_Rect r;
          if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            areas.push_back({r.x, r.y, r.w, r.h});
        }
        // The place is adjusted either way: false means it was moved to the centre of a display,
        // not that it is useless, so it is taken over in both cases.
        if (!fitWindowPlace(place, areas))
          log("host: the stored window place is off every display; centred instead");
        x = place.x, y = place.y, w = place.width, h = place.height;
        restored = true;
      }
    }
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (restored && place.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  m_window = SDL_CreateWindow(title, x, y, w, h, flags);
  if (!m_window) {
    logError("host: cannot open a window: %s", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(m_window, 160, 240);
  if (!m_options.headless)
    setWindowIconFromPng(
        m_window,
        (std::filesystem::path(FileUtils::getInstance()->getDataRoot()) / kWindowIconFile).string());
  // Seeds the windowed geometry with the requested one. If the window opens maximised,
  // noteWindowedPlace() leaves these values alone, and the stored place survives for the next
  // save; otherwise it replaces them, including the centring placeholders, with the real position.
  m_windowedX = x, m_windowedY = y, m_windowedWidth = w, m_windowedHeight = h;
  noteWindowedPlace();
  // Fullscreen comes after the windowed place is noted, so there is a geometry to return to. A
  // refusal is only logged and the run goes on in a window.
  if (restored && place.fullscreen && SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    log("host: fullscreen failed: %s", SDL_GetError());
  m_context = SDL_GL_CreateContext(m_window);
  if (!m_context) {
    logError("host: no OpenGL ES 2.0 context: %s", SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
  // Done once the context exists, because by then the GL driver's libraries are loaded and can be
  // pinned.
  keepLoadedLibrariesForLeakCheck();
  // Headless frames need no pacing by the display; on screen vsync paces them when available.
  SDL_GL_SetSwapInterval(m_options.headless ? 0 : 1);
  gl::setHasContext(true);
  log("host: %s window %dx%d, %s on %s", SDL_GetCurrentVideoDriver(), w, h,
      reinterpret_cast<const char*>(glGetString(GL_VERSION)),
      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  // Gives the director the real pixel size before the application launches and lays out its first
  // scene.
  updateFrameSize();
  return true;
}

// Undoes openWindow() in reverse: place saved while the window can still be queried, context
// before window, subsystem last. Each part is guarded by its own member, so a partly opened window
// or a second call is handled.
void DesktopHost::closeWindow() {
  saveWindowPlace();
  if (m_context) {
    // Textures and programs die with the context; let them forget their GL names.
    TextureCache::getInstance()->reloadAllTextures();
    ShaderCache::getInstance()->reloadDefaultShaders();
    gl::setHasContext(false);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    m_context = nullptr;
  }
  if (m_window) {
    SDL_DestroyWindow(m_window);
    m_window = nullptr;
  }
  if (m_sdlVideo) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m_sdlVideo = false;
  }
}

void DesktopHost::updateFrameSize() {
  if (!m_window) return;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(m_window, &ww, &wh);
  SDL_GL_GetDrawableSize(m_window, &dw, &dh);
  // Keeps the last good size when a dimension is zero, which also protects the division below.
  if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return;
  // Events arrive in window units while the director works in drawable pixels. A 640-wide window
  // with a 1280-wide drawable gives 2, and touch() then maps window point (100, 50) to pixel (200,
  // 100). The ratio of the widths serves both axes.
  m_pixelRatio = static_cast<float>(dw) / static_cast<float>(ww);
  Director::getInstance()->setFrameSize(static_cast<float>(dw), static_cast<float>(dh));
  log("host: frame %dx%d pixels", dw, dh);
}

void DesktopHost::touch(TouchPhase phase, int id, float windowX, float windowY) {
  Director* director = Director::getInstance();
  std::vector<TouchPoint> points{{id, windowX * m_pixelRatio, windowY * m_pixelRatio}};
  if (isLogVerbose()) {
    Vec2 design = director->convertToGL({points[0].x, points[0].y});
    log("host: touch %s id=%d window=(%.0f,%.0f) design=(%.1f,%.1f)", touchPhaseName(phase), id, windowX,
        windowY, design.x, design.y);
  }
  director->handleTouches(phase, points);
}

void DesktopHost::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      log("host: quit");
      m_quit = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A second press while the button is held is dropped, so touch 0 cannot begin twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || m_mouseDown) break;
      m_mouseDown = true;
      // The last position is kept because enterBackground() has no event to take one from when it
      // cancels the touch.
      m_mouseX = static_cast<float>(e.button.x), m_mouseY = static_cast<float>(e.button.y);
      touch(TouchPhase::Began, 0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
      m_mouseX = static_cast<float>(e.motion.x), m_mouseY = static_cast<float>(e.motion.y);
      touch(TouchPhase::Moved, 0, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      // After enterBackground() has cancelled the touch the flag is clear, so the late release is
      // swallowed and no Ended follows a Cancelled.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseDown) break;
      m_mouseDown = false;
      touch(TouchPhase::Ended, 0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are normalised to the window.
      int ww = 0, wh = 0;
      if (m_window) {
        SDL_GetWindowSize(m_window, &ww, &wh);
      } else {
        // With no window to ask, the size is worked back from the director's frame by dividing out
        // the pixel ratio that touch() multiplies in again.
        Size frame = Director::getInstance()->getFrameSize();
        ww = static_cast<int>(frame.width / m_pixelRatio);
        wh = static_cast<int>(frame.height / m_pixelRatio);
      }
      float x = e.tfinger.x * static_cast<float>(ww), y = e.tfinger.y * static_cast<float>(wh);
      long long key = static_cast<long long>(e.tfinger.fingerId);
      auto it = m_fingers.find(key);
      if (e.type == SDL_FINGERDOWN) {
        if (it != m_fingers.end()) break;  // already down
        // Like a phone's pointer ids: the smallest free one (the mouse is 0).
        int id = 1;
        // With ids 1 and 3 down, the search passes 1 and settles on 2.
        while (std::any_of(m_fingers.begin(), m_fingers.end(),
                           [id](const auto& f) { return f.second.id == id; }))
          ++id;
        m_fingers[key] = {id, x, y};
        touch(TouchPhase::Began, id, x, y);
      } else {
        // This also drops the rest of a gesture that enterBackground() cancelled, as it empties
        // the map.
        if (it == m_fingers.end()) break;  // never seen going down
        // Copied out because the erase below invalidates the iterator. Erasing before the dispatch
        // also means the id is already free when the Ended touch is handled.
        int id = it->second.id;
        it->second.x = x, it->second.y = y;
        if (e.type == SDL_FINGERUP) m_fingers.erase(it);
        touch(e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, id, x, y);
      }
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode key = e.key.keysym.sym;
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt)) {
        // Key repeat is ignored, or holding the key would flip the window back and forth.
        if (!e.key.repeat) toggleFullscreen();
      } else if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
        if (e.key.repeat) break;
        log("host: back key");
        Director::getInstance()->handleKeyBack();
      } else if (key == SDLK_MENU || key == SDLK_APPLICATION) {
        if (!e.key.repeat) Director::getInstance()->handleKeyMenu();
      }
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          noteWindowedPlace();
          updateFrameSize();
          break;
        case SDL_WINDOWEVENT_MOVED:
          noteWindowedPlace();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // Remembered so that a focus event alone does not bring a window to the foreground while
          // it is still minimised; RESTORED clears it.
          m_minimized = true;
          enterBackground();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          enterBackground();
          break;
        case SDL_WINDOWEVENT_RESTORED:
          m_minimized = false;
          enterForeground();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!m_minimized) enterForeground();
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      enterBackground();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      enterForeground();
      break;
    default:
      break;
  }
}

// Minimising can arrive together with a focus loss or an app event, so the flag lets only the
// first one through. Touches are cancelled before the application is told, so it goes to the
// background with no finger left down.
void DesktopHost::enterBackground() {
  if (m_background) return;
  m_background = true;
  // A finger cannot stay down while the app is away.
  if (m_mouseDown) {
    m_mouseDown = false;
    touch(TouchPhase::Cancelled, 0, m_mouseX, m_mouseY);
  }
  std::map<long long, Finger> fingers;
  // Emptying the map before dispatching means that the loop runs over a private copy and every id
  // is free again.
  fingers.swap(m_fingers);
  for (const auto& [key, f] : fingers) touch(TouchPhase::Cancelled, f.id, f.x, f.y);
  log("host: enters background");
  if (m_app) m_app->applicationDidEnterBackground();
}

// The counterpart of enterBackground(), with the same guard: the application gets one call per
// return, and none if it had not left.
void DesktopHost::enterForeground() {
  if (!m_background) return;
  m_background = false;
  log("host: comes to foreground");
  if (m_app) m_app->applicationWillEnterForeground();
}

void DesktopHost::toggleFullscreen() {
  if (!m_window) return;
  // Holds the state before the switch, so below "full" means that fullscreen is being left.
  bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // Last chance to record the ordinary geometry, as noteWindowedPlace() ignores a fullscreen
  // window.
  if (!full) noteWindowedPlace();
  if (SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    log("host: fullscreen toggle failed: %s", SDL_GetError());
    return;
  }
  // Not every window manager (or none at all) gives the old place back.
  if (full && m_windowedWidth > 0 && !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED)) {
    SDL_SetWindowSize(m_window, m_windowedWidth, m_windowedHeight);
    SDL_SetWindowPosition(m_window, m_windowedX, m_windowedY);
  }
  log("host: %s", full ? "windowed" : "fullscreen");
  updateFrameSize();
}

void DesktopHost::noteWindowedPlace() {
  if (!m_window) return;
  const Uint32 f = SDL_GetWindowFlags(m_window);
  // Geometry in these states is the display's or meaningless, and recording it would lose the size
  // to go back to. The desktop fullscreen flag includes the SDL_WINDOW_FULLSCREEN bit, so both
  // kinds are caught.
  if (f & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(m_window, &x, &y);
  SDL_GetWindowSize(m_window, &w, &h);
  if (w <= 0 || h <= 0) return;
  m_windowedX = x, m_windowedY = y, m_windowedWidth = w, m_windowedHeight = h;
}

namespace {
// Returns a temporary; the c_str() taken from it in the calls below stays valid until the end of
// the full expression, which covers the store call.
std::string windowKey(const char* name) {
  return std::string(DesktopHost::kWindowKeyPrefix) + name;
}
}  // namespace

// Writes to the argument only on success, so a caller's defaults stay intact otherwise.
bool DesktopHost::loadWindowPlace(WindowPlace& place) {
  UserDefault* store = UserDefault::getInstance();
  WindowPlace p;
  p.width = store->getIntegerForKey(windowKey("width").c_str(), 0);
  p.height = store->getIntegerForKey(windowKey("height").c_str(), 0);
  // Nothing stored yet, or nothing a window could have.
  if (p.width <= 0 || p.height <= 0 || p.width > 100000 || p.height > 100000) return false;
  // The position is not range-checked: negative values are normal for a display left of or above
  // the main one. fitWindowPlace() decides whether it can be used.
  p.x = store->getIntegerForKey(windowKey("x").c_str(), 0);
  p.y = store->getIntegerForKey(windowKey("y").c_str(), 0);
  p.maximized = store->getBoolForKey(windowKey("maximized").c_str(), false);
  p.fullscreen = store->getBoolForKey(windowKey("fullscreen").c_str(), false);
  place = p;
  return true;
}

void DesktopHost::storeWindowPlace(const WindowPlace& p) {
  UserDefault* store = UserDefault::getInstance();
  store->setIntegerForKey(windowKey("x").c_str(), p.x);
  store->setIntegerForKey(windowKey("y").c_str(), p.y);
  store->setIntegerForKey(windowKey("width").c_str(), p.width);
  store->setIntegerForKey(windowKey("height").c_str(), p.height);
  store->setBoolForKey(windowKey("maximized").c_str(), p.maximized);
  store->setBoolForKey(windowKey("fullscreen").c_str(), p.fullscreen);
}

// Makes a stored place usable on the displays present now and returns whether its position could
// be kept. On a 1920 x 1080 display at the origin, a 640 x 960 window at x 1900 shows only 20 of
// the 64 pixels required, so it is moved to (640, 60) and the result is false. With no displays
// known, only the minimum size is enforced.
bool DesktopHost::fitWindowPlace(WindowPlace& p, const std::vector<Area>& displays) {
  p.width = std::max(p.width, 160);
  p.height = std::max(p.height, 240);
  if (displays.empty()) return true;
  // The title bar strip must be on a display far enough to be grabbed.
  constexpr int kStrip = 40, kGrabW = 64, kGrabH = 20;
  // Length shared by two intervals, 0 when they are apart.
  auto overlap = [](int a0, int a1, int b0, int b1) {
    return std::max(0, std::min(a1, b1) - std::max(a0, b0));
  };
  const Area* home = nullptr;
  for (const Area& d : displays) {
    // Half of the 40-pixel strip must show: a window at y -20 on a display starting at 0 still
    // passes, one at -21 does not.
    if (overlap(p.x, p.x + p.width, d.x, d.x + d.w) >= std::min(kGrabW, p.width) &&
        overlap(p.y, p.y + kStrip, d.y, d.y + d.h) >= kGrabH) {
      home = &d;
      break;
    }
  }
  // Taken before the fallback below, which makes home non-null in every case.
  const bool onScreen = home != nullptr;
  if (!home) home = &displays.front();
  const Area& d = *home;
  if (d.w > 0 && d.h > 0) {
    // The display caps the size, but the minimum wins if the display is smaller still. A kept
    // position is not shifted after shrinking.
    if (p.width > d.w) p.width = std::max(160, d.w);
    if (p.height > d.h) p.height = std::max(240, d.h);
  }
  if (!onScreen) {
    // Display coordinates share one desktop, so the display's own offset has to be added.
    p.x = d.x + (d.w - p.width) / 2;
    p.y = d.y + (d.h - p.height) / 2;
  }
  return onScreen;
}

// Stores the windowed geometry together with the current flags, so a maximised window reopens
// maximised and can still be restored to its former size. Headless runs leave the user's stored
// place alone.
void DesktopHost::saveWindowPlace() {
  if (!m_window || m_options.headless) return;
  const Uint32 f = SDL_GetWindowFlags(m_window);
  // Refreshes the geometry if the window is in its ordinary state and otherwise keeps the last one
  // noted.
  noteWindowedPlace();
  if (m_windowedWidth <= 0 || m_windowedHeight <= 0) return;
  WindowPlace p;
  p.x = m_windowedX, p.y = m_windowedY, p.width = m_windowedWidth, p.height = m_windowedHeight;
  p.maximized = (f & SDL_WINDOW_MAXIMIZED) != 0;
  p.fullscreen = (f & SDL_WINDOW_FULLSCREEN) != 0;
  storeWindowPlace(p);
  log("host: window place kept: %d,%d %dx%d%s%s", p.x, p.y, p.width, p.height,
      p.maximized ? " maximised" : "", p.fullscreen ? " fullscreen" : "");
}

// The two fills beside a pillarboxed game: horizontal bands blending the director's top colour
// into its bottom one, cleared through the scissor (no shader needed).
void DesktopHost::drawSideFills(const Size& frame, const Rect& viewport) {
  Director* director = Director::getInstance();
  const Color3B top = director->getSideFillTop();
  const Color3B bottom = director->getSideFillBottom();
  constexpr int kBands = 48;
  // Rounded the same way as the viewport in drawFrame(), so fills and game meet without a gap. In
  // a 1600 x 900 window the game is 600 wide from 500 to 1100, leaving 500 pixels on each side.
  const GLint left = static_cast<GLint>(std::lround(viewport.origin.x));
  const GLint right = static_cast<GLint>(std::lround(viewport.origin.x + viewport.size.width));
  // glClear ignores the viewport but obeys the scissor, which is what confines each clear to its
  // strip.
  glEnable(GL_SCISSOR_TEST);
  for (int band = 0; band < kBands; ++band) {
    // Each band ends on the same rounded row where the next one starts: at height 900 the first
    // two are 0 to 19 and 19 to 38.
    const GLint y0 = static_cast<GLint>(std::lround(frame.height * band / kBands));
    const GLint y1 = static_cast<GLint>(std::lround(frame.height * (band + 1) / kBands));
    // GL's rows run bottom to top: band 0 is the bottom colour.
    const float t = (band + 0.5f) / kBands;
    glClearColor((bottom.r + (top.r - bottom.r) * t) / 255.f, (bottom.g + (top.g - bottom.g) * t) / 255.f,
                 (bottom.b + (top.b - bottom.b) * t) / 255.f, 1.f);
    glScissor(0, y0, left, y1 - y0);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(right, y0, static_cast<GLsizei>(frame.width) - right, y1 - y0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Left on, the scissor would clip the scene to the last strip.
  glDisable(GL_SCISSOR_TEST);
}

// With fixedStep the frame advances by exactly one animation interval, whatever the real time
// taken; otherwise the director measures it. keepFrame skips the swap, after which the back
// buffer's contents could no longer be relied on for a screenshot.
void DesktopHost::drawFrame(bool fixedStep, bool keepFrame) {
  Director* director = Director::getInstance();
  if (gl::hasContext()) {
    Size frame = director->getFrameSize();
    Rect vp = director->getViewportRect();
    // Clear the whole window first: the cropped viewport never leaves stale pixels at the edges.
    glViewport(0, 0, static_cast<GLsizei>(frame.width), static_cast<GLsizei>(frame.height));
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (director->isPillarboxed()) drawSideFills(frame, vp);
    glViewport(static_cast<GLint>(std::lround(vp.origin.x)), static_cast<GLint>(std::lround(vp.origin.y)),
               static_cast<GLsizei>(std::lround(vp.size.width)),
               static_cast<GLsizei>(std::lround(vp.size.height)));
  }
  if (fixedStep) {
    director->step();
  } else {
    director->mainLoop();
  }
  if (m_window && !keepFrame) SDL_GL_SwapWindow(m_window);
  // The offscreen driver's surface is a pbuffer, whose swap does nothing and so never throttles:
  // without a flush Mesa queues every frame's commands and uploads without end, and with only a
  // flush the frames still run ahead of the renderer by some 45 MB of queued work. Finishing each
  // frame keeps a headless run flat for about 9 % of its speed.
  if (m_offscreen) glFinish();
}

namespace {

// Start-up time: the bench (BM_StartupToFirstFrame) starts the game with PF_FIRST_FRAME_FD naming a
// pipe and takes the time when a byte arrives; --verbose logs the time since the host was loaded.
const auto g_hostLoaded = std::chrono::steady_clock::now();

double msSinceLoad() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_hostLoaded).count();
}

void reportFirstFrame() {
  log("host: first frame drawn %.1f ms after start",
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_hostLoaded).count());
  if (const char* fd = std::getenv("PF_FIRST_FRAME_FD"); fd && *fd) {
    const int n = std::atoi(fd);
    const char byte = 1;
    // Descriptors 0 to 2 are the standard streams and are left alone; this also rejects text that
    // atoi reads as 0. Closing after the byte gives the reader an end of file from this side.
    if (n > 2 && ::write(n, &byte, 1) == 1) ::close(n);
  }
}

}  // namespace

namespace {

// SIGTERM and SIGINT end the run the way closing the window does, whenever they come: the
// handler only notes them, the frame loop ends at its next turn (SDL keeps a handler that is
// already installed, so this one also covers the time before the window and after it).
std::atomic<bool> terminationAsked{false};

void noteTermination(int) {
  // A signal handler may do very little; setting an atomic flag is enough, and the logging is left
  // to the loop.
  terminationAsked.store(true);
}

void catchTermination() {
  struct sigaction action {};
  action.sa_handler = noteTermination;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGTERM, SIGINT}) sigaction(sig, &action, nullptr);
}

}  // namespace

// Returns 0 for a normal run, 2 when configuration fails, and 1 when the window, the launch or the
// final screenshot fails. The early returns skip the teardown at the end and leave the window to
// the destructor.
int DesktopHost::run(Application& app) {
  m_app = &app;
  catchTermination();
  if (!configure()) return 2;
  app.applicationWillStart();
  log("host: start-up %.1f ms: configured", msSinceLoad());
  if (!openWindow(app.getName().c_str())) return 1;
  log("host: start-up %.1f ms: window and GL context", msSinceLoad());
  // The backend is in place before the application launches, so its first scene can already play
  // sound.
  if (!m_options.mute) AudioEngine::getInstance()->setBackend(createSdlMixerBackend());
  log("host: start-up %.1f ms: audio", msSinceLoad());
  if (!app.applicationDidFinishLaunching()) {
    logError("host: the application did not start");
    return 1;
  }
  log("host: start-up %.1f ms: application launched", msSinceLoad());
  Director* director = Director::getInstance();
  const bool fixed = m_options.frames > 0 || m_options.fixedSteps;
  // Read after the launch, where the application sets its interval. It is read once, so a later
  // change does not alter the pacing here.
  const auto interval = std::chrono::duration<double>(director->getAnimationInterval());
  int drawn = 0;
  int status = 0;
  auto next = std::chrono::steady_clock::now();
  while (!m_quit && !director->isEnded()) {
    if (terminationAsked.load()) {
      log("host: asked to end");
      break;
    }
    SDL_Event e;
    if (!director->isAnimating() && !fixed) {
      // Nothing to draw while in the background: wait for events instead of spinning.
      if (SDL_WaitEventTimeout(&e, 100)) handleEvent(e);
    }
    while (SDL_PollEvent(&e)) handleEvent(e);
    if (m_quit) break;
    if (!director->isAnimating() && !fixed) continue;
    // Worked out before drawing because drawFrame() must know not to swap. With 3 frames asked
    // for, the third turn has drawn at 2, and 2 + 1 reaches the limit.
    bool last = m_options.frames > 0 && drawn + 1 >= m_options.frames;
    drawFrame(fixed, last && !m_options.screenshotPath.empty());
    if (++drawn == 1) reportFirstFrame();
    if (last) {
      if (!m_options.screenshotPath.empty()) {
        Size frame = director->getFrameSize();
        if (gl::saveFramebufferToPng(m_options.screenshotPath, static_cast<int>(frame.width),
                                     static_cast<int>(frame.height))) {
          log("host: wrote %s after %d frames", m_options.screenshotPath.c_str(), drawn);
        } else {
          status = 1;
        }
      }
      break;
    }
    // Only a headless run with fixed steps goes flat out; a fixed-step run on screen is still
    // paced so it can be watched.
    if (!fixed || !m_options.headless) {
      // Pace to the animation interval when the display does not (no vsync, offscreen).
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(interval);
      auto now = std::chrono::steady_clock::now();
      if (next > now) {
        std::this_thread::sleep_until(next);
      } else if (now - next > std::chrono::milliseconds(100)) {
        // After falling more than 100 ms behind, as when returning from the background, the
        // schedule restarts from now instead of rushing out frames to catch up.
        next = now;
      }
    }
  }
  // Clean quit: the scene exits, the app object goes, then sound and the window.
  if (!director->isEnded()) {
    // end() only files a request; the step carries it out, and it does so even while animation is
    // stopped. It happens here because the scene's exit may still need sound and the GL context.
    director->end();
    director->step();
  }
  AudioEngine::end();
  closeWindow();  // keeps the window's place in the store first
  // Comes after closeWindow(), whose saved window place has to be in the store before it closes.
  UserDefault::getInstance()->close();
  m_app = nullptr;
  return status;
}

}  // namespace eng
