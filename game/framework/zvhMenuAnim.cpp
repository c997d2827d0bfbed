/*
 * Creates both menu items up front, whichever of them a menu later shows, and keeps the state
 * visuals in a list indexed by state. The state count must be set before CreateAFrames makes the
 * list, and the list made before visuals are put in.
 */
#include "framework/zvhMenuAnim.h"

#include "framework/OwnedSlots.h"
#include "framework/ZVMenuItemSprite.h"
#include "framework/ZVMenuItemToggle.h"
#include "framework/zvhMenuFrame.h"

zvhMenuAnim::zvhMenuAnim() {
  auto* image = new ZVMenuItemSprite();
  image->init();
  m_imageItem = image;
  // The member holds its own reference by now, so the one from new is given up.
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
  pf::zvhslots::Reset(m_states, m_stateCount);
}

zvhMenuFrame* zvhMenuAnim::getMenuFrame(int state) const {
  return pf::zvhslots::At(m_states, state);
}

void zvhMenuAnim::setMenuFrame(int state, zvhMenuFrame* frame) {
  pf::zvhslots::Put(m_states, state, frame);
}
