/*
 * Makes the Box2D bodies of level elements and ties each to a textured polygon that draws the
 * body's outline. Both Polygon factories check the record's outline, create a body from it, turn
 * the body, and finish in initWithTexture, which reads the outline back from the fixture and
 * stores the sprite in the body's user data. spriteWithTexture joins at that last step with a body
 * that already exists. Bodies work in metres and nodes in points, so lengths are converted
 * wherever they cross over.
 */
#include "geometry/PolygonSprite.h"

#include <vector>

#include "engine/platform/Log.h"
#include "engine/textures/Texture2D.h"
#include "geometry/OutlineCheck.h"
#include "geometry/PolygonMath.h"
#include "geometry/PolygonPhysics.h"

namespace {
// Declared ahead because createBoltBodyWithPosition calls it before its definition further down.
b2Body* createBoltedElement(b2World* world, const Body& record, const std::vector<b2Vec2>& outline);
}  // namespace

PolygonSprite::PolygonSprite() = default;

PolygonSprite* PolygonSprite::spriteWithTexture(eng::Texture2D* texture, b2Body* body, bool original,
                                                int color, int borderCode, int bodyType, float scaleX,
                                                float scaleY, bool upright) {
  auto* sprite = new PolygonSprite();
  // Must come before the init: the flag only affects points or textures set after it.
  sprite->setUprightTexture(upright);
  return eng::autoreleased(
      sprite, sprite->initWithTexture(texture, body, original, color, borderCode, bodyType, scaleX, scaleY));
}

// Fails without touching the body's user data, so on false the caller still holds a body that does
// not point at this sprite and can destroy it.
bool PolygonSprite::initWithTexture(eng::Texture2D* tex, b2Body* physicsBody, bool isOriginal, int colour,
                                    int border, int type, float sx, float sy) {
  if (physicsBody == nullptr) return false;
  const b2Fixture* fixture = physicsBody->GetFixtureList();
  // Only the head of the fixture list is looked at; the type check is what makes the cast to
  // b2PolygonShape below valid.
  if (fixture == nullptr || fixture->GetType() != b2Shape::e_polygon) {
    eng::logError("PolygonSprite: body has no polygon fixture to show");
    return false;
  }
  const auto* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
  Vector2dVector outline;
  outline.reserve(static_cast<size_t>(shape->m_count));
  for (int i = 0; i < shape->m_count; ++i) {
    // Fixture vertices are relative to the body origin, so neither the body's position nor its
    // angle enters the outline.
    outline.emplace_back(shape->m_vertices[i].x * pf::kPointsPerMeter,
                         shape->m_vertices[i].y * pf::kPointsPerMeter);
  }

  if (!initWithPointsAndTexture(outline, tex, sx, sy, border)) return false;

  polygonScaleX = sx;
  polygonScaleY = sy;
  color = colour;
  // Computed from the outline in points, so the area is in square points, not square metres.
  area = CalcArea(outline);

  sliceEntered = false;
  sliceExited = false;
  entryPoint.SetZero();
  exitPoint.SetZero();

  body = physicsBody;
  bodyType = type;
  original = isOriginal;
  // A raw pointer that owns nothing. It is stored as a PolygonSprite*, the type spriteOf casts
  // back to, so it also holds for the derived Polygon.
  body->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);  // read back by spriteOf

  centroid = body->GetLocalCenter();
  // Puts the anchor at the centre of mass, as a fraction of the texture's size: a centre 30 points
  // from the left of a 120-point-wide texture gives x = 0.25. The size test avoids a division by
  // zero; without a usable texture the anchor is left as it was.
  if (tex != nullptr && tex->getContentSize().width > 0.0f && tex->getContentSize().height > 0.0f) {
    setAnchorPoint(eng::Vec2(centroid.x * pf::kPointsPerMeter / tex->getContentSize().width,
                             centroid.y * pf::kPointsPerMeter / tex->getContentSize().height));
  }
  return true;
}

b2Body* PolygonSprite::createBodyForWorld(b2World* world, b2Vec2 position, float /*angle*/,
                                          const b2Vec2* vertices, int count, float density, float friction,
                                          float restitution) {
  // The sensor flag is not among the parameters and keeps its default of false; a caller that
  // needs a sensor sets it on the fixture afterwards.
  pf::FixtureSettings settings;
  settings.density = density;
  settings.friction = friction;
  settings.restitution = restitution;
  pf::OutlineVerdict verdict;
  b2Body* body = pf::createPolygonBody(world, position, vertices, count, settings, &verdict);
  // A null body with a good verdict is returned without a log line, so callers must test the
  // result themselves.
  if (body == nullptr && !verdict.ok()) {
    eng::logError("createBodyForWorld: outline refused: %s", pf::outlineFaultText(verdict.fault));
  }
  return body;
}

b2Body* PolygonSprite::createBoltBodyWithPosition(b2World* world, b2Vec2 /*position*/, const Body& record) {
  std::vector<b2Vec2> outline =
      pf::outlineToMeters(record.getTemporaryVertices(), record.getWidth(), record.getHeight());
  // Runs on the local copy, which it may reorder; createBoltedBody requires an outline that has
  // passed this check.
  const pf::OutlineVerdict verdict = pf::prepareOutline(outline);
  if (!verdict.ok()) {
    eng::logError("createBoltBodyWithPosition: outline refused: %s", pf::outlineFaultText(verdict.fault));
    return nullptr;
  }
  return createBoltedElement(world, record, outline);
}

