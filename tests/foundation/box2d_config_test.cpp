/*
 * Confirms that the Box2D in use accepts polygons of up to 45 vertices and that a 40-vertex one
 * survives shape, fixture and simulation.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "geometry/PhysicsConfig.h"

namespace {

TEST(Box2DConfig, PolygonsHoldFortyFiveVertices) {
  EXPECT_EQ(b2_maxPolygonVertices, 45);
  EXPECT_EQ(pf::kMaxPolygonVertices, 45);
}

TEST(Box2DConfig, FortyVertexPolygonIsKeptWholeAndFalls) {
  b2World world(b2Vec2(0.0f, -10.0f));
  // Forty points 9 degrees apart on a circle of radius 3 are convex and about 0.47 apart, too far
  // for Set to merge neighbours.
  std::vector<b2Vec2> points;
  for (int i = 0; i < 40; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 40.0f;
    points.emplace_back(3.0f * std::cos(a), 3.0f * std::sin(a));
  }
  b2PolygonShape shape;
  shape.Set(points.data(), static_cast<int32>(points.size()));
  EXPECT_EQ(shape.m_count, 40);

  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(0.0f, 20.0f);
  b2Body* body = world.CreateBody(&def);
  body->CreateFixture(&shape, 1.0f);
  // The fixture holds its own clone of the shape, so the count is checked there too.
  EXPECT_EQ(static_cast<b2PolygonShape*>(body->GetFixtureList()->GetShape())->m_count, 40);

  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f, 8, 6);
  EXPECT_LT(body->GetPosition().y, 20.0f - 4.0f);  // about 5 m after one second
  EXPECT_GT(body->GetPosition().y, 20.0f - 6.0f);
}

}  // namespace
