#include "app/NativeEntry.h"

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
}  // namespace

int PlankfallOnLoad(void* javaVM) {
  eng::JniHelper::setJavaVM(javaVM);
  return kJniVersion1_4;
}

void PlankfallNativeInit(int width, int height) {
  eng::Director* director = eng::Director::getInstance();
  if (!gApplication) {
    director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    gApplication = new PlankfallApp();
    gApplication->applicationDidFinishLaunching();
    return;
  }
  // The GL context was recreated: everything GL-side is gone.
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
