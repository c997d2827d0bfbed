#pragma once

// Interval actions that act on a node of their own (the moved node) rather than on the node they
// run on (the target): they attach the moved node to the target when they start and detach it
// when they end. The "WithAction" members also drive a carried action on the moved node in step,
// so that a sub-animation plays inside a frame that is itself moving.
//
// Start values are recorded when the action is created, so every run starts again from the
// frame's stored transform (except the position of MoveByWithAction, which carries on from where
// the node stands when the run starts).
//
// The action keeps the moved node alive for as long as the action exists, whatever the keep flag
// says: an asset's frames may be deleted while an action tree still holds them. The keep flag is
// still carried by reverse() and copy(). The carried action is kept alive the same way.

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

// Shared part of the family: the moved node, attaching and detaching.
class NodeRelativeAction : public eng::ActionInterval {
 public:
  eng::Node* getMovedNode() const { return m_node.get(); }
  eng::ActionInterval* getCarriedAction() const { return m_carried.get(); }
  bool isKeepNode() const { return m_keepNode; }

  void stop() override;

 protected:
  bool initWithNode(eng::Node* node, eng::ActionInterval* carried, float duration, bool keep);
  // Steps 1 to 3 of every start: detach the moved node and add it to the target. With
  // `keepIfChild`, a node that already is a child of the target stays where it is.
  void attachToTarget(eng::Node* target, bool keepIfChild);
  // Starts the carried action on the moved node.
  void startCarried();
  // The carried action to t, then the moved node leaves at exactly t = 1.
  void finishUpdate(float t);
  void detachMovedNode();

  eng::RefPtr<eng::Node> m_node;
  eng::RefPtr<eng::ActionInterval> m_carried;
  bool m_keepNode = false;
};

class KeyFrame : public NodeRelativeAction {
 public:
  static KeyFrame* create(eng::Node* node, float duration, bool keep);
  void startWithTarget(eng::Node* target) override;
  void update(float t) override;
  KeyFrame* copy() const override;
  KeyFrame* reverse() const override;
};

class KeyFrameAction : public NodeRelativeAction {
 public:
  static KeyFrameAction* create(eng::Node* node, eng::ActionInterval* carried, float duration, bool keep);
  void startWithTarget(eng::Node* target) override;
  void update(float t) override;
  KeyFrameAction* copy() const override;
  KeyFrame* reverse() const override;
};

class MoveByWithNode : public NodeRelativeAction {
 public:
  static MoveByWithNode* create(eng::Node* node, float duration, const eng::Vec2& delta, bool keep);
  void startWithTarget(eng::Node* target) override;
  void update(float t) override;
  MoveByWithNode* copy() const override;
  MoveByWithNode* reverse() const override;

  const eng::Vec2& getDelta() const { return m_delta; }

 protected:
  bool initMove(eng::Node* node, eng::ActionInterval* carried, float duration, const eng::Vec2& delta,
                bool keep);
  void startMove(eng::Node* target, bool resetPosition);

  eng::Vec2 m_delta;
  eng::Vec2 m_recordedStart;  // at creation
  eng::Vec2 m_startPosition;
  eng::Vec2 m_previousPosition;
};

class MoveByWithAction : public MoveByWithNode {
 public:
  static MoveByWithAction* create(eng::Node* node, eng::ActionInterval* carried, float duration,
                                  const eng::Vec2& delta, bool keep);
  void startWithTarget(eng::Node* target) override;
  MoveByWithAction* reverse() const override;
};

class RotateByWithNode : public NodeRelativeAction {
 public:
  static RotateByWithNode* create(eng::Node* node, float duration, float angle, bool keep);
  static RotateByWithNode* create(eng::Node* node, float duration, float angleX, float angleY, bool keep);
  void startWithTarget(eng::Node* target) override;
  void update(float t) override;
  RotateByWithNode* copy() const override;
  // The engine's plain rotation of the target by the negated angles.
  eng::ActionInterval* reverse() const override;

  float getDeltaAngleX() const { return m_deltaX; }
  float getDeltaAngleY() const { return m_deltaY; }

 protected:
  bool initRotate(eng::Node* node, eng::ActionInterval* carried, float duration, float angleX, float angleY,
                  bool keep);

  float m_deltaX = 0.f;
  float m_startX = 0.f;
  float m_deltaY = 0.f;
  float m_startY = 0.f;
};

class RotateByWithAction : public RotateByWithNode {
 public:
  static RotateByWithAction* create(eng::Node* node, eng::ActionInterval* carried, float duration,
                                    float angle, bool keep);
  static RotateByWithAction* create(eng::Node* node, eng::ActionInterval* carried, float duration,
                                    float angleX, float angleY, bool keep);
  void startWithTarget(eng::Node* target) override;
};

class ScaleToWithNode : public NodeRelativeAction {
 public:
  static ScaleToWithNode* create(eng::Node* node, float duration, float scaleX, float scaleY, bool keep);
  void startWithTarget(eng::Node* target) override;
  void update(float t) override;
  ScaleToWithNode* copy() const override;

  float getEndScaleX() const { return m_endX; }
  float getEndScaleY() const { return m_endY; }

 protected:
  bool initScale(eng::Node* node, eng::ActionInterval* carried, float duration, float scaleX, float scaleY,
                 bool keep);

  float m_startX = 1.f;
  float m_startY = 1.f;
  float m_endX = 1.f;
  float m_endY = 1.f;
  float m_deltaX = 0.f;
  float m_deltaY = 0.f;
};

class ScaleToWithAction : public ScaleToWithNode {
 public:
  static ScaleToWithAction* create(eng::Node* node, eng::ActionInterval* carried, float duration,
                                   float scaleX, float scaleY, bool keep);
  void startWithTarget(eng::Node* target) override;
  ScaleToWithAction* copy() const override;
};
