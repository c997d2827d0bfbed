/*
 * Turns two wheel circles into a closed belt line and lays plate sprites along it. beltPath()
 * solves the geometry once, pointAlong() turns a distance on the loop into a place and heading,
 * and layPlates() asks it about each plate. The shift is worked out afresh from the wheel's
 * present rotation on each visit(), so no error builds up over time. A perimeter of 0 stands for
 * "no band": beltPath() leaves it so for impossible circles and initWithPath() refuses it.
 */
#include "gameplay/BeltDrawing.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"

namespace pf::conveyor {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2.0f * kPi;
// A plate every ~15 points, drawn a little longer so the arcs show no gaps, as thick as a link.
constexpr float kPlatePitch = 15.0f;
constexpr float kPlateOverlap = 1.15f;
constexpr float kBandThickness = 8.0f;

// Brings an angle into one positive turn. fmod keeps the sign of its argument, so a negative rest
// gets a full turn added: -π/2 becomes 3π/2.
float wrapped(float angle) {
  angle = std::fmod(angle, kTwoPi);
  return angle < 0 ? angle + kTwoPi : angle;
}

eng::Vec2 onCircle(eng::Vec2 centre, float radius, float angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

}  // namespace

BeltPath beltPath(eng::Vec2 centreA, float radiusA, eng::Vec2 centreB, float radiusB) {
  BeltPath p;
  p.centreA = centreA;
  p.centreB = centreB;
  p.radiusA = radiusA;
  p.radiusB = radiusB;
  const eng::Vec2 d = centreB - centreA;
  const float length = d.length();
  // Leaves perimeter at 0. The distance test also keeps |k| below 1, so the root below has a
  // positive argument, and rules out a division by zero for coincident centres.
  if (radiusA < 0 || radiusB < 0 || length <= std::fabs(radiusA - radiusB) + 1e-3f) return p;
  const eng::Vec2 u = d / length;
  const eng::Vec2 v(-u.y, u.x);
  // The outer tangents touch both circles on the same side; k tilts them toward the smaller one.
  const float k = (radiusA - radiusB) / length;
  const float s = std::sqrt(1.0f - k * k);
  // Unit vectors from either centre to its tangent points, since k² + s² = 1. With radii 30 and 10
  // and centres 40 apart, k is 0.5 and s 0.866, so they lie 60° either side of the line from A to
  // B.
  const eng::Vec2 upper = u * k + v * s;
  const eng::Vec2 lower = u * k - v * s;
  p.upperA = centreA + upper * radiusA;
  p.upperB = centreB + upper * radiusB;
  p.lowerA = centreA + lower * radiusA;
  p.lowerB = centreB + lower * radiusB;
  p.straight = p.upperA.distance(p.upperB);
  const float upperAngle = std::atan2(upper.y, upper.x);
  const float lowerAngle = std::atan2(lower.y, lower.x);
  p.startAngleA = upperAngle;
  // In the same example this goes from 60° to -60° counter-clockwise, 240°, which leaves 120° for
  // B; the two arcs always make up one full turn.
  p.spanA = wrapped(lowerAngle - upperAngle);
  p.startAngleB = lowerAngle;
  p.spanB = kTwoPi - p.spanA;
  p.perimeter = 2.0f * p.straight + radiusA * p.spanA + radiusB * p.spanB;
  return p;
}

// Walks the loop in a fixed order: upper run, arc round A, lower run, arc round B. Each stretch
// that is passed has its length taken off t, so t is measured from the start of the stretch being
// tested.
BeltPoint pointAlong(const BeltPath& p, float distance) {
  if (p.perimeter <= 0) return {p.centreA, 0.0f};
  float t = std::fmod(distance, p.perimeter);
  if (t < 0) t += p.perimeter;
  const float runHeading = std::atan2(p.upperA.y - p.upperB.y, p.upperA.x - p.upperB.x);
  if (t < p.straight) {
    const float f = p.straight > 0 ? t / p.straight : 0.0f;
    return {p.upperB + (p.upperA - p.upperB) * f, runHeading};
  }
  t -= p.straight;
  const float arcA = p.radiusA * p.spanA;
  if (t < arcA) {
    const float angle = p.startAngleA + (p.radiusA > 0 ? t / p.radiusA : 0.0f);
    // Travel is counter-clockwise, so the heading is the radius angle plus a quarter turn.
    return {onCircle(p.centreA, p.radiusA, angle), angle + kPi * 0.5f};
  }
  t -= arcA;
  if (t < p.straight) {
    const float f = p.straight > 0 ? t / p.straight : 0.0f;
    return {p.lowerA + (p.lowerB - p.lowerA) * f,
            std::atan2(p.lowerB.y - p.lowerA.y, p.lowerB.x - p.lowerA.x)};
  }
  t -= p.straight;
  const float angle = p.startAngleB + (p.radiusB > 0 ? t / p.radiusB : 0.0f);
  return {onCircle(p.centreB, p.radiusB, angle), angle + kPi * 0.5f};
}

BeltDrawing* BeltDrawing::create(const BeltPath& path, eng::Texture2D* plate, eng::Node* wheelA) {
  auto* node = new BeltDrawing;
  return eng::autoreleased(node, node->initWithPath(path, plate, wheelA));
}

bool BeltDrawing::initWithPath(const BeltPath& path, eng::Texture2D* plate, eng::Node* wheelA) {
  if (!Node::init() || plate == nullptr || wheelA == nullptr || path.perimeter <= 0) return false;
  beltLine = path;
  wheel = wheelA;
  // The pitch is then stretched to fit a whole number of plates, so no gap is left where the loop
  // closes: a perimeter of 215.9 gives 14 plates 15.42 apart.
  const int count = std::max(8, static_cast<int>(std::lround(path.perimeter / kPlatePitch)));
  const float pitch = path.perimeter / static_cast<float>(count);
  const float sx = pitch * kPlateOverlap / static_cast<float>(std::max(1, plate->getPixelsWide()));
  const float sy = kBandThickness / static_cast<float>(std::max(1, plate->getPixelsHigh()));
  for (int i = 0; i < count; ++i) {
    eng::Sprite* sprite = eng::Sprite::createWithTexture(plate);
    if (sprite == nullptr) return false;
    sprite->setScale(sx, sy);
    sprite->setBatched(true);  // the whole band in one draw call, with the board's
    addChild(sprite, 0);
    plates.push_back(sprite);
  }
  layPlates();
  return true;
}

void BeltDrawing::layPlates() {
  if (plates.empty()) return;
  // The wheel's node turns clockwise as its body turns counter-clockwise; its surface moves the
  // band along by radius times the angle.
  const float turned = -wheel->getRotationX() * kPi / 180.0f;
  // A quarter turn of a wheel of radius 30 moves the plates by 47.1 points.
  const float shift = std::fmod(turned * beltLine.radiusA, beltLine.perimeter);
  const float pitch = beltLine.perimeter / static_cast<float>(plates.size());
  for (size_t i = 0; i < plates.size(); ++i) {
    const BeltPoint at = pointAlong(beltLine, static_cast<float>(i) * pitch + shift);
    plates[i]->setPosition(at.at);
    plates[i]->setRotation(-at.heading * 180.0f / kPi);
  }
}

std::vector<eng::Vec2> BeltDrawing::platePositions() const {
  std::vector<eng::Vec2> out;
  out.reserve(plates.size());
  for (const eng::Sprite* plate : plates) out.push_back(plate->getPosition());
  return out;
}

void BeltDrawing::visit() {
  if (wheel->getParent() == nullptr) return;
  // Has to come before Node::visit(), which draws the children where they stand.
  layPlates();
  Node::visit();
}

}  // namespace pf::conveyor
