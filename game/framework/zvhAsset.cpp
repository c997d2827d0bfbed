#include "framework/zvhAsset.h"

#include "framework/zvhAnim.h"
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
  for (zvhFrame* frame : m_frames) delete frame;
  m_frames.clear();
  m_anims.clear();
}

void zvhAsset::CreateFrames() {
  for (zvhFrame* frame : m_frames) delete frame;
  m_frames.clear();
  if (m_frameCount >= 1) m_frames.assign(static_cast<size_t>(m_frameCount), nullptr);
}

void zvhAsset::CreateAnims() {
  m_anims.clear();
  if (m_animCount >= 1) m_anims.resize(static_cast<size_t>(m_animCount));
}

zvhFrame* zvhAsset::getZVHFrame(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_frames.size()) return nullptr;
  return m_frames[static_cast<size_t>(index)];
}

zvhAnim* zvhAsset::getZVHAnim(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_anims.size()) return nullptr;
  return m_anims[static_cast<size_t>(index)].get();
}

void zvhAsset::setZVHFrame(int index, zvhFrame* frame) {
  if (index < 0 || static_cast<size_t>(index) >= m_frames.size()) {
    delete frame;
    return;
  }
  delete m_frames[static_cast<size_t>(index)];
  m_frames[static_cast<size_t>(index)] = frame;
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
