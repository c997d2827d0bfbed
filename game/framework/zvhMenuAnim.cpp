#include "framework/zvhMenuAnim.h"

#include "framework/ZVMenuItemSprite.h"
#include "framework/ZVMenuItemToggle.h"
#include "framework/zvhMenuFrame.h"

zvhMenuAnim::zvhMenuAnim() {
  auto* image = new ZVMenuItemSprite();
  image->init();
  m_imageItem = image;
  image->release();
  auto* toggle = new ZVMenuItemToggle();
  toggle->init();
  m_toggleItem = toggle;
  toggle->release();
}

zvhMenuAnim::~zvhMenuAnim() {
  // The items' children are state visuals, which belong to the states (and those to the assets).
  for (eng::MenuItem* item :
       {static_cast<eng::MenuItem*>(m_imageItem.get()), static_cast<eng::MenuItem*>(m_toggleItem.get())}) {
    item->stopAllActions();
    item->removeAllChildrenWithCleanup(false);
    item->removeFromParentAndCleanup(true);
  }
  m_toggleItem->setSubItems({});
  m_toggleItem = nullptr;
  m_imageItem = nullptr;
  m_states.clear();
}

void zvhMenuAnim::CreateAFrames() {
  m_states.clear();
  if (m_stateCount >= 1) m_states.resize(static_cast<size_t>(m_stateCount));
}

zvhMenuFrame* zvhMenuAnim::getMenuFrame(int state) const {
  if (state < 0 || static_cast<size_t>(state) >= m_states.size()) return nullptr;
  return m_states[static_cast<size_t>(state)].get();
}

void zvhMenuAnim::setMenuFrame(int state, zvhMenuFrame* frame) {
  std::unique_ptr<zvhMenuFrame> owned(frame);
  if (state < 0 || static_cast<size_t>(state) >= m_states.size()) return;
  m_states[static_cast<size_t>(state)] = std::move(owned);
}