void PolygonSprite::setPositionABC(const eng::Vec2& point) {
  setPosition(point);
  if (body != nullptr) {
    // Box2D does not allow SetTransform while the world is stepping, so call this between steps,
    // not from a contact callback.
    body->SetTransform(b2Vec2(point.x / pf::kPointsPerMeter, point.y / pf::kPointsPerMeter),
                       body->GetAngle());
  }
}

double PolygonSprite::CalcArea(const Vector2dVector& points) {
  return pf::calcArea(points);
}

namespace {

// The outline in metres, checked (and turned counter-clockwise) before any
// body exists; false, with the log line, when the element must be left out.
bool checkedOutline(const Body& record, const ElementRef& where, std::vector<b2Vec2>& outline) {
  // The record's width and height are scale factors here, not sizes.
  outline = pf::outlineToMeters(record.getTemporaryVertices(), record.getWidth(), record.getHeight());
  const pf::OutlineVerdict verdict = pf::prepareOutline(outline);
  if (!verdict.ok()) {
    eng::logError("Level %d element %d left out: bad outline (%s)", where.level, where.element,
                  pf::outlineFaultText(verdict.fault));
    return false;
  }
  return true;
}

// The bolted element's bodies from an outline already in metres.
b2Body* createBoltedElement(b2World* world, const Body& record, const std::vector<b2Vec2>& outline) {
  const eng::Texture2D* tex = record.getTexture();
  // Pixels times scale factor gives the size from which the bolts are placed: a picture 200 pixels
  // wide at scale 0.5 counts as 100, which puts each bolt 10 in from its side.
  const float wide = tex ? static_cast<float>(tex->getPixelsWide()) * record.getWidth() : 0.0f;
  const float high = tex ? static_cast<float>(tex->getPixelsHigh()) * record.getHeight() : 0.0f;
  return pf::createBoltedBody(world, record.getXops(), record.getYops(), wide, high, outline);
}

}  // namespace

Polygon* Polygon::createBasePolygon(b2World* world, Body record, const ElementRef& where) {
  if (world == nullptr) return nullptr;
  std::vector<b2Vec2> outline;
  if (!checkedOutline(record, where, outline)) return nullptr;

  // Made only once the outline has passed, so a refused element costs no sprite and no body.
  auto* polygon = new Polygon();
  polygon->setPhyBody(record);

  const pf::FixtureSettings settings = pf::obstacleFixtureSettings(record.getProperty(), record.getColor());
  const b2Vec2 position(record.getXops() * pf::kMetersPerPoint, record.getYops() * pf::kMetersPerPoint);
  b2Body* body = createBodyForWorld(world, position, 0.0f, outline.data(), static_cast<int>(outline.size()),
                                    settings.density, settings.friction, settings.restitution);
  if (body == nullptr) return eng::autoreleased(polygon, false);
  // createPolygonBody always makes a dynamic body; a fixed obstacle is switched to static here.
  body->SetType(b2_staticBody);
  // createBodyForWorld ignores its angle argument, so the rotation has to be applied here. A
  // clockwise 90 degrees becomes 3π/2.
  body->SetTransform(body->GetPosition(), pf::bodyAngleForRotation(record.getAngle()));
  // obstacleFixtureSettings may ask for a sensor, but createBodyForWorld does not carry that
  // setting over, so it is repeated on the fixture.
  if (record.getColor() == pf::Colour::Trigger) body->GetFixtureList()->SetSensor(true);

  // The border code is the record's type here, whereas createPolygon passes the colour.
  const bool ok =
      polygon->initWithTexture(record.getTexture(), body, true, record.getColor(), record.getType(),
                               record.getProperty(), record.getWidth(), record.getHeight());
  // The sprite does not own its body; a sprite that could not be made leaves none behind.
  if (!ok) world->DestroyBody(body);
  return eng::autoreleased(polygon, ok);
}

Polygon* Polygon::createPolygon(b2World* world, Body record, bool upright, const ElementRef& where) {
  if (world == nullptr) return nullptr;
  std::vector<b2Vec2> outline;
  if (!checkedOutline(record, where, outline)) return nullptr;

  auto* polygon = new Polygon();
  polygon->setUprightTexture(upright);
  // Stored before the bolted branch recolours the local record, so getPhyBody still reports the
  // element's original colour.
  polygon->setPhyBody(record);

  const b2Vec2 position(record.getXops() * pf::kMetersPerPoint, record.getYops() * pf::kMetersPerPoint);
  b2Body* body = nullptr;
  if (record.getProperty() == pf::Property::Bolted) {
    body = createBoltedElement(world, record, outline);
    // Changes the local copy only. The sprite made below takes this colour for both its colour and
    // its border code, so a bolted element is shown and treated as neutral whatever the level
    // says.
    record.setColor(pf::code(pf::Colour::Neutral));
  } else {
    const pf::FixtureSettings settings = pf::looseFixtureSettings();
    body = createBodyForWorld(world, position, 0.0f, outline.data(), static_cast<int>(outline.size()),
                              settings.density, settings.friction, settings.restitution);
  }
  if (body == nullptr) return eng::autoreleased(polygon, false);
  // Applies to loose and bolted bodies alike, since neither was given the record's rotation when
  // created.
  body->SetTransform(body->GetPosition(), pf::bodyAngleForRotation(record.getAngle()));

  const bool ok =
      polygon->initWithTexture(record.getTexture(), body, true, record.getColor(), record.getColor(),
                               record.getProperty(), record.getWidth(), record.getHeight());
  // The sprite does not own its body; a sprite that could not be made leaves none behind.
  if (!ok) world->DestroyBody(body);
  return eng::autoreleased(polygon, ok);
}
