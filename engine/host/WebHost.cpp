#ifdef __EMSCRIPTEN__
#include "engine/host/WebHost.h"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/GLState.h"

// Main-thread time of the frames since the page last asked (the figures script): the director's
// frame and the GL calls it issues; the browser draws them afterwards, off this thread.
namespace {
double g_frameMsSum = 0;
int g_frameCount = 0;
}  // namespace

namespace eng {
namespace {

constexpr int kMouse = -2;
constexpr int kNone = -1;
const char* kCanvas = "#canvas";

WebHost* g_host = nullptr;
const auto g_hostLoaded = std::chrono::steady_clock::now();


double msSinceLoad() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_hostLoaded).count();
}

// The page copies the in-memory save folder to IndexedDB; it coalesces saves that come while one
// copy is still running, and tells the player once when the copy fails.
void syncStore() {
  EM_ASM({ if (Module.pfSyncStore) Module.pfSyncStore(); });
}

// The canvas's top-left corner in CSS pixels of the viewport.
void canvasOrigin(double& x, double& y) {
  x = EM_ASM_DOUBLE({ var c = Module.canvas; return c ? c.getBoundingClientRect().left : 0; });
  y = EM_ASM_DOUBLE({ var c = Module.canvas; return c ? c.getBoundingClientRect().top : 0; });
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
  if (!g_host || e->button != 0) return EM_FALSE;
  double ox = 0, oy = 0;
  canvasOrigin(ox, oy);
  const float x = static_cast<float>(e->clientX - ox), y = static_cast<float>(e->clientY - oy);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      g_host->pointer(TouchPhase::Began, kMouse, x, y);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      g_host->pointer(TouchPhase::Moved, kMouse, x, y);
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      g_host->pointer(TouchPhase::Ended, kMouse, x, y);
      return EM_FALSE;
    default:
      return EM_FALSE;
  }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
  if (!g_host) return EM_FALSE;
  const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                           : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                           : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::Ended
                                                                : TouchPhase::Cancelled;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    // targetX/Y are relative to the canvas, the callback's target.
    g_host->pointer(phase, static_cast<int>(t.identifier), static_cast<float>(t.targetX),
                    static_cast<float>(t.targetY));
  }
  // Handled here: the browser neither scrolls nor makes mouse events of it.
  return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
  if (!g_host) return EM_FALSE;
  const std::string key = e->key;
  if (key == "Escape" || key == "Backspace") {
    if (!e->repeat) g_host->backKey();
    return EM_TRUE;
  }
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (g_host) g_host->visibility(e->hidden != 0);
  return EM_FALSE;
}

void frameThunk() {
  if (g_host) g_host->frame();
}

}  // namespace

WebHost::WebHost(HostOptions options) : m_options(std::move(options)) {}

WebHost* WebHost::current() {
  return g_host;
}

int WebHost::start(Application& app) {
  g_host = this;
  m_app = &app;
  if (m_options.verbose) setLogVerbose(true);
  FileUtils::getInstance()->setDataRoot(m_options.dataDir.empty() ? kDataRoot : m_options.dataDir);
  UserDefault::setStoreDirectory(m_options.saveDir.empty() ? kSaveDir : m_options.saveDir);
  UserDefault::setSavedListener(&syncStore);
  log("host: data %s, settings %s", FileUtils::getInstance()->getDataRoot().c_str(),
      UserDefault::getStoreFilePath().c_str());
  app.applicationWillStart();

  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_TRUE;
  attrs.antialias = EM_FALSE;
  attrs.majorVersion = 1;
  attrs.minorVersion = 0;
  // A run of a fixed number of frames is read back by the page (tests, figures) after it ends.
  attrs.preserveDrawingBuffer = m_options.frames > 0 ? EM_TRUE : EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context <= 0) {
    logError("host: no WebGL context on the page's canvas (error %d)", static_cast<int>(context));
    return 1;
  }
  m_context = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);
  gl::setHasContext(true);
  log("host: start-up %.1f ms: WebGL %s on %s", msSinceLoad(),
      reinterpret_cast<const char*>(glGetString(GL_VERSION)),
      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  updateFrameSize();

  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);

  // Browsers start the sound suspended; it resumes on the first touch or click (the page's rule).
  if (!m_options.mute) AudioEngine::getInstance()->setBackend(createSdlMixerBackend());
  log("host: start-up %.1f ms: audio", msSinceLoad());
  if (!app.applicationDidFinishLaunching()) {
    logError("host: the application did not start");
    return 1;
  }
  log("host: start-up %.1f ms: application launched", msSinceLoad());
  EmscriptenVisibilityChangeEvent state{};
  if (emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.hidden) visibility(true);
  emscripten_set_main_loop(frameThunk, 0, EM_FALSE);
  return 0;
}

