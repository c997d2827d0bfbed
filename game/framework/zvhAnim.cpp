/*
 * Turns the tracks of an animation into one action tree and plays it on a running node. UpdateAnim
 * records the asset and stores a tree built over the frames' own nodes; the ordinary run methods
 * play that stored tree, while runCloneAnim builds a new tree over copies for each call and plays
 * it on the caller's node. buildTree serves both paths and may enter other animations of the asset
 * for relative tweens, with m_building breaking loops. When a run that doesn't loop ends, the
 * finish call-backs show first or last frames, depending on the end mode.
 */
#include "framework/zvhAnim.h"

#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "framework/NodeAttach.h"
#include "framework/NodeRelativeActions.h"
#include "framework/OwnedSlots.h"
#include "framework/zvhAction.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhModule.h"

using eng::ActionInterval;
using eng::FiniteTimeAction;
using eng::Node;

namespace {

// Hands `use` the frame each track shows once it has finished (its first or its last), prepared
// and with its node up to date. One at a time: preparing a frame pulls the nodes of a nested
// animation under it, so the next frame's preparation may take them away again.
template <class Use>
void ForEachEndFrame(const std::vector<std::unique_ptr<zvhAction>>& tracks, bool first, zvhAsset* asset,
                     Use use) {
  for (const auto& track : tracks) {
    if (!track) continue;
    // A track of 5 frames gives index 0 or 4. An empty track asks for index -1 at the last end, so
    // this relies on getAFrame returning null outside the list.
    zvhFrame* frame = track->getAFrame(first ? 0 : track->getFrameCount() - 1);
    if (frame == nullptr) continue;
    frame->Prepare(asset);
    frame->UpdateNode(true);
    use(frame);
  }
}

}  // namespace

zvhAnim::zvhAnim() {
  m_runningNode = Node::create();
  m_displayNode = Node::create();
}

zvhAnim::~zvhAnim() {
  // The actions stop before their nodes are emptied and detached, so that nothing drives the tree
  // while it is taken apart.
  StopAnim();
  for (Node* node : {m_runningNode.get(), m_displayNode.get(), m_frameHolder.get()}) {
    if (node == nullptr) continue;
    node->removeAllChildrenWithCleanup(false);  // the children belong to frames
    node->removeFromParentAndCleanup(true);
  }
  // The stored tree acts on nodes that the tracks' frames own, so it is let go before the tracks.
  m_storedAction = nullptr;
  m_actions.clear();
}

void zvhAnim::CreateActions() {
  pf::zvhslots::Reset(m_actions, m_actionCount);
}

zvhAction* zvhAnim::getAction(int index) const {
  return pf::zvhslots::At(m_actions, index);
}

void zvhAnim::setAction(int index, zvhAction* action) {
  pf::zvhslots::Put(m_actions, index, action);
}

// With 30 ticks per second, 15 ticks last 0.5 seconds. A rate of zero or less gives 0 instead of
// dividing by it.
float zvhAnim::secondsFor(int ticks) const {
  if (m_ticksPerSecond <= 0) return 0.f;
  return static_cast<float>(static_cast<double>(ticks) /
                            static_cast<double>(static_cast<float>(m_ticksPerSecond)));
}

// Finds the animation that the frame's first module refers to and returns the tree a relative
// tween carries along. With clones the caller gets a reference it must release; without, the tree
// stays owned by the carried animation. Null means the tween has nothing to carry.
ActionInterval* zvhAnim::carriedActionFor(const zvhFrame* frame, bool clones) {
  const zvhModule* first = frame->getZVHModule(0);
  zvhAnim* carried = (first && m_asset) ? m_asset->getZVHAnim(first->animIndex) : nullptr;
  if (carried == nullptr) return nullptr;
  // Building a carried tree can come back here through other animations. If A carries B and B
  // carries A, A is still building when B asks for it, and this test ends the recursion.
  if (carried == this || carried->m_building) {
    eng::logError("zvh animation: a relative tween leads back to its own animation; it moves alone");
    return nullptr;
  }
  return clones ? carried->UpdateCloneAnim() : carried->getStoredAction();
}

