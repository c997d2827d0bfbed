/*
 * Keeps the list of frames in step with the count through the shared slot helpers, which also
 * serve modules and tracks.
 */
#include "framework/zvhAction.h"

#include "framework/OwnedSlots.h"
#include "framework/zvhFrame.h"

zvhAction::zvhAction() = default;
zvhAction::~zvhAction() = default;

void zvhAction::CreateAFrames() {
  pf::zvhslots::Reset(m_frames, m_frameCount);
}

zvhFrame* zvhAction::getAFrame(int index) const {
  return pf::zvhslots::At(m_frames, index);
}

void zvhAction::setAFrame(int index, zvhFrame* frame) {
  pf::zvhslots::Put(m_frames, index, frame);
}
