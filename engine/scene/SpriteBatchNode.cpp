/*
 * Flattens a tree of sprites into one list of quads and draws it with the batch's own texture and
 * blend. draw() rebuilds the list through updateQuads(), where gather() walks the tree and carries
 * each node's transform into batch space. Adding and removing direct children also sets and clears
 * their batch pointer, which is what stops those sprites from drawing themselves.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/actions/Action.h"
#include "engine/base/Assert.h"
#include "engine/platform/Log.h"
#include "engine/render/GLState.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/TextureCache.h"

namespace eng {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned capacity) {
  auto* b = new SpriteBatchNode;
  return autoreleased(b, b->initWithFile(file, capacity));
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
  auto* b = new SpriteBatchNode;
  return autoreleased(b, b->initWithTexture(texture, capacity));
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned capacity) {
  if (!Node::init()) return false;
  m_visitChildren = false;
  m_quads.reserve(capacity);
  setTexture(texture);
  return true;
}

bool SpriteBatchNode::initWithFile(const std::string& file, unsigned capacity) {
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  return texture && initWithTexture(texture, capacity);
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
  m_texture = texture;
  bool premultiplied = !texture || texture->hasPremultipliedAlpha();
  m_blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void SpriteBatchNode::addChild(Node* child) {
  if (child)
    addChild(child, child->getZOrder(), child->getTag());
  else
    Node::addChild(child);
}

void SpriteBatchNode::addChild(Node* child, int zOrder) {
  addChild(child, zOrder, child ? child->getTag() : 0);
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
  auto* sprite = dynamic_cast<Sprite*>(child);
  if (child && !sprite) {
    logError("SpriteBatchNode: only sprites can be added");
    PF_ASSERT(sprite != nullptr, "add other nodes next to the batch node, not into it");
    return;
  }
  if (sprite && sprite->getTexture() != m_texture.get())
    logError("SpriteBatchNode: sprite texture differs from the batch texture");
  // Read before the call, because afterwards a parent is there either way. The batch pointer is
  // set only if this very call attached the sprite.
  bool hadParent = child && child->getParent();
  Node::addChild(child, zOrder, tag);
  if (sprite && !hadParent && sprite->getParent() == this) sprite->setBatchNode(this);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
  auto* sprite = dynamic_cast<Sprite*>(child);
  if (sprite && sprite->getParent() == this) {
    // Removal may drop the last reference, so the sprite is held until its batch pointer is
    // cleared.
    sprite->retain();
    Node::removeChild(child, cleanup);
    sprite->setBatchNode(nullptr);
    sprite->release();
    return;
  }
  Node::removeChild(child, cleanup);
}

// Goes through removeChild() so that each sprite loses its batch pointer, and takes children from
// the back so that the others need not shift.
void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
  while (!m_children.empty()) removeChild(m_children.back(), cleanup);
}

// Children with negative z go first, then the node itself, then the rest: z-orders -1, 0 and 2
// give -1, node, 0, 2. The single index passes over the list once and so relies on the children
// being sorted by z-order.
void SpriteBatchNode::gather(const Node* node, const AffineTransform& toBatch) {
  const auto& children = node->getChildren();
  std::size_t i = 0;
  auto emit = [&](const Node* child) {
    // A hidden node takes its whole subtree with it.
    if (!child->isVisible()) return;
    gather(child, toBatch.concat(child->nodeToParentTransform()));
  };
  for (; i < children.size() && children[i]->getZOrder() < 0; ++i) emit(children[i]);
  if (node != this)
    if (auto* sprite = dynamic_cast<const Sprite*>(node)) {
      // Works on a copy, so the sprite's own quad stays in its node space and can be transformed
      // afresh next time.
      V2F_C4B_T2F_Quad q = sprite->getQuad();
      for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->vertices = toBatch.apply(v->vertices);
      m_quads.push_back(q);
    }
  for (; i < children.size(); ++i) emit(children[i]);
}

void SpriteBatchNode::updateQuads() {
  m_quads.clear();
  gather(this, AffineTransform::identity());
}

void SpriteBatchNode::draw() {
  // Comes before the early returns, so getQuads() is up to date even without a texture or GL
  // context.
  updateQuads();
  if (m_quads.empty() || !m_texture || !gl::hasContext()) return;
  if (!useTextureColorProgram(m_blendFunc, m_texture->getName())) return;
  gl::drawQuads(m_quads.data(), m_quads.size());
}

}  // namespace eng
