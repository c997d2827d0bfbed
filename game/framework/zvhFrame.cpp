/*
 * Applies a frame's stored placement to its node and builds copies with the same placement.
 * UpdateNode and getClonedNode share place, so original and copy can't drift apart. Changes to the
 * public fields reach the node only at the next UpdateNode.
 */
#include "framework/zvhFrame.h"

#include "framework/NodeAttach.h"
#include "framework/OwnedSlots.h"
#include "framework/zvhAction.h"
#include "framework/zvhAnim.h"
#include "framework/zvhAsset.h"
#include "framework/zvhModule.h"

int zvhFrame::m_zOrderCount = 500;

zvhFrame::zvhFrame() {
  m_node = eng::Node::create();
  m_node->setZOrder(takeZOrder());
}

zvhFrame::~zvhFrame() {
  // The children go without cleanup because Prepare may have attached nodes owned by frames of
  // another animation.
  m_node->removeAllChildrenWithCleanup(false);
  m_node->removeFromParentAndCleanup(true);
  m_node = nullptr;
  m_modules.clear();
}

void zvhFrame::CreateModules() {
  pf::zvhslots::Reset(m_modules, m_moduleCount);
}

zvhModule* zvhFrame::getZVHModule(int index) const {
  return pf::zvhslots::At(m_modules, index);
}

void zvhFrame::setZVHModule(int index, zvhModule* module) {
  pf::zvhslots::Put(m_modules, index, module);
}

void zvhFrame::place(eng::Node* node, bool animationFrame) const {
  if (!animationFrame) node->setContentSize(eng::Size(static_cast<float>(width), static_cast<float>(height)));
  node->setAnchorPoint(eng::Vec2(anchorX, anchorY));
  node->setPosition(positionX, positionY);
  node->setRotation(rotation);
  node->setScaleX(scaleX);
  node->setScaleY(scaleY);
}

void zvhFrame::UpdateNode(bool animationFrame) {
  place(m_node.get(), animationFrame);
}

eng::Node* zvhFrame::getClonedNode(bool animationFrame) {
  eng::Node* node = eng::Node::create();
  // Modules are added from last to first: with three of them the order is 2, 1, 0. Testing before
  // the decrement keeps the unsigned index from wrapping and skips an empty list.
  for (size_t i = m_modules.size(); i-- > 0;) {
    if (m_modules[i]) node->addChild(m_modules[i]->getClonedNode());
  }
  place(node, animationFrame);
  return node;
}

// Works one level deep, since the nested frames are placed but not prepared in turn. It moves
// their own nodes here, so whichever frame is prepared last has them.
void zvhFrame::Prepare(zvhAsset* asset) {
  zvhModule* first = getZVHModule(0);
  if (asset == nullptr || first == nullptr || first->kind != zvhModule::kAnim) return;
  zvhAnim* anim = asset->getZVHAnim(first->animIndex);
  if (anim == nullptr) return;
  for (int c = 0; c < anim->getActionCount(); ++c) {
    zvhAction* track = anim->getAction(c);
    zvhFrame* frame = track ? track->getAFrame(0) : nullptr;
    if (frame == nullptr) continue;
    frame->UpdateNode(true);
    pf::zvhnodes::Attach(m_node.get(), frame->getNode());
  }
}

eng::Rect zvhFrame::getCompleteBoundBox() {
  // Starts inside out so that the first module's box sets the edges. Boxes from x 0 to 40 and -10
  // to 20 give a left edge of -10 and a width of 50.
  int minX = 3000, minY = 3000, maxX = -3000, maxY = -3000;
  for (const auto& module : m_modules) {
    if (!module) continue;
    const eng::Rect box = module->getCompleteBoundBox();
    if (box.getMinX() < minX) minX = pf::zvhnodes::TruncatedEdge(box.getMinX());
    if (box.getMinY() < minY) minY = pf::zvhnodes::TruncatedEdge(box.getMinY());
    if (box.getMaxX() > maxX) maxX = pf::zvhnodes::TruncatedEdge(box.getMaxX());
    if (box.getMaxY() > maxY) maxY = pf::zvhnodes::TruncatedEdge(box.getMaxY());
  }
  boundBox = eng::Rect(static_cast<float>(minX), static_cast<float>(minY),
                       static_cast<float>(maxX) - static_cast<float>(minX),
                       static_cast<float>(maxY) - static_cast<float>(minY));
  return boundBox;
}