// Each track becomes a sequence of its steps, and the sequences run side by side in one spawn.
// Tracks without steps are left out, and null is returned when none remain, so callers have to
// check the result.
ActionInterval* zvhAnim::buildTree(bool clones) {
  m_building = true;
  std::vector<FiniteTimeAction*> tracks;
  for (const auto& track : m_actions) {
    if (!track) continue;
    std::vector<FiniteTimeAction*> steps;
    for (int j = 0; j < track->getFrameCount(); ++j) {
      zvhFrame* frame = track->getAFrame(j);
      if (frame == nullptr) continue;
      const zvhFrame* next = track->getAFrame(j + 1);
      // A frame's duration covers the time from this frame towards the next, so the next frame's
      // own duration plays no part in this tween.
      const float d = secondsFor(frame->duration);
      // Copies must outlive this call; the actions (created with keep) hold them.
      Node* node = clones ? frame->getClonedNode(true) : frame->getNode();
      // Kind 1 moves towards the next frame and kind 0 holds this one; a frame of another kind
      // adds no step.
      if (frame->tweenKind == 1 && next != nullptr) {
        const bool relative = frame->relative != 0;
        ActionInterval* carried = relative ? carriedActionFor(frame, clones) : nullptr;
        std::vector<FiniteTimeAction*> parts;
        // Position and rotation are passed as differences, scale further down as the value to
        // reach. Going from x 10 to x 30 gives a delta of 20, and from scale 1 to scale 2 passes
        // 2. Only the properties that change get an action, and these run together.
        if (frame->positionX != next->positionX || frame->positionY != next->positionY) {
          const eng::Vec2 delta(next->positionX - frame->positionX, next->positionY - frame->positionY);
          parts.push_back(relative ? static_cast<FiniteTimeAction*>(
                                         MoveByWithAction::create(node, carried, d, delta, clones))
                                   : MoveByWithNode::create(node, d, delta, clones));
        }
        if (frame->rotation != next->rotation) {
          const float angle = next->rotation - frame->rotation;
          parts.push_back(relative ? static_cast<FiniteTimeAction*>(
                                         RotateByWithAction::create(node, carried, d, angle, clones))
                                   : RotateByWithNode::create(node, d, angle, clones));
        }
        if (frame->scaleX != next->scaleX || frame->scaleY != next->scaleY) {
          parts.push_back(relative ? static_cast<FiniteTimeAction*>(ScaleToWithAction::create(
                                         node, carried, d, next->scaleX, next->scaleY, clones))
                                   : ScaleToWithNode::create(node, d, next->scaleX, next->scaleY, clones));
        }
        // Up to three parts may have been given the same carried tree, so its reference is dropped
        // only once they are all created, and also when no part was needed.
        if (clones && carried != nullptr) carried->release();  // UpdateCloneAnim's reference
        if (!parts.empty()) steps.push_back(eng::Spawn::createWithArray(parts));
      } else if (frame->tweenKind == 0 || frame->tweenKind == 1) {
        // A tween without a next frame has nothing to move to: it shows its frame like a key frame.
        steps.push_back(KeyFrame::create(node, d, clones));
      }
    }
    if (!steps.empty()) tracks.push_back(eng::Sequence::createWithArray(steps));
  }
  m_building = false;
  if (tracks.empty()) return nullptr;
  return eng::Spawn::createWithArray(tracks);
}

// The asset has to be set before the build, because relative tweens look up their carried
// animation through it.
void zvhAnim::UpdateAnim(zvhAsset* asset) {
  m_asset = asset;
  m_storedAction = nullptr;
  m_storedAction = buildTree(false);
}

// Builds the tree on first use, after putting the frames' nodes back to their own values. An
// animation without steps stores null, so it is built again at each call.
ActionInterval* zvhAnim::getStoredAction() {
  if (!m_storedAction) {
    ResetAnim();
    UpdateAnim(m_asset);
  }
  return m_storedAction.get();
}

