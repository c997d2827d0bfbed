#include "gameplay/GameBoard.h"

#include <algorithm>

#include "formats/Codes.h"
#include "geometry/PolygonSprite.h"

namespace {

bool isBolt(b2Body* body) {
  return body->GetType() == b2_staticBody && body->GetFixtureList() != nullptr &&
         body->GetFixtureList()->IsSensor();
}

// A moving piece under 0.01 m² (about 10 square points, a sliver off a corner) is not welded
// or pinned: its inertia is so small against the joint's lever arm, metres long, that the
// single-precision joint solve throws it to 1e12 m and then turns every body it touches to NaN.
// The smallest piece the levels' hint cuts weld is about 1 m².
constexpr double kMinJointArea = 0.01;

bool isSliver(b2Body* body) {
  if (body->GetType() != b2_dynamicBody) return false;
  double area = 0.0;
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    b2MassData mass;
    f->GetShape()->ComputeMass(&mass, 1.0f);
    area += mass.mass;
  }
  return area < kMinJointArea;
}

}  // namespace

GameBoard::~GameBoard() {
  destroyWorld();
}

void GameBoard::createWorld(b2ContactListener* listener) {
  destroyWorld();
  physics = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
  physics->SetAllowSleeping(true);
  physics->SetContinuousPhysics(true);
  physics->SetContactListener(listener);
}

void GameBoard::destroyWorld() {
  if (!physics) return;
  // Nothing may point into the world once it is gone.
  clearAllBodies();
  physics.reset();
}

void GameBoard::step(float dt) {
  step(dt, [](b2Body*, PolygonSprite*) {});
}

void GameBoard::syncSprite(b2Body* body, PolygonSprite* sprite) {
  const b2Vec2 p = body->GetPosition();
  const eng::Vec2 position(p.x * pf::kPointsPerMeter, p.y * pf::kPointsPerMeter);
  const float rotation = -(body->GetAngle() * pf::kRadiansToDegrees);
  // Resting and static bodies keep their place: setting the same values again changes nothing.
  const eng::Vec2& shown = sprite->getPosition();
  if (!(shown.x == position.x && shown.y == position.y)) sprite->setPosition(position);
  if (!(sprite->getRotationX() == rotation && sprite->getRotationY() == rotation))
    sprite->setRotation(rotation);
}

void GameBoard::createQueuedJoints() {
  if (!physics) return;
  // Box2D cannot make joints inside a contact call-back: they are made one frame later.
  for (size_t i = 0; i < weldA.size() && i < weldB.size(); ++i) {
    if (weldA[i] == nullptr || weldB[i] == nullptr) continue;
    if (isSliver(weldA[i]) || isSliver(weldB[i])) continue;
    b2WeldJointDef weld;
    weld.Initialize(weldA[i], weldB[i], weldA[i]->GetPosition());
    physics->CreateJoint(&weld);
  }
  weldA.clear();
  weldB.clear();
  for (size_t i = 0; i < pinA.size() && i < pinB.size(); ++i) {
    if (pinA[i] == nullptr || pinB[i] == nullptr) continue;
    if (isSliver(pinA[i]) || isSliver(pinB[i])) continue;
    b2RevoluteJointDef pin;
    pin.Initialize(pinA[i], pinB[i], pinA[i]->GetPosition());
    physics->CreateJoint(&pin);
  }
  pinA.clear();
  pinB.clear();
}

