/*
 * Puts the conveyor's bodies and joints into the physics world. attachWheelMotor() joins a wheel
 * to a static pin through a motor, and buildBelt() lays two straight chains of hinged links and
 * ties their ends into a loop. Places are worked out in board points and divided by
 * kPointsPerMeter on the way to Box2D, while the link boxes, the pin and the ropes are given in
 * metres.
 */
#include "gameplay/ConveyorBuilder.h"

#include <vector>

#include "engine/platform/Log.h"
#include "engine/textures/Texture2D.h"
#include "formats/Codes.h"
#include "geometry/PolygonSprite.h"

namespace pf::conveyor {

void attachWheelMotor(b2World& world, b2Body* wheel, const Body& body) {
  eng::Texture2D* texture = body.getTexture();
  const float w = texture ? static_cast<float>(texture->getPixelsWide()) : 0.0f;
  const float h = texture ? static_cast<float>(texture->getPixelsHigh()) : 0.0f;
  // The record's offset is the picture's corner, so half the scaled size is added: an offset of
  // 100 with a picture 80 wide at scale 0.5 gives 120. Without a texture the size is 0 and the
  // corner itself is used.
  const b2Vec2 centre((body.getXops() + w * body.getWidth() * 0.5f) / kPointsPerMeter,
                      (body.getYops() + h * body.getHeight() * 0.5f) / kPointsPerMeter);
  b2BodyDef pinDef;
  pinDef.type = b2_staticBody;
  pinDef.position = centre;
  b2Body* pin = world.CreateBody(&pinDef);
  b2CircleShape circle;
  circle.m_radius = 0.3125f;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  fixture.density = 1.2f;
  fixture.friction = 0.0f;
  fixture.restitution = 0.0f;
  // The pin lies inside the wheel; as a sensor it causes no contact response that would push the
  // wheel away.
  fixture.isSensor = true;
  fixture.filter.categoryBits = 0x0001;
  fixture.filter.maskBits = 0xFFFF;
  pin->CreateFixture(&fixture);

  b2RevoluteJointDef motor;
  // Initialize() derives the local anchors from where both bodies are now, so the wheel must
  // already be in its place.
  motor.Initialize(wheel, pin, centre);
  motor.enableMotor = true;
  motor.motorSpeed = 6.2831855f;
  motor.maxMotorTorque = 10000.0f;
  world.CreateJoint(&motor);
}

void buildBelt(b2World& world, eng::Node& board, const PolygonSprite& wheelA, const PolygonSprite& wheelB,
               eng::Texture2D* rope, int level) {
  const Body a = wheelA.getPhyBody();
  const Body b = wheelB.getPhyBody();
  eng::Texture2D* textureA = a.getTexture();
  const float aWide = textureA ? static_cast<float>(textureA->getPixelsWide()) : 0.0f;
  const float aHigh = textureA ? static_cast<float>(textureA->getPixelsHigh()) : 0.0f;

  constexpr float kLinkStep = 10.5f;
  constexpr float kHalfLength = 0.328125f;
  const float d = aHigh * a.getHeight();
  const float run = b.getXops() - a.getXops();
  // Links for the distance between the wheels plus half the circumference of a wheel d across: a
  // run of 200 and d = 60 give 294.2 / 10.5, so 28 links.
  const int n = static_cast<int>((run + d * 3.14159265f * 0.5f) / kLinkStep);
  // Also keeps the chains from being empty, which the front() and back() calls at the end rely on.
  if (n < 1) {
    eng::log("HelloWorld: conveyor wheels of level %d too close for a belt", level);
    return;
  }
  // Sets link n / 2 to start midway between the wheels: with 28 links the chain begins 147 points
  // left of the middle.
  const float x0 =
      a.getXops() + aWide * a.getWidth() * 0.5f + run * 0.5f - static_cast<float>(n / 2) * kLinkStep;

  b2PolygonShape linkShape;
  // SetAsBox() takes half sizes, so a link is 0.65625 m long and 0.25 m thick.
  linkShape.SetAsBox(kHalfLength, 0.125f);
  b2FixtureDef linkFixture;
  linkFixture.shape = &linkShape;
  linkFixture.friction = 10.0f;
  linkFixture.restitution = 0.0f;
  linkFixture.density = 0.1f;
  linkFixture.filter.categoryBits = 0x0001;
  linkFixture.filter.maskBits = 0xFFFF;
  linkFixture.filter.groupIndex = 0;

  // Lays n links from left to right at height y and hinges each to the one before, which makes n -
  // 1 joints. It returns them in that order, so front() is the left end and back() the right one.
  auto buildChain = [&](float y, const Body& wheel, bool anchorAtCentre) {
    std::vector<b2Body*> links;
    links.reserve(static_cast<size_t>(n));
    Body record;
    record.setProperty(wheel.getProperty());
    for (int i = 0; i < n; ++i) {
      const float x = x0 + kLinkStep * static_cast<float>(i);
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(x / kPointsPerMeter + 0.3125f, y / kPointsPerMeter);
      b2Body* link = world.CreateBody(&def);
      link->CreateFixture(&linkFixture);
      if (!links.empty()) {
        b2RevoluteJointDef joint;
        // The hinge sits either at the new link's centre or 0.3125 m to the left of it, near its
        // left end.
        const b2Vec2 anchor =
            anchorAtCentre ? link->GetPosition() : b2Vec2(x / kPointsPerMeter, y / kPointsPerMeter);
        joint.Initialize(links.back(), link, anchor);
        world.CreateJoint(&joint);
      }
      links.push_back(link);
      // The wheel's property keeps the links out of every cut; border code 5 draws none.
      constexpr int kNoBorder = 5;
      PolygonSprite* sprite =
          PolygonSprite::spriteWithTexture(rope, link, true, code(Colour::BeltLink), kNoBorder,
                                           code(Property::ConveyorWheel), 1.0f, 1.0f, false);
      // A link without a sprite still stays in the chain as a body.
      if (sprite != nullptr) {
        sprite->setPhyBody(record);
        board.addChild(sprite, 0);
      }
    }
    return links;
  };
  // The upper chain lies at the top of wheel A's picture, the lower one at its bottom. Both share
  // x0 and n, so their ends stand one above the other for the ties.
  const std::vector<b2Body*> upper = buildChain(a.getYops() + d, a, true);
  const std::vector<b2Body*> lower = buildChain(a.getYops(), b, false);

  auto tie = [&](b2Body* first, b2Body* second, float anchorX) {
    b2DistanceJointDef def;
    def.bodyA = first;
    def.bodyB = second;
    def.localAnchorA.Set(anchorX, 0.0f);
    def.localAnchorB.Set(anchorX, 0.0f);
    // A rope: slack up to its length, never longer; the two ends it ties pass through each
    // other instead of jamming against it.
    def.collideConnected = false;
    def.minLength = 0.0f;
    def.maxLength = 0.0625f;
    def.length = 0.0625f;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    world.CreateJoint(&def);
  };
  // The anchors are the outer ends of the links: the left edge for the first pair, the right edge
  // for the last.
  tie(upper.front(), lower.front(), -kHalfLength);
  tie(upper.back(), lower.back(), kHalfLength);
}

}  // namespace pf::conveyor
