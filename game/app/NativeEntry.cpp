#include "app/NativeEntry.h"

#include <EGL/egl.h>

#include "app/PlankfallApp.h"
#include "engine/base/NotificationCenter.h"
#include "engine/director/Director.h"
#include "engine/platform/JniHelper.h"
#include "engine/render/GLState.h"
#include "engine/render/ShaderCache.h"
#include "engine/textures/TextureCache.h"

namespace {
constexpr int kJniVersion1_4 = 0x00010004;
// One per process, for the life of the process: never destroyed at exit, when the engine
// singletons it would shut down may already be gone.
PlankfallApp* gApplication = nullptr;

// The Java renderer calls native initialisation with its GL context current; a caller without one
// (a test harness) runs headless.
bool glContextIsCurrent() {
  return eglGetCurrentContext() != EGL_NO_CONTEXT;
}
}  // namespace

int PlankfallOnLoad(void* javaVM) {
  eng::JniHelper::setJavaVM(javaVM);
  return kJniVersion1_4;
}

void PlankfallNativeInit(int width, int height) {
  eng::Director* director = eng::Director::getInstance();
  if (!gApplication) {
    if (glContextIsCurrent()) eng::gl::setHasContext(true);
    director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    gApplication = new PlankfallApp();
    gApplication->applicationDidFinishLaunching();
    return;
  }
  // The GL context was recreated: everything GL-side is gone. A new context generation makes
  // sure no GL name of the old context is used or deleted.
  if (glContextIsCurrent()) {
    eng::gl::setHasContext(false);
    eng::gl::setHasContext(true);
  }
  eng::gl::invalidateStateCache();
  eng::ShaderCache::getInstance()->reloadDefaultShaders();
  eng::TextureCache::getInstance()->reloadAllTextures();
  eng::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
  director->setDesignResolutionSize(PlankfallApp::kDesignWidth, PlankfallApp::kDesignHeight,
                                    eng::ResolutionPolicy::NoBorder);
}

bool PlankfallHasApplication() {
  return gApplication != nullptr;
}

PlankfallApp* PlankfallApplication() {
  return gApplication;
}