void zvhAnim::ResetAnim() {
  for (const auto& track : m_actions) {
    if (!track) continue;
    for (int j = 0; j < track->getFrameCount(); ++j) {
      if (zvhFrame* frame = track->getAFrame(j)) frame->UpdateNode(true);
    }
  }
}

void zvhAnim::startRun(Node* parent) {
  // A run already going would drive the same tree a second time.
  StopAnim();
  // The running node leaves its old parent and drops what the last run left in it, such as the
  // frame holder, before it joins the new one. With a null parent it stays detached.
  pf::zvhnodes::Detach(m_runningNode.get());
  m_runningNode->removeAllChildrenWithCleanup(false);
  if (parent != nullptr) pf::zvhnodes::Attach(parent, m_runningNode.get());
}

// Plays the stored tree as it is and doesn't build one, so UpdateAnim or getStoredAction has to
// come first. Without a tree a looping run does nothing, and a single run goes straight to the
// finish call-back.
void zvhAnim::runAnim(Node* parent, bool loop) {
  startRun(parent);
  m_runningNode->onEnter();
  ActionInterval* stored = m_storedAction.get();
  if (loop || m_endMode == kLoop) {
    if (stored != nullptr) m_runningNode->runAction(eng::RepeatForever::create(stored));
    return;
  }
  std::vector<FiniteTimeAction*> steps;
  if (stored != nullptr) steps.push_back(stored);
  steps.push_back(eng::CallFunc::create(this, &zvhAnim::anim_finish_callback));
  m_runningNode->runAction(eng::Sequence::createWithArray(steps));
}

// Unlike runAnim this doesn't look at the end mode, so an animation set to kLoop also plays once
// and its call-back is reached.
void zvhAnim::runOnceWithCallBack(Node* parent, FiniteTimeAction* callBack) {
  startRun(parent);
  std::vector<FiniteTimeAction*> steps;
  if (m_storedAction) steps.push_back(m_storedAction.get());
  steps.push_back(eng::CallFunc::create(this, &zvhAnim::anim_finish_callback));
  if (callBack != nullptr) steps.push_back(callBack);
  m_runningNode->runAction(eng::Sequence::createWithArray(steps));
}

void zvhAnim::runAnimWithCallBack(Node* parent, std::function<void()> callBack) {
  runOnceWithCallBack(parent, eng::CallFunc::create(std::move(callBack)));
}

// The holder is made on first need and emptied at each finish, so frames from an earlier end don't
// pile up. Under kLoop it stays empty.
void zvhAnim::anim_finish_callback() {
  if (!m_frameHolder) m_frameHolder = Node::create();
  m_frameHolder->removeAllChildrenWithCleanup(false);
  if (m_endMode != kShowFirst && m_endMode != kShowLast) return;
  ForEachEndFrame(m_actions, m_endMode == kShowFirst, m_asset,
                  [this](zvhFrame* frame) { pf::zvhnodes::Attach(m_frameHolder.get(), frame->getNode()); });
  if (m_frameHolder->getParent() != m_runningNode.get())
    pf::zvhnodes::Attach(m_runningNode.get(), m_frameHolder.get());
}

// Gathers the first frame of each track under the display node. These are the frames' own nodes,
// not copies, so this still picture and a playing run compete for them.
Node* zvhAnim::getNode() {
  for (const auto& track : m_actions) {
    zvhFrame* frame = track ? track->getAFrame(0) : nullptr;
    if (frame == nullptr) continue;
    frame->UpdateNode(true);
    pf::zvhnodes::Attach(m_displayNode.get(), frame->getNode());
  }
  return m_displayNode.get();
}

