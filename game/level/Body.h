#pragma once

#include "formats/VertexRecord.h"

namespace eng {
class Texture2D;
}

// One level element as the physics and display code see it. A plain value: copies
// carry their own vertex list; the texture is shared through the texture cache and
// not owned.
class Body {
 public:
  Body() = default;

  // Position in game-layer points.
  void setXops(float value) { x = value; }
  float getXops() const { return x; }
  void setYops(float value) { y = value; }
  float getYops() const { return y; }

  // Scale factors of the clip, not sizes in points.
  void setWidth(float value) { width = value; }
  float getWidth() const { return width; }
  void setHeight(float value) { height = value; }
  float getHeight() const { return height; }

  // pf::ElementType: 0 obstacle or platform, 1 loose element; other types make nothing.
  void setType(int value) { type = value; }
  int getType() const { return type; }
  // pf::Colour: 1 target, 2 risky, 3 neutral, 5 trigger; others cut only by the power cut.
  void setColor(int value) { color = value; }
  int getColor() const { return color; }

  // Degrees, clockwise.
  void setAngle(float value) { angle = value; }
  float getAngle() const { return angle; }

  // pf::Property: 1 slippery, 2 sticky, 3 jumper, 4 bolted, 6 conveyor wheel, 8 introduced,
  // 9 arrow.
  void setProperty(int value) { property = value; }
  int getProperty() const { return property; }

  void setTexture(eng::Texture2D* value) { texture = value; }
  eng::Texture2D* getTexture() const { return texture; }

  // The clip outline in clip pixels, origin at the picture's lower-left corner.
  void setTemporaryVertices(const VertexRecordList& vertices) { temporaryVertices = vertices; }
  VertexRecordList getTemporaryVertices() const { return temporaryVertices; }

 private:
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  int type = 0;
  int color = 0;
  float angle = 0.0f;
  int property = 0;
  eng::Texture2D* texture = nullptr;
  VertexRecordList temporaryVertices;
};
