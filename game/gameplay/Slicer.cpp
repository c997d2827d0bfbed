/*
 * Turns a swipe into new bodies through entry and exit marks kept on the sprites. castCut sets the
 * marks, slicedSprites collects the sprites that carry both, and split replaces one of them by two
 * pieces built from its outline and settings. The marks outlive the cast, so resetCutPoints has to
 * run before the next cut: a body that was merely entered would otherwise take the next forward
 * hit as its exit.
 */
#include "gameplay/Slicer.h"

#include "formats/Codes.h"
#include "gameplay/GameBoard.h"
#include "gameplay/RaycastCallback.h"
#include "gameplay/SliceGeometry.h"
#include "geometry/PolygonPhysics.h"
#include "geometry/PolygonSprite.h"

namespace {

void clearMarks(PolygonSprite* sprite) {
  sprite->setsliceEntered(false);
  sprite->setsliceExited(false);
  sprite->setentryPoint(b2Vec2(0.0f, 0.0f));
  sprite->setexitPoint(b2Vec2(0.0f, 0.0f));
}

// A piece Box2D takes exactly as the sprite draws it.
bool isSoundPiece(const std::vector<b2Vec2>& points) {
  // The first check lets collinear corners pass, prepareOutline does not. It gets a copy because
  // it may reverse the points in place.
  if (!pf::slicing::areVerticesAcceptable(points)) return false;
  std::vector<b2Vec2> probe = points;
  return pf::prepareOutline(probe).ok();
}

}  // namespace

// Constructor and destructor are defined here because unique_ptr needs RaycastCallback as a
// complete type to delete it.
Slicer::Slicer() : raycast(std::make_unique<RaycastCallback>()) {}
Slicer::~Slicer() = default;

void Slicer::castCut(b2World& world, const eng::Vec2& a, const eng::Vec2& b, const eng::Vec2& lower,
                     const eng::Vec2& upper) {
  b2Vec2 from(a.x, a.y), to(b.x, b.y);
  if (!pf::slicing::clipSegment(from, to, b2Vec2(lower.x, lower.y), b2Vec2(upper.x, upper.y))) return;
  const b2Vec2 p1(from.x / pf::kPointsPerMeter, from.y / pf::kPointsPerMeter);
  const b2Vec2 p2(to.x / pf::kPointsPerMeter, to.y / pf::kPointsPerMeter);
  // Box2D asserts on a ray of zero length, which a tap or a segment clipped to a single point
  // would give.
  if (p1 == p2) return;
  // The forward cast must come first, as the first hit on a body becomes its entry. A ray reports
  // a polygon only where it goes in, so the far side is found by casting back.
  world.RayCast(raycast.get(), p1, p2);
  world.RayCast(raycast.get(), p2, p1);
}

std::vector<PolygonSprite*> Slicer::slicedSprites(b2World& world, bool powerCut) const {
  std::vector<PolygonSprite*> sliced;
  for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr || !sprite->getsliceEntered() || !sprite->getsliceExited()) continue;
    // Tested before the colours, so the power cut cannot override it.
    if (sprite->getColor() == pf::Colour::Trigger || sprite->getBodyType() == pf::Property::ConveyorWheel)
      continue;
    const int colour = sprite->getColor();
    if (colour == pf::Colour::Target || colour == pf::Colour::Risky || colour == pf::Colour::Neutral ||
        powerCut)
      sliced.push_back(sprite);
  }
  return sliced;
}

bool Slicer::split(GameBoard& board, eng::Node& layer, PolygonSprite* sprite, const eng::Vec2& parkAt) {
  b2World* world = board.world();
  b2Body* body = sprite->getBody();
  b2Fixture* parentFixture = body != nullptr ? body->GetFixtureList() : nullptr;
  if (world == nullptr || parentFixture == nullptr ||
      parentFixture->GetShape()->GetType() != b2Shape::e_polygon) {
    sprite->setsliceEntered(false);
    sprite->setsliceExited(false);
    return false;
  }
  const auto* shape = static_cast<const b2PolygonShape*>(parentFixture->GetShape());
  // A square cut through two opposite sides gives each list the two chord ends plus two corners,
  // four points. Cut along its diagonal, the two corners on the chord are skipped and each list
  // has three. A side with no corner of its own keeps two points and fails the check below.
  pf::slicing::ChordSplit chord = pf::slicing::splitAlongChord(
      shape->m_vertices, shape->m_count, sprite->getentryPoint(), sprite->getexitPoint());
  const std::vector<b2Vec2> first = pf::slicing::arrangeVertices(chord.first);
  const std::vector<b2Vec2> second = pf::slicing::arrangeVertices(chord.second);
  if (!isSoundPiece(first) || !isSoundPiece(second)) {
    // The body stays whole and can be cut again by the next swipe.
    sprite->setsliceEntered(false);
    sprite->setsliceExited(false);
    return false;
  }

  // Both changes must precede the reads below, so that the pieces inherit the restitution of 1 and
  // the cleared sticky type.
  if (sprite->getBodyType() == pf::Property::Jumper) parentFixture->SetRestitution(1.0f);
  if (sprite->getBodyType() == pf::Property::Sticky) sprite->setBodyType(pf::code(pf::Property::None));
  pf::FixtureSettings settings;
  settings.density = parentFixture->GetDensity();
  settings.friction = parentFixture->GetFriction();
  settings.restitution = parentFixture->GetRestitution();
  // The outlines are still in the parent's local coordinates, so pieces made at its position and
  // angle lie exactly where it was.
  const b2Vec2 position = body->GetPosition();
  const float angle = body->GetAngle();
  eng::Texture2D* texture = sprite->getTexture();
  const int colour = sprite->getColor();
  const int bodyType = sprite->getBodyType();
  const float scaleX = sprite->getPolygonScaleX();
  const float scaleY = sprite->getPolygonScaleY();

  b2Vec2 firstPosition = position;
  bool firstUpright = sprite->isUprightTexture();
  // The shift applies to the first piece alone and is along world x: a parent at x = 3 with a
  // negative lastSide puts it at 2.84375, while the second piece stays at 3.
  if (bodyType == pf::Property::Bolted && sprite->getoriginal()) {
    // A bolted box springs apart as it is cut off its bolts.
    firstPosition.x += chord.lastSide > 0.0f ? 0.15625f : -0.15625f;
    firstUpright = false;
  }
  auto makePiece = [&](const b2Vec2& at, const std::vector<b2Vec2>& outline, bool upright) {
    b2Body* pieceBody = pf::createPolygonBody(world, at, outline.data(), static_cast<int>(outline.size()),
                                              settings, nullptr, angle);
    if (pieceBody == nullptr) return;
    PolygonSprite* piece = PolygonSprite::spriteWithTexture(texture, pieceBody, false, colour, colour,
                                                            bodyType, scaleX, scaleY, upright);
    if (piece != nullptr) {
      layer.addChild(piece, -4);
    } else {
      // A body left without a sprite would end later ray casts at the callback's null check.
      world->DestroyBody(pieceBody);
    }
  };
  makePiece(firstPosition, first, firstUpright);
  makePiece(position, second, sprite->isUprightTexture());
  sprite->setoriginal(true);

  // The parent stays in the world until the board handles its queue. With its marks cleared
  // slicedSprites no longer returns it, and as a static body it neither falls nor gets pushed.
  board.queueRemoval(sprite);
  clearMarks(sprite);
  body->SetType(b2_staticBody);
  sprite->setPositionABC(parkAt);
  return true;
}

void Slicer::resetCutPoints(b2World& world) {
  for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite != nullptr) clearMarks(sprite);
  }
}
