#include "framework/zvhAction.h"

#include "framework/zvhFrame.h"

zvhAction::zvhAction() = default;
zvhAction::~zvhAction() = default;

void zvhAction::CreateAFrames() {
  m_frames.clear();
  if (m_frameCount >= 1) m_frames.resize(static_cast<size_t>(m_frameCount));
}

zvhFrame* zvhAction::getAFrame(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_frames.size()) return nullptr;
  return m_frames[static_cast<size_t>(index)].get();
}

void zvhAction::setAFrame(int index, zvhFrame* frame) {
  std::unique_ptr<zvhFrame> owned(frame);
  if (index < 0 || static_cast<size_t>(index) >= m_frames.size()) return;
  m_frames[static_cast<size_t>(index)] = std::move(owned);
}
