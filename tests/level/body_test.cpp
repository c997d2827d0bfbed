/*
 * Checks the value behaviour of Body: a new one reads as zero with no outline, and copies made by
 * construction or assignment carry the same values but keep separate outlines.
 */
#include <gtest/gtest.h>

#include "level/Body.h"

namespace {

TEST(Body, DefaultsToZeroAndNoOutline) {
  const Body body;
  EXPECT_EQ(body.getXops(), 0.0f);
  EXPECT_EQ(body.getWidth(), 0.0f);
  EXPECT_EQ(body.getType(), 0);
  EXPECT_EQ(body.getColor(), 0);
  EXPECT_EQ(body.getProperty(), 0);
  EXPECT_EQ(body.getTexture(), nullptr);
  EXPECT_TRUE(body.getTemporaryVertices().empty());
}

TEST(Body, CopiesOwnTheirOutline) {
  Body source;
  source.setXops(330.0f);
  source.setYops(-12.5f);
  source.setWidth(1.5f);
  source.setHeight(0.5f);
  source.setType(1);
  source.setColor(2);
  source.setAngle(-30.0f);
  source.setProperty(4);
  // An invented address that is compared and never dereferenced, so the test needs no real
  // texture.
  source.setTexture(reinterpret_cast<eng::Texture2D*>(0x10));
  source.setTemporaryVertices({VertexRecord{1, 2, 255, 255, 255, 255, 0.1f, 0.9f}});

  Body copy = source;
  Body assigned;
  assigned = source;
  for (Body* b : {&copy, &assigned}) {
    EXPECT_EQ(b->getXops(), 330.0f);
    EXPECT_EQ(b->getYops(), -12.5f);
    EXPECT_EQ(b->getWidth(), 1.5f);
    EXPECT_EQ(b->getHeight(), 0.5f);
    EXPECT_EQ(b->getType(), 1);
    EXPECT_EQ(b->getColor(), 2);
    EXPECT_EQ(b->getAngle(), -30.0f);
    EXPECT_EQ(b->getProperty(), 4);
    EXPECT_EQ(b->getTexture(), source.getTexture());
    EXPECT_EQ(b->getTemporaryVertices(), source.getTemporaryVertices());
  }

  // Emptying one copy must not reach the source, whose size is checked below.
  copy.setTemporaryVertices({});
  // auto makes a new vector here, even if the getter returns a reference, so the write to x
  // changes a local copy alone.
  auto outline = assigned.getTemporaryVertices();
  outline[0].x = 99.0f;
  ASSERT_EQ(source.getTemporaryVertices().size(), 1u);
  EXPECT_EQ(source.getTemporaryVertices()[0].x, 1.0f);
  EXPECT_EQ(assigned.getTemporaryVertices()[0].x, 1.0f);
}

}  // namespace
