/*
 * Combines each node's own colour and opacity with those of its parent and pushes the result down
 * the tree. The setters store the real value, then recompute the displayed one from the parent;
 * the update methods recurse through direct children of this type.
 */
#include "engine/scene/NodeRGBA.h"

#include "engine/actions/Action.h"

namespace eng {

NodeRGBA* NodeRGBA::create() {
  NodeRGBA* node = new NodeRGBA;
  return autoreleased(node, node->init());
}

Color3B NodeRGBA::parentDisplayedColor() const {
  auto* p = dynamic_cast<NodeRGBA*>(m_parent);
  // A parent of another type, or with cascading off, counts as white, which leaves the colour
  // unchanged.
  return p && p->m_cascadeColor ? p->m_displayedColor : Color3B::WHITE;
}

uint8_t NodeRGBA::parentDisplayedOpacity() const {
  auto* p = dynamic_cast<NodeRGBA*>(m_parent);
  return p && p->m_cascadeOpacity ? p->m_displayedOpacity : 255;
}

void NodeRGBA::setColor(const Color3B& color) {
  m_realColor = color;
  updateDisplayedColor(parentDisplayedColor());
}

void NodeRGBA::setOpacity(uint8_t opacity) {
  m_realOpacity = opacity;
  updateDisplayedOpacity(parentDisplayedOpacity());
}

void NodeRGBA::setOpacityModifyRGB(bool modify) {
  m_opacityModifyRGB = modify;
  updateColor();
}

void NodeRGBA::setCascadeColorEnabled(bool enabled) {
  m_cascadeColor = enabled;
  updateDisplayedColor(parentDisplayedColor());
}

void NodeRGBA::setCascadeOpacityEnabled(bool enabled) {
  m_cascadeOpacity = enabled;
  updateDisplayedOpacity(parentDisplayedOpacity());
}

void NodeRGBA::updateDisplayedColor(const Color3B& parent) {
  // The products are computed as int, so they cannot overflow a byte before the division: 200
  // under a parent value of 128 gives 25600 / 255 = 100, rounded down.
  m_displayedColor = {static_cast<uint8_t>(m_realColor.r * parent.r / 255),
                      static_cast<uint8_t>(m_realColor.g * parent.g / 255),
                      static_cast<uint8_t>(m_realColor.b * parent.b / 255)};
  updateColor();
  // With cascading off the children are still updated, with white, which removes a tint they
  // inherited earlier.
  const Color3B mine = m_cascadeColor ? m_displayedColor : Color3B::WHITE;
  for (Node* child : m_children)
    if (auto* c = dynamic_cast<NodeRGBA*>(child)) c->updateDisplayedColor(mine);
}

void NodeRGBA::updateDisplayedOpacity(uint8_t parent) {
  m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parent / 255);
  updateColor();
  // Full opacity plays the part of white here.
  const uint8_t mine = m_cascadeOpacity ? m_displayedOpacity : 255;
  for (Node* child : m_children)
    if (auto* c = dynamic_cast<NodeRGBA*>(child)) c->updateDisplayedOpacity(mine);
}

}  // namespace eng
