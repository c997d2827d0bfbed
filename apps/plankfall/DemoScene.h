#pragma once

// The engine demonstration the desktop game opens until the game's own screens exist: a sunset
// over hills, a stack of planks on a ledge (one batch), a title label, drifting glow particles, a
// button that makes the planks hop with a burst of sparks, and a spark trail under the finger.
// Back quits.

#include "engine/base/Ref.h"
#include "engine/host/Application.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace eng {
class LabelTTF;
class MotionStreak;
class ParticleSystemQuad;
class Texture2D;
}  // namespace eng

namespace demo {

class DemoLayer : public eng::Layer {
 public:
  static eng::Scene* scene();
  static DemoLayer* create();
  bool init() override;

  void onTouchesBegan(const eng::TouchList& touches) override;
  void onTouchesMoved(const eng::TouchList& touches) override;
  void onTouchesEnded(const eng::TouchList& touches) override;
  void onTouchesCancelled(const eng::TouchList& touches) override;
  void keyBackClicked() override;

  void playPressed(eng::Ref* sender);
  int getPlayCount() const { return m_plays; }

 private:
  DemoLayer() = default;
  void addBackdrop();
  void addStack();
  void addTitle();
  void addButton();
  void addTrail();
  void followFinger(const eng::Vec2& at, bool start);

  eng::RefPtr<eng::Texture2D> m_softDot, m_spark, m_streakTexture, m_plank;
  eng::MotionStreak* m_streak = nullptr;              // child
  eng::ParticleSystemQuad* m_fingerSparks = nullptr;  // child
  eng::Node* m_top = nullptr;                         // child of the plank batch
  eng::Node* m_title = nullptr;                       // child
  int m_fingerId = -1;
  int m_plays = 0;
};

class DemoApplication : public eng::Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

}  // namespace demo
