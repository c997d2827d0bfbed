/*
 * Runs a timed change between two scenes as a scene of its own. onEnter blocks touch dispatch,
 * enters the incoming scene and schedules update, which adds up time until finish() asks the
 * director for the incoming scene; onExit and cleanup then settle both scenes. draw shows one
 * scene at a time, chosen by showsInScene(), and TransitionFade adds a cover layer whose opacity
 * follows the same m_elapsed.
 */
#include "engine/scene/Transition.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"

namespace eng {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
  auto* t = new TransitionScene;
  return autoreleased(t, t->initWithDuration(duration, scene));
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
  if (!scene) {
    logError("transition: null scene");
    return false;
  }
  if (dynamic_cast<TransitionScene*>(scene)) {
    logError("transition: a transition cannot lead to another transition");
    return false;
  }
  if (!Scene::init()) return false;
  // A negative duration becomes 0, which makes the first update() finish.
  m_duration = std::max(0.f, duration);
  m_inScene = scene;
  return true;
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
  if (!m_inScene->isRunning()) m_inScene->onEnter();
  scheduleUpdate();
}

void TransitionScene::update(float dt) {
  if (m_finished) return;
  m_elapsed += dt;
  // The small tolerance absorbs float error in the summed steps, which could otherwise cost one
  // more frame.
  if (m_elapsed + 1e-5f >= m_duration) finish();
}

void TransitionScene::finish() {
  m_finished = true;
  // Pinning the time to the end makes showsInScene() true and the fade cover 0, even after a long
  // last step.
  m_elapsed = m_duration;
  unscheduleUpdate();
  // A newer request (another transition that now shows this one as its outgoing scene, or a
  // scene asked for this frame) wins; handing over now would undo it.
  Director* director = Director::getInstance();
  if (director->getRunningScene() == this && !director->getNextScene())
    director->replaceScene(m_inScene.get());
}

void TransitionScene::onExit() {
  Scene::onExit();
  Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
  if (m_outScene && m_outScene->isRunning()) m_outScene->onExit();
  Director* director = Director::getInstance();
  // The incoming scene stays entered only if the director holds it as next or running; otherwise
  // it has to exit along with the transition.
  bool inSceneGoesOn =
      director->getNextScene() == m_inScene.get() || director->getRunningScene() == m_inScene.get();
  if (inSceneGoesOn)
    m_inScene->onEnterTransitionDidFinish();
  else if (m_inScene->isRunning())
    m_inScene->onExit();  // replaced before it finished
}

void TransitionScene::cleanup() {
  Scene::cleanup();
  if (m_outScene) m_outScene->cleanup();
  m_outScene = nullptr;
  Director* director = Director::getInstance();
  if (director->getNextScene() != m_inScene.get() && director->getRunningScene() != m_inScene.get())
    m_inScene->cleanup();
}

void TransitionScene::draw() {
  Scene* shown = showsInScene() ? m_inScene.get() : m_outScene.get();
  if (shown) shown->visit();
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  auto* t = new TransitionFade;
  return autoreleased(t, t->initWithDuration(duration, scene, color));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
  if (!TransitionScene::initWithDuration(duration, scene)) return false;
  m_cover = LayerColor::create({color.r, color.g, color.b, 0});
  if (!m_cover) return false;
  addChild(m_cover, 1);
  return true;
}

// With duration 2, elapsed 0.5 gives opacity 128, 1 gives 255 and 1.5 gives 128 again. Full cover
// coincides with the moment showsInScene() switches, which hides the cut.
uint8_t TransitionFade::getCoverOpacity() const {
  if (m_duration <= 0.f) return 0;
  float half = m_duration / 2.f;
  float cover = m_elapsed < half ? m_elapsed / half : 1.f - (m_elapsed - half) / half;
  return static_cast<uint8_t>(std::clamp(cover, 0.f, 1.f) * 255.f + 0.5f);
}

void TransitionFade::update(float dt) {
  // The base goes first so that the opacity is computed from the new time.
  TransitionScene::update(dt);
  m_cover->setOpacity(getCoverOpacity());
}

}  // namespace eng