void zvhAnim::forgetAsset() {
  // With this null, carriedActionFor finds no other animation and a copy that finishes later adds
  // no frames.
  m_asset = nullptr;
  // Off the screen at once, as the destructor would do, even while a copy's call-back keeps us.
  StopAnim();
  for (Node* node : {m_runningNode.get(), m_displayNode.get(), m_frameHolder.get()}) {
    if (node == nullptr) continue;
    node->removeAllChildrenWithCleanup(false);
    pf::zvhnodes::Detach(node);
  }
  for (const auto& track : m_actions) {
    if (!track) continue;
    for (int j = 0; j < track->getFrameCount(); ++j) {
      zvhFrame* frame = track->getAFrame(j);
      if (frame == nullptr) continue;
      for (int m = 0; m < frame->getModuleCount(); ++m) {
        // The modules hold an asset pointer of their own and live as long as this animation, so
        // each has to be cleared too.
        if (zvhModule* module = frame->getZVHModule(m)) module->setAsset(nullptr);
      }
    }
  }
}

// Reaches only the running node; copies started by runCloneAnim play on their callers' nodes and
// go on.
void zvhAnim::StopAnim() {
  if (m_runningNode) m_runningNode->stopAllActions();
}

eng::Rect zvhAnim::getCompleteBoundBox() {
  // The limits start inside out so that the first box replaces them. Frames spanning x 10 to 50
  // and 30 to 80 give a left edge of 10 and a width of 70.
  int minX = 3000, minY = 3000, maxX = -3000, maxY = -3000;
  for (const auto& track : m_actions) {
    if (!track) continue;
    for (int j = 0; j < track->getFrameCount(); ++j) {
      zvhFrame* frame = track->getAFrame(j);
      if (frame == nullptr) continue;
      const eng::Rect box = frame->getCompleteBoundBox();
      if (box.getMinX() < minX) minX = pf::zvhnodes::TruncatedEdge(box.getMinX());
      if (box.getMinY() < minY) minY = pf::zvhnodes::TruncatedEdge(box.getMinY());
      if (box.getMaxX() > maxX) maxX = pf::zvhnodes::TruncatedEdge(box.getMaxX());
      if (box.getMaxY() > maxY) maxY = pf::zvhnodes::TruncatedEdge(box.getMaxY());
    }
  }
  boundBox = eng::Rect(static_cast<float>(minX), static_cast<float>(minY),
                       static_cast<float>(maxX) - static_cast<float>(minX),
                       static_cast<float>(maxY) - static_cast<float>(minY));
  return boundBox;
}

ActionInterval* zvhAnim::UpdateCloneAnim() {
  ActionInterval* tree = buildTree(true);
  // This reference keeps the tree for the caller until it has been handed on; runCloneAnim and
  // buildTree both release it afterwards.
  if (tree != nullptr) tree->retain();
  return tree;
}

void zvhAnim::runCloneAnim(Node* node, bool loop) {
  if (node == nullptr) return;
  node->onEnter();
  ActionInterval* tree = UpdateCloneAnim();
  if (loop || m_endMode == kLoop) {
    if (tree != nullptr) node->runAction(eng::RepeatForever::create(tree));
  } else {
    std::vector<FiniteTimeAction*> steps;
    if (tree != nullptr) steps.push_back(tree);
    steps.push_back(eng::CallFuncN::create(this, &zvhAnim::cloneanim_finish_callback));
    node->runAction(eng::Sequence::createWithArray(steps));
  }
  // Released only after the node has been given the run, which then keeps the tree.
  if (tree != nullptr) tree->release();
}

// Receives the node the copy ran on and adds new copies of the end frames to it, so several copies
// can finish without taking nodes from each other.
void zvhAnim::cloneanim_finish_callback(Node* node) {
  // A copy that outlived its asset has no screen left to finish on.
  if (node == nullptr || m_asset == nullptr || (m_endMode != kShowFirst && m_endMode != kShowLast)) return;
  ForEachEndFrame(m_actions, m_endMode == kShowFirst, m_asset,
                  [node](zvhFrame* frame) { node->addChild(frame->getClonedNode(true)); });
}
