#pragma once

// A textured rectangle. The quad (four corners with colour and texture coordinates) is kept in
// node space: (0, 0) to the texture rectangle's size. Colour and opacity are in the quad's
// vertex colours, multiplied by the opacity when opacity-modifies-RGB is on (the default for
// premultiplied textures, whose default blend is ONE, ONE_MINUS_SRC_ALPHA).
//
// Inside a SpriteBatchNode the sprite does not draw itself; the batch gathers its quad.

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/NodeRGBA.h"
#include "engine/textures/Texture2D.h"

namespace eng {

class SpriteBatchNode;

class Sprite : public NodeRGBA {
 public:
  static Sprite* create();
  // Null (with a log line from the texture cache) when the picture cannot be loaded.
  static Sprite* create(const std::string& file);
  static Sprite* create(const std::string& file, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

  bool init() override;
  virtual bool initWithTexture(Texture2D* texture);
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
  // The one all others lead to. A null texture makes an empty sprite that draws nothing.
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
  virtual bool initWithFile(const std::string& file);
  virtual bool initWithFile(const std::string& file, const Rect& rect);

  virtual void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return m_texture.get(); }
  // In points of the texture; sets the content size to the rectangle's size.
  virtual void setTextureRect(const Rect& rect);
  virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& getTextureRect() const { return m_rect; }
  bool isTextureRectRotated() const { return m_rectRotated; }

  virtual void setFlipX(bool flip);
  bool isFlipX() const { return m_flipX; }
  virtual void setFlipY(bool flip);
  bool isFlipY() const { return m_flipY; }

  void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
  const BlendFunc& getBlendFunc() const { return m_blendFunc; }

  void setOpacityModifyRGB(bool modify) override;

  const V2F_C4B_T2F_Quad& getQuad() const { return m_quad; }
  SpriteBatchNode* getBatchNode() const { return m_batchNode; }
  // Drawn through gl::DrawBatch, joining the drawings before and after it into one draw call.
  void setBatched(bool batched) { m_batched = batched; }
  bool isBatched() const { return m_batched; }
  virtual void setBatchNode(SpriteBatchNode* batchNode);

  void draw() override;

 protected:
  Sprite() = default;
  void updateColor() override;
  virtual void setTextureCoords(const Rect& rect);
  void setVertexRect(const Rect& rect);
  // Blend and opacity-modifies-RGB from the texture's premultiplied flag.
  void updateBlendFunc();

  RefPtr<Texture2D> m_texture;
  Rect m_rect;
  bool m_rectRotated = false;
  bool m_flipX = false;
  bool m_flipY = false;
  bool m_batched = false;
  BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  V2F_C4B_T2F_Quad m_quad{};
  SpriteBatchNode* m_batchNode = nullptr;  // not retained: it is the parent
};

}  // namespace eng
