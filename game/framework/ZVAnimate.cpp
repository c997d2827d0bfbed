/*
 * Runs a frame animation by swapping the children of the node it acts on. startWithTarget resets
 * the counters and caches the animation's settings, step counts ticks and moves through the
 * frames, and stop decides what stays on the stage. The animation is held weakly and locked again
 * in each of these, so deleting it mid-run ends the action at the next step.
 */
#include "framework/ZVAnimate.h"

#include "framework/ZVSpriteTool.h"

ZVAnimate* ZVAnimate::create(const std::shared_ptr<ZVAnimation>& animation) {
  auto* action = new ZVAnimate();
  action->m_animation = animation;
  return eng::autoreleased(action, animation != nullptr);
}

void ZVAnimate::startWithTarget(eng::Node* target) {
  eng::Action::startWithTarget(target);
  m_holder = target;
  m_frame = 0;
  m_tick = 0;
  m_elapsed = 0.f;
  m_loopsDone = 0;
  const std::shared_ptr<ZVAnimation> animation = m_animation.lock();
  m_frameCount = animation ? animation->GetAFrameCount() : 0;
  m_tickDuration = animation ? animation->getDuration() : 0.f;
  m_loop = animation && animation->getLoopability();
  m_removable = animation && animation->isRemovable();
  // An animation without frames has nothing to play.
  m_done = m_frameCount == 0 || !target;
  m_running = true;
}

void ZVAnimate::show(eng::Node* content) {
  if (!m_holder) return;
  m_holder->removeAllChildrenWithCleanup(true);
  if (content) m_holder->addChild(content);
}

void ZVAnimate::step(float dt) {
  const std::shared_ptr<ZVAnimation> animation = m_animation.lock();
  if (!animation || !m_holder || m_done) {
    m_done = true;
    return;
  }
  // The call that completes a tick only counts it, dropping its own dt and the overshoot. With a
  // tick duration of 0.1 and dt = 0.06, elapsed reaches 0.06, then 0.12, and the third call counts
  // the tick.
  if (m_elapsed > m_tickDuration) {
    m_elapsed = 0.f;
    ++m_tick;
    return;
  }
  const ZVAFrame* frame = animation->GetAFrameAt(m_frame);
  if (!frame) {
    m_done = true;
    return;
  }
  const int ticks = frame->GetOffsetCount();
  const bool last = m_frame >= m_frameCount - 1;
  if (!last && m_tick >= ticks) {
    ++m_frame;
    m_tick = 0;
    show(animation->GetNodeAt(m_frame));
  } else if (last && m_tick >= ticks) {
    m_tick = 0;
    if (m_loop) {
      // A loop count of -1 never ends; with 2, the end of the second pass makes m_loopsDone 2 and
      // finishes the action.
      if (animation->getLoopCount() != -1 && ++m_loopsDone >= animation->getLoopCount()) m_done = true;
      m_frame = 0;
      show(animation->GetNodeAt(0));
    } else {
      m_done = true;
    }
  }
  m_elapsed += dt;
}

void ZVAnimate::stop() {
  // Taking the holder off the stage stops its actions, this one included: stop only once.
  if (!m_running) return;
  m_running = false;
  // The local reference keeps the node alive until the end of this method, although the member is
  // already empty.
  eng::RefPtr<eng::Node> holder = std::move(m_holder);
  const std::shared_ptr<ZVAnimation> animation = m_animation.lock();
  eng::Action::stop();
  if (!holder) return;
  if (m_removable) {
    if (animation && animation->getListener() && animation->getUniqueId() != 0) {
      animation->getListener()->AnimationFinished(animation->getUniqueId());
    }
    holder->removeFromParentAndCleanup(true);
  } else if (animation) {
    holder->removeAllChildrenWithCleanup(true);
    if (eng::Node* first = animation->GetNodeAt(0)) holder->addChild(first);
  }
}
