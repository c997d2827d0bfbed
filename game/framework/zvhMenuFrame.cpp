/*
 * Shows a node that belongs to an asset by moving it into a container that lives as long as the
 * record. A node has one parent, so the record that asked last shows it, and Update repeats the
 * move.
 */
#include "framework/zvhMenuFrame.h"

#include "framework/NodeAttach.h"
#include "framework/zvhAnim.h"
#include "framework/zvhFrame.h"

zvhMenuFrame::zvhMenuFrame() {
  m_container = eng::Node::create();
}

zvhMenuFrame::~zvhMenuFrame() {
  // The visual belongs to its asset.
  m_container->removeAllChildrenWithCleanup(false);
  m_container->removeFromParentAndCleanup(true);
  m_container = nullptr;
}

void zvhMenuFrame::setChildObject() {
  m_container->removeAllChildrenWithCleanup(false);
  m_container->setPosition(0.f, 0.f);
  eng::Node* shown = nullptr;
  if (kind == kFrame && frame) {
    // The frame's stored placement is applied first; the anchor set below then replaces the stored
    // one.
    frame->UpdateNode(false);
    shown = frame->getNode();
    pf::zvhnodes::Detach(shown);
    shown->setAnchorPoint({0.5f, 0.5f});
  } else if (kind == kAnim && anim) {
    shown = anim->getNode();
    pf::zvhnodes::Detach(shown);
  }
  if (!shown) return;
  shown->setVisible(true);
  pf::zvhnodes::Attach(m_container.get(), shown, 0, 0);
}

void zvhMenuFrame::Update(STranslation) {
  setChildObject();
}
