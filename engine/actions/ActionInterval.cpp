/*
 * Each action keeps its parameters at init, samples the target in startWithTarget(), and turns the
 * fraction t passed to update() into a position, rotation, scale, opacity or visibility. Values
 * are computed from the sampled start, not added step by step, so startWithTarget() has to come
 * before update(). Sequence, Spawn and Repeat convert their own t into a fraction for each child
 * and drive it through start, update(1) and stop(). RepeatForever works from step() instead.
 * Because a child can stop its parent from inside these calls, the combinators compare m_target
 * with a saved pointer before going on. copy() builds a fresh action from the configured
 * parameters, not from the running state.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/base/Assert.h"
#include "engine/platform/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRGBA.h"

namespace eng {

namespace {
// Tolerance for deciding that a child has reached its end, since t * duration rounds. With an end
// at 0.3, a time of 0.299995 already counts as finished instead of leaving the child for one more
// step. Sequence and Spawn apply it in seconds, Repeat in runs.
constexpr float kSlack = 1e-5f;

// Gives null both for a node without RGBAProtocol and for a null target, so the fades need no
// separate check of m_target.
RGBAProtocol* rgba(Node* target) {
  return dynamic_cast<RGBAProtocol*>(target);
}

// Clamps before the cast because converting a float outside the range of uint8_t is undefined. The
// fraction is cut off, not rounded: 127.5 becomes 127.
uint8_t toByte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f));
}

// What `make` (copy or reverse) gives for each action in [first, last); none when one of them
// gives null, so a combinator is never built from part of its actions.
template <class It, class Make>
std::optional<std::vector<FiniteTimeAction*>> eachOrNone(It first, It last, Make make) {
  // Holds plain pointers without retaining them. The factories here return autoreleased actions,
  // so an early return can simply drop those already made.
  std::vector<FiniteTimeAction*> made;
  for (; first != last; ++first) {
    // Invoking through the member pointer still dispatches virtually, so each action is copied or
    // reversed by its own class.
    FiniteTimeAction* a = std::invoke(make, *first);
    if (!a) return std::nullopt;
    made.push_back(a);
  }
  return made;
}
}  // namespace

// --- MoveBy / MoveTo -------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  auto* a = new MoveBy;
  // The result of init decides what the caller gets: the autoreleased action, or null when init
  // failed. The other factories follow the same pattern.
  return autoreleased(a, a->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
  m_delta = delta;
  return ActionInterval::initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Sampled at start rather than at creation, so running the same action again moves on from
  // wherever the node is then.
  m_start = target->getPosition();
}

void MoveBy::update(float t) {
  // Computed from m_start each time, so rounding does not build up, and a position set by other
  // code during the move is overwritten. With start 10 and delta 40, t = 0.25 gives 20.
  if (m_target) m_target->setPosition(m_start + m_delta * t);
}

MoveBy* MoveBy::copy() const {
  return create(m_duration, m_delta);
}
MoveBy* MoveBy::reverse() const {
  return create(m_duration, -m_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  auto* a = new MoveTo;
  return autoreleased(a, a->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
  m_end = position;
  return ActionInterval::initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // The base call must come first because it fills m_start. From 30 to 100 the delta is 70, and
  // the inherited update() then ends at 100.
  m_delta = m_end - m_start;
}

MoveTo* MoveTo::copy() const {
  return create(m_duration, m_end);
}

// --- RotateBy / RotateTo ---------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float deltaAngle) {
  return create(duration, deltaAngle, deltaAngle);
}

RotateBy* RotateBy::create(float duration, float deltaAngleX, float deltaAngleY) {
  auto* a = new RotateBy;
  return autoreleased(a, a->initWithDuration(duration, deltaAngleX, deltaAngleY));
}

bool RotateBy::initWithDuration(float duration, float deltaAngleX, float deltaAngleY) {
  m_deltaX = deltaAngleX;
  m_deltaY = deltaAngleY;
  return ActionInterval::initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The two axes are sampled and turned separately, so a node whose axes differ at start keeps
  // that difference when both deltas are equal.
  m_startX = target->getRotationX();
  m_startY = target->getRotationY();
}

void RotateBy::update(float t) {
  if (!m_target) return;
  m_target->setRotationX(m_startX + m_deltaX * t);
  m_target->setRotationY(m_startY + m_deltaY * t);
}

RotateBy* RotateBy::copy() const {
  return create(m_duration, m_deltaX, m_deltaY);
}
RotateBy* RotateBy::reverse() const {
  return create(m_duration, -m_deltaX, -m_deltaY);
}

RotateTo* RotateTo::create(float duration, float angle) {
  auto* a = new RotateTo;
  return autoreleased(a, a->initWithDuration(duration, angle));
}

bool RotateTo::initWithDuration(float duration, float angle) {
  m_end = angle;
  return ActionInterval::initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // fmod keeps the sign, so 370 becomes 10 and -370 becomes -10. This drops whole turns before the
  // difference is taken.
  m_start = std::fmod(target->getRotation(), 360.f);
  // The loops below bring the difference into -180..180. From 350 to 10 it is -340, which becomes
  // 20; the node then ends at 370, the same heading as 10.
  m_delta = m_end - m_start;
  while (m_delta > 180.f) m_delta -= 360.f;
  while (m_delta < -180.f) m_delta += 360.f;
}

void RotateTo::update(float t) {
  if (m_target) m_target->setRotation(m_start + m_delta * t);
}

RotateTo* RotateTo::copy() const {
  return create(m_duration, m_end);
}

// --- ScaleTo / ScaleBy -----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
  return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  auto* a = new ScaleTo;
  return autoreleased(a, a->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
  m_endX = scaleX;
  m_endY = scaleY;
  return ActionInterval::initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_startX = target->getScaleX();
  m_startY = target->getScaleY();
  // Worked out once per start, so the end scale is reached whatever scale the node had.
  m_deltaX = m_endX - m_startX;
  m_deltaY = m_endY - m_startY;
}

void ScaleTo::update(float t) {
  if (m_target) m_target->setScale(m_startX + m_deltaX * t, m_startY + m_deltaY * t);
}

ScaleTo* ScaleTo::copy() const {
  return create(m_duration, m_endX, m_endY);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
  return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
  auto* a = new ScaleBy;
  return autoreleased(a, a->initWithDuration(duration, scaleX, scaleY));
}

// Here m_endX and m_endY are factors, not final scales. The base call samples the start scale, and
// its deltas, which treat the factors as end values, are then replaced. Start 2 with factor 3
// gives a delta of 4 and ends at 6; ScaleTo::update() is reused unchanged.
void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  m_deltaX = m_startX * m_endX - m_startX;
  m_deltaY = m_startY * m_endY - m_startY;
}

ScaleBy* ScaleBy::copy() const {
  return create(m_duration, m_endX, m_endY);
}

ScaleBy* ScaleBy::reverse() const {
  // The reverse of a factor is its reciprocal, 4 giving 0.25, and zero has none. The qualified
  // call goes to the base version instead of dispatching back to this method.
  if (m_endX == 0.f || m_endY == 0.f) return static_cast<ScaleBy*>(FiniteTimeAction::reverse());
  return create(m_duration, 1.f / m_endX, 1.f / m_endY);
}

// --- fades -----------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  auto* a = new FadeTo;
  return autoreleased(a, a->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
  m_to = opacity;
  return ActionInterval::initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // For a target without opacity m_from keeps its old value, which does no harm because update()
  // then skips the target too.
  if (RGBAProtocol* c = rgba(target)) m_from = c->getOpacity();
}

void FadeTo::update(float t) {
  // The uint8_t operands are promoted to int, so the difference may be negative: from 200 to 50 at
  // t = 0.5 gives 200 - 75 = 125.
  if (RGBAProtocol* c = rgba(m_target)) c->setOpacity(toByte(m_from + (m_to - m_from) * t));
}

FadeTo* FadeTo::copy() const {
  return create(m_duration, m_to);
}

FadeIn* FadeIn::create(float duration) {
  auto* a = new FadeIn;
  return autoreleased(a, a->initWithDuration(duration));
}

void FadeIn::update(float t) {
  // The opacity at start plays no part: a half-transparent node jumps to near 0 on an early update
  // and rises from there.
  if (RGBAProtocol* c = rgba(m_target)) c->setOpacity(toByte(255.f * t));
}

FadeIn* FadeIn::copy() const {
  return create(m_duration);
}
// The return type is ActionInterval because the reverse is a FadeOut, which is not derived from
// FadeIn.
ActionInterval* FadeIn::reverse() const {
  return FadeOut::create(m_duration);
}

FadeOut* FadeOut::create(float duration) {
  auto* a = new FadeOut;
  return autoreleased(a, a->initWithDuration(duration));
}

void FadeOut::update(float t) {
  // Mirrors FadeIn, starting from 255 whatever the node's opacity was: t = 0.2 gives 204.
  if (RGBAProtocol* c = rgba(m_target)) c->setOpacity(toByte(255.f * (1.f - t)));
}

FadeOut* FadeOut::copy() const {
  return create(m_duration);
}
ActionInterval* FadeOut::reverse() const {
  return FadeIn::create(m_duration);
}

// --- Blink / DelayTime -----------------------------------------------------------------------

Blink* Blink::create(float duration, unsigned times) {
  auto* a = new Blink;
  return autoreleased(a, a->initWithDuration(duration, times));
}

bool Blink::initWithDuration(float duration, unsigned times) {
  // Zero has to be refused because update() divides by the count.
  if (times == 0) {
    logError("Blink: times must be at least 1");
    return false;
  }
  m_times = times;
  return ActionInterval::initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_originalVisible = target->isVisible();
}

void Blink::update(float t) {
  if (!m_target) return;
  // Handled apart because t = 1 lies on a slice boundary, where the remainder may come out near 0
  // or near a whole slice and so pick either half.
  if (t >= 1.f) {
    m_target->setVisible(m_originalVisible);
    return;
  }
  // With 2 blinks a slice is 0.5. For a node visible at start, t = 0.6 leaves 0.1, in the hidden
  // half, and t = 0.9 leaves 0.4, in the shown half. A node hidden at start gets the opposite.
  float slice = 1.f / static_cast<float>(m_times);
  float m = std::fmod(t, slice);
  // Each slice: first half hidden, second half shown (starting from a shown node).
  m_target->setVisible(m_originalVisible ? m > slice / 2.f : m <= slice / 2.f);
}

// Covers a stop partway, when the node may be in its hidden half. The restore comes before the
// base stop(), while m_target is still at hand.
void Blink::stop() {
  if (m_target) m_target->setVisible(m_originalVisible);
  ActionInterval::stop();
}

Blink* Blink::copy() const {
  return create(m_duration, m_times);
}
// Same as copy(): the reversed blink also begins with the switched half of each slice.
Blink* Blink::reverse() const {
  return create(m_duration, m_times);
}

DelayTime* DelayTime::create(float duration) {
  auto* a = new DelayTime;
  return autoreleased(a, a->initWithDuration(duration));
}

DelayTime* DelayTime::copy() const {
  return create(m_duration);
}
// A pause is the same in both directions. Returning a real action matters, since one null child
// makes the reverse of a whole Sequence or Spawn null.
DelayTime* DelayTime::reverse() const {
  return create(m_duration);
}

// --- Sequence --------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return createWithArray(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
  auto* a = new Sequence;
  return autoreleased(a, a->initWithArray(actions));
}

bool Sequence::initWithArray(const std::vector<FiniteTimeAction*>& actions) {
  // Checked before anything is retained, so after a failure the destructor finds an empty list and
  // releases nothing.
  if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
    logError("Sequence: needs at least one action and no null ones");
    PF_ASSERT(false && "Sequence of null actions",
              "check each action's create() result before building the sequence");
    return false;
  }
  // Running total that gives each child's end time: durations 1, 0 and 2 give ends 1, 1 and 3. A
  // child of no length shares its end with the one before it.
  float end = 0.f;
  for (FiniteTimeAction* a : actions) {
    // Balanced by the release() in the destructor. An action listed twice is retained twice and
    // released twice.
    a->retain();
    m_actions.push_back(a);
    end += a->getDuration();
    m_ends.push_back(end);
  }
  return ActionInterval::initWithDuration(end);
}

Sequence::~Sequence() {
  for (FiniteTimeAction* a : m_actions) a->release();
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // -1 means that no child has started. The first one starts in the first update(), not here, so a
  // stop() before that leaves the children alone.
  m_current = -1;
}

void Sequence::update(float t) {
  if (!m_target) return;
  const int n = static_cast<int>(m_actions.size());
  // At the end every remaining child is completed without comparing times, so neither rounding nor
  // a total duration of 0 can leave one unfinished.
  const bool atEnd = t >= 1.f;
  const float time = t * m_duration;
  // Kept locally because a child may stop this sequence or start it on another node; the checks
  // below compare m_target with it.
  Node* target = m_target;
  if (m_current < 0) {
    m_current = 0;
    m_actions[0]->startWithTarget(target);
    if (!m_target) return;
  }
  // One large step can pass several children, and each still gets its start, update(1) and stop()
  // in order.
  while (m_current < n) {
    FiniteTimeAction* a = m_actions[static_cast<std::size_t>(m_current)];
    float begin = m_current == 0 ? 0.f : m_ends[static_cast<std::size_t>(m_current - 1)];
    float end = m_ends[static_cast<std::size_t>(m_current)];
    // With durations 1 and 2, t = 0.5 is 1.5 seconds: the first child completes and the second
    // gets (1.5 - 1) / 2 = 0.25. Once its begin is reached, a child of no length fails this test
    // and completes below, which avoids dividing by zero. The clamp matters when kSlack let the
    // previous child finish slightly early and time is still just before begin.
    if (!atEnd && time + kSlack < end) {
      a->update(std::clamp((time - begin) / (end - begin), 0.f, 1.f));
      return;
    }
    a->update(1.f);
    a->stop();
    // A call-back may have stopped (or restarted) this sequence.
    if (m_target != target || m_actions[static_cast<std::size_t>(m_current)] != a) return;
    // Advanced before the next child starts, so a stop() made from inside that start reaches the
    // new child and not the finished one.
    ++m_current;
    if (m_current < n) {
      m_actions[static_cast<std::size_t>(m_current)]->startWithTarget(target);
      if (m_target != target) return;
    }
  }
}

void Sequence::stop() {
  // Only the current child can be running. Before the first update and after the last child the
  // index is out of range, and no child is stopped.
  if (m_current >= 0 && m_current < static_cast<int>(m_actions.size()))
    m_actions[static_cast<std::size_t>(m_current)]->stop();
  // Moving the index past the end makes a second stop() skip the children and a later update()
  // skip its loop until the next start.
  m_current = static_cast<int>(m_actions.size());
  ActionInterval::stop();
}

Sequence* Sequence::copy() const {
  auto copies = eachOrNone(m_actions.begin(), m_actions.end(), &FiniteTimeAction::copy);
  return copies ? createWithArray(*copies) : nullptr;
}

Sequence* Sequence::reverse() const {
  // Both the order and each child are reversed: A then B becomes reversed B then reversed A. If
  // one child has no reverse, the result is null.
  auto reversed = eachOrNone(m_actions.rbegin(), m_actions.rend(), &FiniteTimeAction::reverse);
  return reversed ? createWithArray(*reversed) : nullptr;
}

// --- Spawn -----------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  return createWithArray(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
  auto* a = new Spawn;
  return autoreleased(a, a->initWithArray(actions));
}

bool Spawn::initWithArray(const std::vector<FiniteTimeAction*>& actions) {
  if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
    logError("Spawn: needs at least one action and no null ones");
    PF_ASSERT(false && "Spawn of null actions",
              "check each action's create() result before building the spawn");
    return false;
  }
  float longest = 0.f;
  for (FiniteTimeAction* a : actions) {
    a->retain();
    m_actions.push_back(a);
    // Shorter children finish early and are skipped from then on. With durations 1 and 3, t = 0.5
    // is 1.5 seconds: the first is completed and the second gets 0.5.
    longest = std::max(longest, a->getDuration());
  }
  m_finished.assign(m_actions.size(), false);
  return ActionInterval::initWithDuration(longest);
}

Spawn::~Spawn() {
  for (FiniteTimeAction* a : m_actions) a->release();
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_finished.assign(m_actions.size(), false);
  for (FiniteTimeAction* a : m_actions) {
    a->startWithTarget(target);
    // Starting a child may stop the spawn or move it to another node; the remaining children are
    // then not started on the old target.
    if (m_target != target) return;
  }
}

void Spawn::update(float t) {
  Node* target = m_target;
  if (!target) return;
  const float time = t * m_duration;
  for (std::size_t i = 0; i < m_actions.size(); ++i) {
    if (m_finished[i]) continue;
    FiniteTimeAction* a = m_actions[i];
    float d = a->getDuration();
    if (t >= 1.f || time + kSlack >= d) {
      // Set before the calls below, so if one of them stops the whole spawn, stop() passes over
      // this child instead of stopping it a second time.
      m_finished[i] = true;
      a->update(1.f);
      a->stop();
    } else {
      // A child of duration 0 has already taken the branch above, so d is not zero in this
      // division.
      a->update(time / d);
    }
    if (m_target != target) return;
  }
}

void Spawn::stop() {
  for (std::size_t i = 0; i < m_actions.size(); ++i)
    if (!m_finished[i]) {
      m_finished[i] = true;
      // Reached only for children that have not finished; those that completed in update() had
      // their stop() there.
      m_actions[i]->stop();
    }
  ActionInterval::stop();
}

Spawn* Spawn::copy() const {
  auto copies = eachOrNone(m_actions.begin(), m_actions.end(), &FiniteTimeAction::copy);
  return copies ? createWithArray(*copies) : nullptr;
}

Spawn* Spawn::reverse() const {
  // The order is kept because the children run together. Shorter ones again start at the beginning
  // of the spawn.
  auto reversed = eachOrNone(m_actions.begin(), m_actions.end(), &FiniteTimeAction::reverse);
  return reversed ? createWithArray(*reversed) : nullptr;
}

// --- Repeat ----------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  auto* a = new Repeat;
  return autoreleased(a, a->initWithAction(action, times));
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
  if (!action || times == 0) {
    logError("Repeat: needs an action and at least one time");
    return false;
  }
  m_inner = action;
  m_times = times;
  // The total covers all runs: an action of 0.5 seconds repeated 4 times lasts 2 seconds.
  return ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_completed = 0;
  m_inner->startWithTarget(target);
}

void Repeat::update(float t) {
  Node* target = m_target;
  if (!target) return;
  // Progress counted in runs, not seconds: 4 times at t = 0.6 is 2.4, so two runs are complete and
  // the third is at 0.4. At the end the exact count is used, free of rounding.
  const float total = t >= 1.f ? static_cast<float>(m_times) : t * static_cast<float>(m_times);
  while (m_completed < m_times && (t >= 1.f || total + kSlack >= static_cast<float>(m_completed + 1))) {
    m_inner->update(1.f);
    m_inner->stop();
    ++m_completed;
    if (m_target != target) return;
    if (m_completed < m_times) {
      // Restarting makes the inner action sample the target again, so a repeated MoveBy goes on
      // from where the last run ended.
      m_inner->startWithTarget(target);
      if (m_target != target) return;
    }
  }
  // When kSlack completes a run early the difference is slightly negative, as with 1.999995 - 2,
  // and the clamp turns it into 0.
  if (m_completed < m_times) m_inner->update(std::clamp(total - static_cast<float>(m_completed), 0.f, 1.f));
}

void Repeat::stop() {
  if (m_completed < m_times) {
    // Set before the inner stop(), so a nested or second call does not stop the inner action
    // again. After the last run the count is already full and this block is skipped.
    m_completed = m_times;
    m_inner->stop();
  }
  ActionInterval::stop();
}

Repeat* Repeat::copy() const {
  FiniteTimeAction* c = m_inner->copy();
  return c ? create(c, m_times) : nullptr;
}

Repeat* Repeat::reverse() const {
  FiniteTimeAction* r = m_inner->reverse();
  return r ? create(r, m_times) : nullptr;
}

// --- RepeatForever ---------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
  auto* a = new RepeatForever;
  return autoreleased(a, a->initWithAction(action));
}

bool RepeatForever::initWithAction(ActionInterval* action) {
  if (!action) {
    logError("RepeatForever: null action");
    PF_ASSERT(false && "RepeatForever of a null action", "check the inner action's create() result");
    return false;
  }
  m_inner = action;
  // The duration of 0 does not end the action, because isDone() is overridden to return false. The
  // inner action advances through step(), so this action has to be stepped itself; the combinators
  // above call only update() on their children.
  return ActionInterval::initWithDuration(0.f);
}

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
  Node* target = m_target;
  if (!target) return;
  m_elapsed += dt;
  // One call may finish several short runs. The loop below allows at most 1000 restarts per step,
  // so a tiny inner duration with a long dt cannot hold up the frame.
  m_inner->step(dt);
  // Each finished run is stopped (Blink puts visibility back) and restarted with the time left.
  for (int runs = 0; m_target == target && m_inner->isDone() && runs < 1000; ++runs) {
    // Read before stop() and the restart, which begins a new run. With a duration of 1 and 1.25
    // elapsed, 0.25 is passed on to the next run, so a loop does not fall behind by a part of a
    // frame each time.
    float leftover = m_inner->getElapsed() - m_inner->getDuration();
    m_inner->stop();
    if (m_target != target) return;
    m_inner->startWithTarget(target);
    // An inner action of no length would never use up the leftover, so it is restarted once per
    // step and waits for the next one.
    if (m_inner->getDuration() <= 0.f || leftover <= 0.f) return;
    m_inner->step(leftover);
  }
}

void RepeatForever::stop() {
  // The inner action is stopped too, so that one such as Blink can put its target back.
  m_inner->stop();
  ActionInterval::stop();
}

RepeatForever* RepeatForever::copy() const {
  ActionInterval* c = m_inner->copy();
  return c ? create(c) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
  ActionInterval* r = m_inner->reverse();
  return r ? create(r) : nullptr;
}

// --- Bezier ----------------------------------------------------------------------------------

namespace {
// Cubic Bezier for one coordinate: t = 0 gives a and t = 1 gives d. At t = 0.5 the weights are
// 1/8, 3/8, 3/8 and 1/8.
float bezierAt(float a, float b, float c, float d, float t) {
  float u = 1.f - t;
  return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  auto* a = new BezierBy;
  return autoreleased(a, a->initWithDuration(duration, config));
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
  m_config = config;
  return ActionInterval::initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target->getPosition();
}

void BezierBy::update(float t) {
  if (!m_target) return;
  const BezierConfig& c = m_config;
  // The curve starts at 0 because the points are offsets from m_start. With controls 0 and 80 and
  // end 80, t = 0.5 gives 30 + 10 = 40.
  float x = bezierAt(0.f, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t);
  float y = bezierAt(0.f, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t);
  m_target->setPosition(m_start + Vec2{x, y});
}

BezierBy* BezierBy::copy() const {
  return create(m_duration, m_config);
}

BezierBy* BezierBy::reverse() const {
  const BezierConfig& c = m_config;
  // The way back starts at the old end, so the points are taken relative to it and the controls
  // change places. On one axis, controls 10 and 40 with end 100 become controls -60 and -90 with
  // end -100. The initialiser lists the end point first, as BezierConfig does.
  BezierConfig r{-c.endPosition, c.controlPoint2 - c.endPosition, c.controlPoint1 - c.endPosition};
  return create(m_duration, r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  auto* a = new BezierTo;
  return autoreleased(a, a->initWithDuration(duration, config));
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
  // The given points are kept apart because each start overwrites m_config with offsets; a restart
  // from another place needs the originals.
  m_toConfig = config;
  return BezierBy::initWithDuration(duration, config);
}

void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  // Relies on the base call having set m_start. From 20 to an end at 100 the offset is 80, and
  // BezierBy::update() adds the start back.
  m_config = {m_toConfig.endPosition - m_start, m_toConfig.controlPoint1 - m_start,
              m_toConfig.controlPoint2 - m_start};
}

BezierTo* BezierTo::copy() const {
  // Copies the points as given. m_config may hold offsets from the last start, which would be
  // wrong for a target elsewhere.
  return create(m_duration, m_toConfig);
}

}  // namespace eng
