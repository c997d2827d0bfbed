/*
 * Places one element of a frame and makes independent copies of it. The stored position, anchor,
 * rotation and scales are applied through one helper, so the module's own node and its clones are
 * placed alike. Cloning goes down through referenced frames and animations of the same asset, and
 * a reference that cannot be resolved gives an empty but placed node. The asset must therefore be
 * set, and stay alive, for the kinds that refer to it.
 */
#include "framework/zvhModule.h"

#include "engine/scene/LabelTTF.h"
#include "engine/scene/NodeRGBA.h"
#include "framework/ZVHSprite.h"
#include "framework/zvhAction.h"
#include "framework/zvhAnim.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"

zvhModule::~zvhModule() {
  // The sprite and the label are the module's own content and are taken out with cleanup, before
  // the remaining children are only detached.
  if (m_sprite) m_sprite->removeFromParentAndCleanup(true);
  if (m_label) m_label->removeFromParentAndCleanup(true);
  m_sprite = nullptr;
  m_label = nullptr;
  if (m_node) {
    // The children of frame and animation references belong to their frames.
    m_node->removeAllChildrenWithCleanup(false);
    m_node->removeFromParentAndCleanup(true);
    m_node = nullptr;
  }
}

ZVHSprite* zvhModule::getSprite() const {
  return static_cast<ZVHSprite*>(m_sprite.get());
}

void zvhModule::setSprite(ZVHSprite* sprite) {
  m_sprite = sprite;
}

void zvhModule::placeNode(eng::Node* node) const {
  node->setPosition(positionX, positionY);
  node->setAnchorPoint(eng::Vec2(anchorX, anchorY));
  node->setRotation(rotation);
  node->setScaleX(scaleX);
  node->setScaleY(scaleY);
}

void zvhModule::UpdateNode() {
  if (!m_node) return;
  placeNode(m_node.get());
  if (kind == kClip) {
    if (auto* content = dynamic_cast<eng::RGBAProtocol*>(m_node->getChildByTag(0)))
      content->setColor(colour3B());
  }
}

eng::Node* zvhModule::getClonedNode() {
  eng::Node* node = eng::Node::create();
  ZVHSprite* copiedSprite = nullptr;
  switch (kind) {
    case kClip: {
      copiedSprite = ZVHSprite::create();
      const ZVHSprite* source = getSprite();
      // The texture is shared with the source, while the mesh is handed over again. A source
      // without a texture gives an empty sprite, still added with tag 0.
      if (source != nullptr && source->getTexture() != nullptr) {
        const eng::Size size = source->getTexture()->getContentSize();
        copiedSprite->initWithTexture(source->getTexture(), eng::Rect(0.f, 0.f, size.width, size.height));
        copiedSprite->initializeVertices(source->getMeshVertices());
        copiedSprite->initializeIndices(source->getMeshIndices());
      }
      node->addChild(copiedSprite, 0, 0);
      break;
    }
    case kText: {
      const char* shown = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      if (eng::LabelTTF* label = eng::LabelTTF::create(shown, font, fontSize)) node->addChild(label, 0, 0);
      break;
    }
    case kFrame:
      if (zvhFrame* frame = m_asset ? m_asset->getZVHFrame(frameIndex) : nullptr) {
        node->addChild(frame->getClonedNode(false), 0, 0);
      }
      break;
    case kAnimFrame: {
      zvhAnim* anim = m_asset ? m_asset->getZVHAnim(animIndex) : nullptr;
      zvhAction* track = anim ? anim->getAction(actionIndex) : nullptr;
      if (zvhFrame* frame = track ? track->getAFrame(frameIndex) : nullptr) {
        node->addChild(frame->getClonedNode(true), 0, 0);
      }
      break;
    }
    case kAnim:
      if (zvhAnim* anim = m_asset ? m_asset->getZVHAnim(animIndex) : nullptr) {
        // The first frames of the tracks are added side by side without a tag, so unlike the other
        // kinds they cannot be fetched with tag 0. Tracks without a frame 0 are left out.
        for (int c = 0; c < anim->getActionCount(); ++c) {
          zvhAction* track = anim->getAction(c);
          if (zvhFrame* first = track ? track->getAFrame(0) : nullptr)
            node->addChild(first->getClonedNode(true));
        }
      }
      break;
    default:
      break;
  }
  placeNode(node);
  // The lowest byte of the colour is red: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
  if (copiedSprite != nullptr) copiedSprite->setColor(colour3B());
  return node;
}

eng::Rect zvhModule::getCompleteBoundBox() {
  // The rectangle starts as (0, 0) to the content's size in its own space and is then carried to
  // world space. Without a node or content the box stored earlier is returned.
  if (kind == kClip || kind == kText) {
    if (const eng::Node* content = m_node ? m_node->getChildByTag(0) : nullptr) {
      const eng::Size& size = content->getContentSize();
      boundBox = content->nodeToWorldTransform().apply(eng::Rect(0.f, 0.f, size.width, size.height));
    }
  } else if (kind == kFrame) {
    if (zvhFrame* frame = m_asset ? m_asset->getZVHFrame(frameIndex) : nullptr)
      boundBox = frame->getCompleteBoundBox();
  }
  return boundBox;
}
