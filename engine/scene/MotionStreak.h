#pragma once

// A fading ribbon behind a moving point. Move the streak node (setPosition, or an action); each
// update appends the new position when it is at least `minSeg` from the last points, and points
// fade out over `fade` seconds. The ribbon's vertices are kept in the parent's space: the
// streak's own position, rotation and scale do not transform them.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/NodeRGBA.h"
#include "engine/textures/Texture2D.h"

namespace eng {

class MotionStreak : public NodeRGBA {
 public:
  static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                              const std::string& path);
  static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                              Texture2D* texture);
  virtual bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void draw() override;

  void setPosition(const Vec2& position) override;
  using Node::setPosition;
  // Forgets every point.
  void reset();
  void tintWithColor(const Color3B& color);

  void setStroke(float stroke) { m_stroke = stroke; }
  float getStroke() const { return m_stroke; }
  float getFade() const { return m_fade; }
  Texture2D* getTexture() const { return m_texture.get(); }
  void setTexture(Texture2D* texture) { m_texture = texture; }
  void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
  const BlendFunc& getBlendFunc() const { return m_blendFunc; }
  unsigned getMaxPoints() const { return m_maxPoints; }

  struct Point {
    Vec2 position;
    float state;  // 1 when added, fading to 0
  };
  const std::vector<Point>& getPoints() const { return m_points; }
  // Triangle strip: two vertices per point, in the parent's space.
  const std::vector<V2F_C4B_T2F>& getVertices() const { return m_vertices; }

 protected:
  MotionStreak() = default;
  void rebuildVertices();

  float m_fade = 1.f;
  float m_minSegSquared = 0.f;
  float m_stroke = 1.f;
  unsigned m_maxPoints = 2;
  bool m_positionSet = false;
  RefPtr<Texture2D> m_texture;
  BlendFunc m_blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  std::vector<Point> m_points;
  std::vector<V2F_C4B_T2F> m_vertices;
};

}  // namespace eng
