#pragma once

// Draws all its sprite children (and their sprite children) with one texture in one draw call.
// Only sprites on the batch's texture may be added. The quads are gathered, in drawing order and
// in the batch's space, each time the batch is drawn (or when updateQuads() is called).

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/textures/Texture2D.h"

namespace eng {

class Sprite;

class SpriteBatchNode : public Node {
 public:
  static constexpr unsigned kDefaultCapacity = 29;

  static SpriteBatchNode* create(const std::string& file, unsigned capacity = kDefaultCapacity);
  static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultCapacity);
  virtual bool initWithTexture(Texture2D* texture, unsigned capacity);
  virtual bool initWithFile(const std::string& file, unsigned capacity);

  // Refuses anything but a sprite.
  void addChild(Node* child) override;
  void addChild(Node* child, int zOrder) override;
  void addChild(Node* child, int zOrder, int tag) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  virtual void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return m_texture.get(); }
  void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
  const BlendFunc& getBlendFunc() const { return m_blendFunc; }

  // Quad storage grows as needed; the capacity only reserves.
  std::size_t getCapacity() const { return m_quads.capacity(); }
  void updateQuads();
  const std::vector<V2F_C4B_T2F_Quad>& getQuads() const { return m_quads; }

  // Draws the children through their quads; visit() does not visit them.
  void draw() override;

 protected:
  SpriteBatchNode() = default;
  void gather(const Node* node, const AffineTransform& toBatch);

  RefPtr<Texture2D> m_texture;
  BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  std::vector<V2F_C4B_T2F_Quad> m_quads;
};

}  // namespace eng