void GameBoard::beginContact(b2Contact* contact) {
  b2Body* a = contact->GetFixtureA()->GetBody();
  b2Body* b = contact->GetFixtureB()->GetBody();
  PolygonSprite* sa = spriteOf(a);
  PolygonSprite* sb = spriteOf(b);

  auto takeBonus = [this](PolygonSprite* other, PolygonSprite* trigger, b2Body* triggerBody) {
    if (bonusCutTaken || other->getColor() == pf::Colour::Risky ||
        trigger->getColor() != pf::Colour::Trigger || triggerBody->GetType() != b2_staticBody) {
      return;
    }
    bonusCutTaken = true;
    if (onBonusCut) onBonusCut();
    deferredRemovalList.push_back(trigger);
  };
  if (sa != nullptr && sb != nullptr) {
    takeBonus(sa, sb, b);
    takeBonus(sb, sa, a);
  }

  if (sa != nullptr && sa->getBodyType() == pf::Property::Bolted && isBolt(b)) {
    pinA.push_back(b);
    pinB.push_back(a);
  }
  if (sb != nullptr && sb->getBodyType() == pf::Property::Bolted && isBolt(a)) {
    pinA.push_back(a);
    pinB.push_back(b);
  }

  if (sa != nullptr && sa->getBodyType() == pf::Property::Sticky) {
    weldA.push_back(a);
    weldB.push_back(b);
  }
  if (sb != nullptr && sb->getBodyType() == pf::Property::Sticky) {
    weldA.push_back(b);
    weldB.push_back(a);
  }
}

bool GameBoard::countsAtStart(const b2Body& body, const PolygonSprite& sprite) {
  return sprite.getColor() == pf::Colour::Target && body.GetPosition().y > 0.0f;
}

bool GameBoard::countsOnBoard(const b2Body& body, const PolygonSprite& sprite) {
  return sprite.getColor() == pf::Colour::Target && body.GetType() != b2_staticBody &&
         body.GetPosition().y >= 0.0f;
}

void GameBoard::queueRemoval(PolygonSprite* sprite) {
  if (sprite == nullptr) return;
  if (std::find(removalList.begin(), removalList.end(), sprite) != removalList.end()) return;
  removalList.push_back(sprite);
}

void GameBoard::forgetQueuedBody(b2Body* body) {
  auto drop = [body](std::vector<b2Body*>& a, std::vector<b2Body*>& b) {
    for (size_t i = 0; i < a.size();) {
      const bool involved = a[i] == body || (i < b.size() && b[i] == body);
      if (!involved) {
        ++i;
        continue;
      }
      a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
      if (i < b.size()) b.erase(b.begin() + static_cast<std::ptrdiff_t>(i));
    }
  };
  drop(weldA, weldB);
  drop(pinA, pinB);
}

void GameBoard::destroySpriteBody(PolygonSprite* sprite) {
  // A sprite can wait on both removal lists at once (an introduced trigger dismissed in
  // the frame it is taken) and be the introduced body: it goes once, and nothing keeps
  // pointing at it.
  std::erase(removalList, sprite);
  std::erase(deferredRemovalList, sprite);
  if (sprite == introducedBody) introducedBody = nullptr;
  b2Body* body = sprite->getBody();
  if (body != nullptr && physics) {
    forgetQueuedBody(body);
    physics->DestroyBody(body);
    sprite->setBody(nullptr);
  }
  if (sprite->getParent() != nullptr) sprite->removeFromParentAndCleanup(true);
}

void GameBoard::clearSlices() {
  if (removalList.empty()) return;
  // Destroying may release the sprites; work on a copy of the list.
  std::vector<PolygonSprite*> doomed;
  doomed.swap(removalList);
  for (PolygonSprite* sprite : doomed) destroySpriteBody(sprite);
}

void GameBoard::flushDeferredRemovals() {
  if (deferredRemovalList.empty()) return;
  std::vector<PolygonSprite*> doomed;
  doomed.swap(deferredRemovalList);
  for (PolygonSprite* sprite : doomed) destroySpriteBody(sprite);
}

void GameBoard::clearAllBodies() {
  if (!physics) return;
  std::vector<b2Body*> doomed;
  for (b2Body* body = physics->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr) continue;
    if (sprite->getParent() != nullptr) sprite->removeFromParentAndCleanup(true);
    doomed.push_back(body);
  }
  for (b2Body* body : doomed) physics->DestroyBody(body);
  // Every list below pointed at what is gone now.
  removalList.clear();
  deferredRemovalList.clear();
  weldA.clear();
  weldB.clear();
  pinA.clear();
  pinB.clear();
  introducedBody = nullptr;
}
