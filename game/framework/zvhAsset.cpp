#include "framework/zvhAsset.h"

#include "framework/zvhAnim.h"
#include "framework/OwnedSlots.h"
#include "framework/zvhFrame.h"
#include "framework/zvhResourceManager.h"

zvhAsset::~zvhAsset() {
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
