#pragma once

// The interval actions: movement, rotation, scale, fades, blink, delay and the combinators.
// Every factory returns an autoreleased action or null. "By" actions are relative to the state
// at start; "To" actions end at the given value.

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace eng {

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  bool initWithDuration(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveBy* copy() const override;
  MoveBy* reverse() const override;

 protected:
  MoveBy() = default;
  Vec2 m_delta;
  Vec2 m_start;
};

class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  bool initWithDuration(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  MoveTo* copy() const override;

 protected:
  MoveTo() = default;
  Vec2 m_end;
};

// Degrees clockwise, per axis.
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaAngle);
  static RotateBy* create(float duration, float deltaAngleX, float deltaAngleY);
  bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy* copy() const override;
  RotateBy* reverse() const override;

 protected:
  RotateBy() = default;
  float m_deltaX = 0.f, m_deltaY = 0.f;
  float m_startX = 0.f, m_startY = 0.f;
};

// Turns the short way round to the given angle.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float angle);
  bool initWithDuration(float duration, float angle);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo* copy() const override;

 protected:
  RotateTo() = default;
  float m_end = 0.f;
  float m_start = 0.f;
  float m_delta = 0.f;
};

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  bool initWithDuration(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo* copy() const override;

 protected:
  ScaleTo() = default;
  float m_endX = 1.f, m_endY = 1.f;
  float m_startX = 1.f, m_startY = 1.f;
  float m_deltaX = 0.f, m_deltaY = 0.f;
};

// Multiplies the scale at start.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float scale);
  static ScaleBy* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  ScaleBy* copy() const override;
  ScaleBy* reverse() const override;

 protected:
  ScaleBy() = default;
};

// Opacity actions work on targets implementing RGBAProtocol; others are left alone.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool initWithDuration(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo* copy() const override;

 protected:
  FadeTo() = default;
  uint8_t m_to = 255;
  uint8_t m_from = 255;
};

// From 0 to 255.
class FadeIn : public ActionInterval {
 public:
  static FadeIn* create(float duration);
  void update(float t) override;
  FadeIn* copy() const override;
  ActionInterval* reverse() const override;

 protected:
  FadeIn() = default;
};

// From 255 to 0.
class FadeOut : public ActionInterval {
 public:
  static FadeOut* create(float duration);
  void update(float t) override;
  FadeOut* copy() const override;
  ActionInterval* reverse() const override;

 protected:
  FadeOut() = default;
};

// Toggles visibility `times` times over the duration; when it stops the target gets back the
// visibility it had at start.
class Blink : public ActionInterval {
 public:
  static Blink* create(float duration, unsigned times);
  bool initWithDuration(float duration, unsigned times);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Blink* copy() const override;
  Blink* reverse() const override;

 protected:
  Blink() = default;
  unsigned m_times = 1;
  bool m_originalVisible = true;
};

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  void update(float) override {}
  DelayTime* copy() const override;
  DelayTime* reverse() const override;

 protected:
  DelayTime() = default;
};

// Runs the actions one after the other. Each finished action gets update(1) and stop() before
// the next starts; an action of duration 0 completes on the step that reaches it.
class Sequence : public ActionInterval {
 public:
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
  bool initWithArray(const std::vector<FiniteTimeAction*>& actions);
  ~Sequence() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Sequence* copy() const override;
  Sequence* reverse() const override;
  const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }

 protected:
  Sequence() = default;
  std::vector<FiniteTimeAction*> m_actions;  // retained
  std::vector<float> m_ends;                 // end time of each, in seconds
  int m_current = -1;                        // index of the running action
};

// Runs the actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
  static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& actions);
  bool initWithArray(const std::vector<FiniteTimeAction*>& actions);
  ~Spawn() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Spawn* copy() const override;
  Spawn* reverse() const override;

 protected:
  Spawn() = default;
  std::vector<FiniteTimeAction*> m_actions;  // retained
  std::vector<bool> m_finished;
};

// Runs the action `times` times.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  bool initWithAction(FiniteTimeAction* action, unsigned times);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Repeat* copy() const override;
  Repeat* reverse() const override;
  FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

 protected:
  Repeat() = default;
  RefPtr<FiniteTimeAction> m_inner;
  unsigned m_times = 1;
  unsigned m_completed = 0;
};

// Runs the action again and again, carrying the time left over from each run into the next.
class RepeatForever : public ActionInterval {
 public:
  static RepeatForever* create(ActionInterval* action);
  bool initWithAction(ActionInterval* action);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;
  RepeatForever* copy() const override;
  RepeatForever* reverse() const override;
  ActionInterval* getInnerAction() const { return m_inner.get(); }

 protected:
  RepeatForever() = default;
  RefPtr<ActionInterval> m_inner;
};

// Cubic Bezier from the start point through two control points to the end point.
struct BezierConfig {
  Vec2 endPosition;
  Vec2 controlPoint1;
  Vec2 controlPoint2;
};

// Control and end points relative to the start position.
class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  bool initWithDuration(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  BezierBy* copy() const override;
  BezierBy* reverse() const override;

 protected:
  BezierBy() = default;
  BezierConfig m_config;
  Vec2 m_start;
};

// Control and end points in the parent's space.
class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  bool initWithDuration(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  BezierTo* copy() const override;

 protected:
  BezierTo() = default;
  BezierConfig m_toConfig;
};

}  // namespace eng
