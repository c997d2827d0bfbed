#pragma once

// Plays a sprite-tool frame animation on a node built by ZVAnimation::GetNodeAt: counts ticks of
// the animation's tick duration, and when a frame has been shown for its ticks, replaces the
// node's content by the next frame. At the end it loops (a given number of times, or for ever), or
// is done. When it stops, a removable animation tells its listener and takes its node off the
// stage; any other animation goes back to showing its first frame.

#include <memory>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class ZVAnimation;

class ZVAnimate : public eng::Action {
 public:
  static ZVAnimate* create(const std::shared_ptr<ZVAnimation>& animation);

  bool isDone() const override { return m_done; }
  void startWithTarget(eng::Node* target) override;
  void step(float dt) override;
  void stop() override;

  int getCurrentFrame() const { return m_frame; }
  int getTickCount() const { return m_tick; }
  int getLoopsDone() const { return m_loopsDone; }

 private:
  ZVAnimate() = default;
  void show(eng::Node* content);

  std::weak_ptr<ZVAnimation> m_animation;  // gone when its sprite tool is deleted
  eng::RefPtr<eng::Node> m_holder;
  int m_frame = 0;
  int m_tick = 0;
  float m_elapsed = 0.f;
  int m_loopsDone = 0;
  int m_frameCount = 0;
  float m_tickDuration = 0.f;
  bool m_loop = false;
  bool m_removable = false;
  bool m_done = false;
  bool m_running = false;
};
