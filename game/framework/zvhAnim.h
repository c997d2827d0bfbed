#pragma once

// An animation of a zvh asset: parallel tracks of key and tween frames, built once into one
// action tree (a parallel group of sequences) and played inside a running node of its own.
// Reference counted so that call-back actions can hold it; its asset holds one reference.

#include <functional>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class zvhAction;
class zvhAsset;

class zvhAnim : public eng::Ref {
 public:
  enum EndMode { kShowFirst = 0, kShowLast = 1, kLoop = 2 };

  zvhAnim();
  ~zvhAnim() override;

  int getActionCount() const { return m_actionCount; }
  void setActionCount(int count) { m_actionCount = count; }
  void CreateActions();
  zvhAction* getAction(int index) const;
  // Takes ownership; an index outside the list is ignored (and the track deleted).
  void setAction(int index, zvhAction* action);

  int getEndMode() const { return m_endMode; }
  void setEndMode(int mode) { m_endMode = mode; }
  int getTicksPerSecond() const { return m_ticksPerSecond; }
  void setTicksPerSecond(int ticks) { m_ticksPerSecond = ticks; }
  eng::Node* getFrameHolderNode() const { return m_frameHolder.get(); }
  void setFrameHolderNode(eng::Node* node) { m_frameHolder = node; }
  eng::Node* getRunningNode() const { return m_runningNode.get(); }
  zvhAsset* getAsset() const { return m_asset; }
  // The asset is going away while a call-back (of a copy still playing) keeps this animation: from
  // now on nothing here reaches the asset or its other frames and animations.
  void forgetAsset();

  // A frame's duration in seconds: ticks / ticks per second.
  float secondsFor(int ticks) const;

  void UpdateAnim(zvhAsset* asset);
  eng::ActionInterval* getStoredAction();
  void ResetAnim();
  void runAnim(eng::Node* parent, bool loop);
  void anim_finish_callback();
  eng::Node* getNode();
  void StopAnim();
  eng::Rect getCompleteBoundBox();

  // A tree like the stored one over fresh copies of the frames; the caller holds one reference.
  eng::ActionInterval* UpdateCloneAnim();
  void runCloneAnim(eng::Node* node, bool loop);
  void cloneanim_finish_callback(eng::Node* node);

  // Play once under `parent`, then the finish handling, then the caller's call-back.
  template <class T>
  void runAnimWithCallBack(eng::Node* parent, T* target, void (T::*selector)()) {
    runOnceWithCallBack(parent, eng::CallFunc::create(target, selector));
  }
  template <class T>
  void runAnimWithCallBack_Node(eng::Node* parent, T* target, void (T::*selector)(eng::Node*)) {
    runOnceWithCallBack(parent, eng::CallFuncN::create(target, selector));
  }
  template <class T>
  void runAnimWithCallBack_Object(eng::Node* parent, T* target, void (T::*selector)(eng::Ref*),
                                  eng::Ref* object) {
    runOnceWithCallBack(parent, eng::CallFuncO::create(target, selector, object));
  }
  void runAnimWithCallBack(eng::Node* parent, std::function<void()> callBack);

  eng::Rect boundBox;

 private:
  eng::ActionInterval* buildTree(bool clones);
  void startRun(eng::Node* parent);
  void runOnceWithCallBack(eng::Node* parent, eng::FiniteTimeAction* callBack);
  eng::ActionInterval* carriedActionFor(const class zvhFrame* frame, bool clones);

  std::vector<std::unique_ptr<zvhAction>> m_actions;
  int m_actionCount = 0;
  eng::RefPtr<eng::ActionInterval> m_storedAction;
  eng::RefPtr<eng::Node> m_runningNode;
  eng::RefPtr<eng::Node> m_frameHolder;
  int m_endMode = kShowFirst;
  int m_ticksPerSecond = 30;
  zvhAsset* m_asset = nullptr;  // not owned
  eng::RefPtr<eng::Node> m_displayNode;
  bool m_building = false;
};
