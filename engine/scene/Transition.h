#pragma once

// Scene transitions, passed to Director::replaceScene. While one runs, touches are not
// dispatched; both scenes keep running. The incoming scene enters when the transition starts and
// gets onEnterTransitionDidFinish when it ends, at which point the outgoing scene exits and is
// cleaned up and the incoming one becomes the running scene (on the frame after).

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace eng {

class TransitionScene : public Scene {
 public:
  // Cuts straight over after `duration` seconds.
  static TransitionScene* create(float duration, Scene* scene);
  virtual bool initWithDuration(float duration, Scene* scene);

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void draw() override;

  Scene* getInScene() const { return m_inScene.get(); }
  Scene* getOutScene() const { return m_outScene.get(); }
  float getDuration() const { return m_duration; }
  float getElapsed() const { return m_elapsed; }
  bool isFinished() const { return m_finished; }

  // Set by the director when the transition becomes the running scene.
  void setOutScene(Scene* scene) { m_outScene = scene; }

 protected:
  TransitionScene() = default;
  void update(float dt) override;
  // Which scene is shown at this point of the transition.
  virtual bool showsInScene() const { return m_elapsed >= m_duration; }
  void finish();

  RefPtr<Scene> m_inScene;
  RefPtr<Scene> m_outScene;
  float m_duration = 0.f;
  float m_elapsed = 0.f;
  bool m_finished = false;
};

// Fades to a colour over the first half, then from it to the new scene over the second.
class TransitionFade : public TransitionScene {
 public:
  static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
  virtual bool initWithDuration(float duration, Scene* scene, const Color3B& color);
  using TransitionScene::initWithDuration;

  // 0..255 cover of the fade colour at this point.
  uint8_t getCoverOpacity() const;

 protected:
  TransitionFade() = default;
  void update(float dt) override;
  bool showsInScene() const override { return m_elapsed * 2.f >= m_duration; }

  LayerColor* m_cover = nullptr;  // child
};

}  // namespace eng
