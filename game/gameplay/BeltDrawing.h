#pragma once

// How the belt is drawn. Its links are loose bodies laid round the wheels; the traced cog is a
// little smaller than the picture, so under gravity the links hang slack between the wheels.
// Play runs on those links as they are; the picture shows the belt as a band held taut round
// both wheels, moving with wheel A, and the links themselves are not drawn.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
class Texture2D;
}  // namespace eng

namespace pf::conveyor {

// The band's centre line: the two outer tangents of the wheel circles and the arcs round
// them, a closed loop run counter-clockwise (the way the motors turn), in board points.
struct BeltPath {
  eng::Vec2 centreA, centreB;
  float radiusA = 0, radiusB = 0;
  // Where the band leaves and meets each wheel: the upper run goes from B to A.
  eng::Vec2 upperA, upperB, lowerA, lowerB;
  float startAngleA = 0, spanA = 0;  // the arc round A, from the upper run to the lower one
  float startAngleB = 0, spanB = 0;  // round B, from the lower run to the upper one
  float straight = 0;                // the length of each run
  float perimeter = 0;               // 0: no band (one wheel inside the other)
};

BeltPath beltPath(eng::Vec2 centreA, float radiusA, eng::Vec2 centreB, float radiusB);

struct BeltPoint {
  eng::Vec2 at;
  float heading = 0;  // direction of travel, radians counter-clockwise from +x
};
// The point `distance` along the loop from where the upper run leaves B (wraps both ways).
BeltPoint pointAlong(const BeltPath& path, float distance);

// The drawn band: plates of the link picture laid along the path, shifted each frame by how far
// wheel A has turned. Draws nothing once wheel A has left its parent (the board was cleared).
class BeltDrawing : public eng::Node {
 public:
  static constexpr int kTag = 650;
  static BeltDrawing* create(const BeltPath& path, eng::Texture2D* plate, eng::Node* wheelA);

  const BeltPath& path() const { return beltLine; }
  // The plates' centres as last laid (board points).
  std::vector<eng::Vec2> platePositions() const;
  // Lays the plates for the wheel's present turn (visit() does it before each draw).
  void layPlates();

  void visit() override;

 private:
  bool initWithPath(const BeltPath& path, eng::Texture2D* plate, eng::Node* wheelA);

  BeltPath beltLine;
  eng::RefPtr<eng::Node> wheel;
  std::vector<eng::Sprite*> plates;  // children of this node
};

}  // namespace pf::conveyor
