#pragma once

#include "geometry/PRFilledPolygon.h"
#include "geometry/PhysicsConfig.h"
#include "level/Body.h"

// A textured polygon bound to one Box2D body: it shows the body's polygon
// fixture and carries what cutting needs (slice state, area, centroid). The
// body belongs to the world, the sprite to the scene graph; the body's user
// data points back at the sprite.
class PolygonSprite : public PRFilledPolygon {
 public:
  // A sprite for an existing body (the pieces of a cut). Autoreleased; null if
  // the body has no polygon fixture to show.
  static PolygonSprite* spriteWithTexture(eng::Texture2D* texture, b2Body* body, bool original, int color,
                                          int borderCode, int bodyType, float scaleX, float scaleY,
                                          bool upright);

  bool initWithTexture(eng::Texture2D* texture, b2Body* body, bool original, int color, int borderCode,
                       int bodyType, float scaleX, float scaleY);

  // A dynamic body at position (metres) with one polygon fixture; the angle
  // is not used. Null when Box2D could not take the outline as given.
  static b2Body* createBodyForWorld(b2World* world, b2Vec2 position, float angle, const b2Vec2* vertices,
                                    int count, float density, float friction, float restitution);
  // The element body of a bolted element pinned by two bolts; the position
  // argument is not used, the record's own position is. Null (nothing
  // created) for an outline Box2D could not take.
  static b2Body* createBoltBodyWithPosition(b2World* world, b2Vec2 position, const Body& record);

  // Moves node and body together; the body keeps its angle.
  void setPositionABC(const eng::Vec2& point);

  static double CalcArea(const Vector2dVector& points);

  Body getPhyBody() const { return phyBody; }
  void setPhyBody(const Body& record) { phyBody = record; }

  b2Body* getBody() const { return body; }
  void setBody(b2Body* value) { body = value; }
  int getColor() const { return color; }
  void setColor(int value) { color = value; }
  bool getoriginal() const { return original; }
  void setoriginal(bool value) { original = value; }
  bool getsliceEntered() const { return sliceEntered; }
  void setsliceEntered(bool value) { sliceEntered = value; }
  bool getsliceExited() const { return sliceExited; }
  void setsliceExited(bool value) { sliceExited = value; }
  b2Vec2 getcentriod() const { return centroid; }
  void setcentriod(const b2Vec2& value) { centroid = value; }
  b2Vec2 getentryPoint() const { return entryPoint; }
  void setentryPoint(const b2Vec2& value) { entryPoint = value; }
  b2Vec2 getexitPoint() const { return exitPoint; }
  void setexitPoint(const b2Vec2& value) { exitPoint = value; }
  double getArea() const { return area; }
  void setArea(double value) { area = value; }
  // Holds the element's property code (pf::Property), not its type code: sticky,
  // bolted, jumper, conveyor wheel and so on.
  int getBodyType() const { return bodyType; }
  void setBodyType(int value) { bodyType = value; }
  float getPolygonScaleX() const { return polygonScaleX; }
  void setPolygonScaleX(float value) { polygonScaleX = value; }
  float getPolygonScaleY() const { return polygonScaleY; }
  void setPolygonScaleY(float value) { polygonScaleY = value; }

  void draw() override { PRFilledPolygon::draw(); }

  // Empty; initialise with initWithTexture (as the conveyor links are).
  PolygonSprite();

 protected:
  b2Body* body = nullptr;
  bool original = false;
  b2Vec2 centroid{0.0f, 0.0f};
  bool sliceEntered = false;
  bool sliceExited = false;
  b2Vec2 entryPoint{0.0f, 0.0f};
  b2Vec2 exitPoint{0.0f, 0.0f};
  double area = 0.0;
  int color = 0;
  int bodyType = 0;
  Body phyBody;
  float polygonScaleX = 1.0f;
  float polygonScaleY = 1.0f;
};

// The sprite a body was made for (the body's user data); null for bodies without
// one (bolts, wheel pins). The one place that reads the user data.
// Inline: the game layer calls it for every body several times a frame.
inline PolygonSprite* spriteOf(const b2Body* body) {
  if (body == nullptr) return nullptr;
  // Box2D offers the user data only on a mutable body; reading it changes nothing.
  return reinterpret_cast<PolygonSprite*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

// Which element of which level a polygon is being made for, so that a refused
// outline can be named in the log.
struct ElementRef {
  int level = 0;
  int element = -1;
};

// The polygon sprite of a level element.
class Polygon : public PolygonSprite {
 public:
  // A fixed obstacle or platform: static body; slippery, sticky, jumper and
  // trigger settings by the record's codes. Autoreleased; null, with one log
  // line, for an outline Box2D could not take (no body is left behind).
  static Polygon* createBasePolygon(b2World* world, Body record, const ElementRef& where = {});
  // A loose element (bolted ones included): dynamic body.
  static Polygon* createPolygon(b2World* world, Body record, bool upright, const ElementRef& where = {});

 private:
  Polygon() = default;
};
