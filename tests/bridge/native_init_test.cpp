// The second native initialisation after the GL context was lost, on an offscreen GL ES 2.0
// context (Mesa).

#include <gtest/gtest.h>

#include <vector>

#include "app/GameEngine.h"
#include "app/NativeEntry.h"
#include "app/PlankfallApp.h"
#include "engine/base/NotificationCenter.h"
#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLState.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Texture2D.h"

namespace {

// A lost and recreated GL context: a second native initialisation keeps the application object,
// starts a new context generation and uploads shaders and textures again.
TEST(NativeInitialisation, ASecondCallKeepsTheApplicationAndReloadsGlState) {
  eng::HostOptions options;
  options.headless = true;
  options.width = 320;
  options.height = 480;
  eng::DesktopHost host(options);
  if (!host.openWindow("native init")) GTEST_SKIP() << "no offscreen GL ES 2.0 context";
  GameEngine::init();
  PlankfallApp::setFirstSceneFactory([] { return eng::Scene::create(); });
  const unsigned before = eng::gl::contextGeneration();
  ASSERT_FALSE(PlankfallHasApplication());
  PlankfallNativeInit(320, 480);
  ASSERT_TRUE(PlankfallHasApplication());
  PlankfallApp* app = PlankfallApplication();
  EXPECT_TRUE(eng::gl::hasContext());
  host.drawFrame(true);

  eng::RefPtr<eng::Texture2D> keep(new eng::Texture2D());
  keep->release();
  eng::Texture2D* texture = keep.get();
  ASSERT_TRUE(texture->initWithRgba(4, 4, std::vector<uint8_t>(4 * 4 * 4, 200), true));
  const unsigned oldName = texture->getName();
  EXPECT_NE(oldName, 0u);
  eng::GLProgram* program = eng::ShaderCache::getInstance()->getProgram(eng::kShaderPositionTextureColor);
  ASSERT_NE(program, nullptr);
  program->use();

  int posts = 0;
  struct Watcher : eng::Ref {};
  eng::RefPtr<Watcher> watcher(new Watcher());
  watcher->release();
  eng::NotificationCenter::getInstance()->addObserver(
      watcher.get(), [&](eng::Ref*) { ++posts; }, eng::kEventComeToForeground);
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();

  PlankfallNativeInit(320, 480);
  EXPECT_EQ(PlankfallApplication(), app);
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(eng::gl::contextGeneration(), before + 1);  // the old context's names are dead
  EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), scene);
  EXPECT_EQ(eng::Director::getInstance()->getWinSize().width, 640.f);
  const unsigned newName = texture->getName();  // uploaded again in the new generation
  EXPECT_NE(newName, 0u);
  EXPECT_NE(newName, oldName);
  program->use();
  host.drawFrame(true);
  eng::NotificationCenter::getInstance()->removeAllObservers(watcher.get());
}

}  // namespace
