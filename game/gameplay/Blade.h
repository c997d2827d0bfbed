#pragma once

// The blade trail of one finger: a tapering textured triangle strip along the finger's
// path, newest point first. Points are kept in pixels (points × content scale factor).
// Once its finger lifts it drains one point per interval and removes itself.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/NodeRGBA.h"

namespace eng {
class GLProgram;
class Texture2D;
}  // namespace eng

class Blade : public eng::NodeRGBA {
 public:
  // Texture resolved through the file utilities; a missing picture draws nothing.
  static Blade* create(const std::string& textureFile, float stroke, int pointLimit);
  bool initWithTexture(const std::string& textureFile, float stroke, int pointLimit);

  void push(const eng::Vec2& point);
  void pop(int n);
  void popLastOne(float dt);
  void autoCleanup();

  void setDrainInterval(float interval);
  float getDrainInterval() const { return drainInterval; }
  void setStroke(float value) { stroke = value; }
  float getStroke() const { return stroke; }

  void setOpacityModifyRGB(bool) override {}
  bool isOpacityModifyRGB() const override { return false; }

  void setTexture(eng::Texture2D* value);
  eng::Texture2D* getTexture() const { return texture.get(); }

  void draw() override;

  // The path (newest first) and the strip built from it; for checks.
  const std::vector<eng::Vec2>& getPoints() const { return points; }
  int getPointLimit() const { return pointLimit; }
  // 2 × points − 2 strip vertices once there are three points, else 0.
  int getStripVertexCount() const;
  const std::vector<eng::Vec2>& getStripVertices() const { return vertices; }
  const std::vector<eng::Vec2>& getStripTexCoords() const { return texCoords; }
  bool isAutoCleanup() const { return autoCleanupSet; }

 protected:
  Blade() = default;
  void populateVertices();

  std::vector<eng::Vec2> points;
  int pointLimit = 0;
  std::vector<eng::Vec2> vertices;
  std::vector<eng::Vec2> texCoords;
  bool autoCleanupSet = false;
  int colorUniformLocation = -1;
  float stroke = 0.0f;
  float drainInterval = 0.0f;
  eng::RefPtr<eng::Texture2D> texture;
  eng::GLProgram* program = nullptr;
};
