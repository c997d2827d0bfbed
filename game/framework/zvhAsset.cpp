/*
 * Keeps one asset's frames and animations in two lists addressed by index and lends out raw
 * pointers to them. The counts must be set first, because CreateFrames and CreateAnims size the
 * lists from them and the setters drop what has no slot. Frames are owned outright, whereas
 * animations are reference counted and can outlive the asset, so the destructor stops them and
 * cuts their link back before it empties the lists.
 */
#include "framework/zvhAsset.h"

#include "engine/scene/Node.h"
#include "framework/zvhAnim.h"
#include "framework/OwnedSlots.h"
#include "framework/zvhFrame.h"
#include "framework/zvhResourceManager.h"

zvhAsset::~zvhAsset() {
  // Does not use getInstance here, which would create a new manager if the old one is already
  // destroyed.
  if (zvhResourceManager* manager = zvhResourceManager::getInstanceIfAny()) manager->forgetAsset(this);
  StopAllAnims();
  // A call-back of a copy still playing may keep an animation alive a little longer; it must not
  // reach this asset any more.
  for (auto& anim : m_anims) {
    if (anim) anim->forgetAsset();
  }
  m_frames.clear();
  m_anims.clear();
}

void zvhAsset::CreateFrames() {
  pf::zvhslots::Reset(m_frames, m_frameCount);
}

void zvhAsset::CreateAnims() {
  m_anims.clear();
  if (m_animCount >= 1) m_anims.resize(static_cast<size_t>(m_animCount));
}

zvhFrame* zvhAsset::getZVHFrame(int index) const {
  return pf::zvhslots::At(m_frames, index);
}

zvhAnim* zvhAsset::getZVHAnim(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_anims.size()) return nullptr;
  return m_anims[static_cast<size_t>(index)].get();
}

void zvhAsset::setZVHFrame(int index, zvhFrame* frame) {
  pf::zvhslots::Put(m_frames, index, frame);
}

void zvhAsset::setZVHAnim(int index, zvhAnim* anim) {
  // Held before the creator's reference is released, so the count never touches zero in between;
  // with an index outside the list, `held` gives up the last claim on return.
  eng::RefPtr<zvhAnim> held(anim);
  if (anim != nullptr) anim->release();  // the asset takes over the creator's reference
  if (index < 0 || static_cast<size_t>(index) >= m_anims.size()) return;
  m_anims[static_cast<size_t>(index)] = std::move(held);
}

void zvhAsset::StopAllAnims() {
  for (auto& anim : m_anims) {
    if (anim) anim->StopAnim();
  }
}

void deleteAsset(std::unique_ptr<zvhAsset>& asset) {
  if (asset == nullptr) return;
  asset->StopAllAnims();
  for (int i = 0; i < asset->getFrameCount(); ++i) {
    zvhFrame* frame = asset->getZVHFrame(i);
    if (frame != nullptr && frame->getNode() != nullptr) frame->getNode()->removeFromParent();
  }
  asset.reset();
}

eng::Node* takeFrame(zvhAsset* asset, int index) {
  if (asset == nullptr) return nullptr;
  zvhFrame* frame = asset->getZVHFrame(index);
  if (frame == nullptr || frame->getNode() == nullptr) return nullptr;
  frame->UpdateNode(false);
  eng::Node* node = frame->getNode();
  // The frame's own reference keeps the node alive once its parent lets go of it.
  node->removeFromParent();
  node->setVisible(true);
  return node;
}

eng::Node* cloneFrame(zvhAsset* asset, int index) {
  if (asset == nullptr) return nullptr;
  zvhFrame* frame = asset->getZVHFrame(index);
  return frame != nullptr ? frame->getClonedNode(false) : nullptr;
}