void WebHost::updateFrameSize() {
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size(kCanvas, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW <= 0 || cssH <= 0)
    return;
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = static_cast<int>(std::lround(cssW * ratio)), h = static_cast<int>(std::lround(cssH * ratio));
  if (w == m_width && h == m_height && ratio == m_ratio) return;
  m_width = w, m_height = h, m_ratio = ratio;
  emscripten_set_canvas_element_size(kCanvas, w, h);
  Director::getInstance()->setFrameSize(static_cast<float>(w), static_cast<float>(h));
  log("host: frame %dx%d pixels (%.0fx%.0f CSS pixels at %.2f)", w, h, cssW, cssH, ratio);
}

// The page fetches the levels' data after the first frame; until it is in, the game takes no
// input (nothing past the first screen can be reached without its files).
static bool allDataArrived() {
  if (EM_ASM_INT({ return Module.pfAllData ? 1 : 0; })) return true;
  EM_ASM({ if (Module.pfWaitForData) Module.pfWaitForData(); });
  return false;
}

void WebHost::pointer(TouchPhase phase, int id, float cssX, float cssY) {
  // One touch at a time: the mouse, or the first finger down; the rest are ignored.
  if (phase == TouchPhase::Began) {
    if (m_activeTouch != kNone || m_background || m_done || !allDataArrived()) return;
    m_activeTouch = id;
  } else if (id != m_activeTouch) {
    return;
  }
  const float x = static_cast<float>(cssX * m_ratio), y = static_cast<float>(cssY * m_ratio);
  m_lastX = x, m_lastY = y;
  Director* director = Director::getInstance();
  const std::vector<TouchPoint> points{{0, x, y}};
  if (isLogVerbose()) {
    const Vec2 design = director->convertToGL({x, y});
    log("host: touch %s pixels=(%.0f,%.0f) design=(%.1f,%.1f)", touchPhaseName(phase), x, y, design.x, design.y);
  }
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) m_activeTouch = kNone;
  director->handleTouches(phase, points);
}

void WebHost::backKey() {
  if (m_done || !allDataArrived()) return;
  log("host: back key");
  Director::getInstance()->handleKeyBack();
}

void WebHost::visibility(bool hidden) {
  if (hidden == m_background || m_done) return;
  m_background = hidden;
  if (hidden) {
    // A finger cannot stay down while the page is away.
    if (m_activeTouch != kNone) {
      m_activeTouch = kNone;
      Director::getInstance()->handleTouchesCancel({{0, m_lastX, m_lastY}});
    }
    log("host: enters background");
    if (m_app) m_app->applicationDidEnterBackground();
    EM_ASM({ if (Module.pfAudioHidden) Module.pfAudioHidden(true); });
  } else {
    log("host: comes to foreground");
    EM_ASM({ if (Module.pfAudioHidden) Module.pfAudioHidden(false); });
    if (m_app) m_app->applicationWillEnterForeground();
  }
}

void WebHost::frame() {
  if (m_done) return;
  Director* director = Director::getInstance();
  if (director->isEnded()) {
    finish(0);
    return;
  }
  const bool fixed = m_options.frames > 0 || m_options.fixedSteps;
  if (!director->isAnimating() && !fixed) return;
  updateFrameSize();
  const Size frameSize = director->getFrameSize();
  const Rect vp = director->getViewportRect();
  glViewport(0, 0, static_cast<GLsizei>(frameSize.width), static_cast<GLsizei>(frameSize.height));
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (director->isPillarboxed()) DesktopHost::drawSideFills(frameSize, vp);
  glViewport(static_cast<GLint>(std::lround(vp.origin.x)), static_cast<GLint>(std::lround(vp.origin.y)),
             static_cast<GLsizei>(std::lround(vp.size.width)), static_cast<GLsizei>(std::lround(vp.size.height)));
  const double begun = emscripten_get_now();
  if (fixed) {
    director->step();
  } else {
    director->mainLoop();
  }
  g_frameMsSum += emscripten_get_now() - begun;
  ++g_frameCount;
  if (++m_drawn == 1) {
    log("host: first frame drawn %.1f ms after start", msSinceLoad());
    EM_ASM({ if (Module.pfFirstFrame) Module.pfFirstFrame(); });
  }
  if (m_options.frames > 0 && m_drawn >= m_options.frames) {
    log("host: stopped after %d frames", m_drawn);
    finish(0);
  }
}

void WebHost::finish(int status) {
  if (m_done) return;
  m_done = true;
  emscripten_cancel_main_loop();
  Director* director = Director::getInstance();
  // A --frames run keeps its scene: the canvas shows its last frame for the page to read.
  if (director->isEnded()) {
    AudioEngine::end();
    UserDefault::getInstance()->close();
  }
  if (m_finished) m_finished(status);
}

}  // namespace eng

// The mean main-thread time of the frames since the last call, in ms (0 without frames).
extern "C" EMSCRIPTEN_KEEPALIVE double pf_web_frame_ms() {
  const double mean = g_frameCount > 0 ? g_frameMsSum / g_frameCount : 0.0;
  g_frameMsSum = 0;
  g_frameCount = 0;
  return mean;
}

// The page's back (the browser's back button or gesture).
extern "C" EMSCRIPTEN_KEEPALIVE void pf_web_back_key() {
  if (eng::WebHost* host = eng::WebHost::current()) host->backKey();
}
#endif  // __EMSCRIPTEN__
