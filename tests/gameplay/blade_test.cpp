#include "gameplay/Blade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"

namespace {

class BladeTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Director::getInstance()->reset(); }
  void TearDown() override {
    eng::Director::getInstance()->reset();
    eng::PoolManager::getInstance()->drain();
  }
};

TEST_F(BladeTest, AFastMoveIsFilledWithPointsTenApart) {
  Blade* blade = Blade::create("streak.png", 10.0f, 50);
  ASSERT_NE(blade, nullptr);
  blade->push({100, 100});
  blade->push({105, 100});  // closer than 10: kept as it is
  ASSERT_EQ(blade->getPoints().size(), 2u);
  // A 35-point jump: int(35 / 10) + 1 = 4 points, evenly spaced, ending at the touch.
  blade->push({140, 100});
  const auto& pts = blade->getPoints();
  ASSERT_EQ(pts.size(), 6u);
  EXPECT_FLOAT_EQ(pts[0].x, 140.0f);
  EXPECT_FLOAT_EQ(pts[1].x, 131.25f);
  EXPECT_FLOAT_EQ(pts[2].x, 122.5f);
  EXPECT_FLOAT_EQ(pts[3].x, 113.75f);
  EXPECT_FLOAT_EQ(pts[4].x, 105.0f);
  EXPECT_FLOAT_EQ(pts[5].x, 100.0f);
}

TEST_F(BladeTest, AFarOffTouchKeepsTheNewestPointsTenApartEndingAtIt) {
  struct Case {
    eng::Vec2 to;
    float spacing;  // expected distance between the two newest points
  };
  // A million points away (100001 steps), and so far that the distance overflows a float.
  const Case cases[] = {{{1.0e6f + 100.0f, 100.0f}, 10.0f}, {{3.0e38f, -3.0e38f}, 0.0f}};
  for (const Case& c : cases) {
    Blade* blade = Blade::create("streak.png", 10.0f, 50);
    ASSERT_NE(blade, nullptr);
    blade->push({100, 100});
    blade->push(c.to);
    const auto& pts = blade->getPoints();
    ASSERT_EQ(pts.size(), 50u) << c.to.x;
    EXPECT_EQ(pts[0], c.to);
    for (const eng::Vec2& p : pts) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.to.x;
    if (c.spacing > 0.0f) {
      EXPECT_NEAR(pts[0].distance(pts[1]), c.spacing, 0.1f);
    }
    EXPECT_EQ(blade->getStripVertexCount(), 98);
    // A point that is not a number at all leaves the path as it was.
    blade->push({std::numeric_limits<float>::infinity(), 0.0f});
    blade->push({std::nanf(""), 100.0f});
    EXPECT_EQ(pts.size(), 50u);
    EXPECT_EQ(pts[0], c.to);
  }
}

TEST_F(BladeTest, StripTapersFromHeadToTail) {
  Blade* blade = Blade::create("streak.png", 10.0f, 50);
  for (int i = 0; i < 5; ++i) blade->push({100.0f + 8.0f * i, 200});
  // Newest first: 132, 124, 116, 108, 100.
  ASSERT_EQ(blade->getPoints().size(), 5u);
  EXPECT_EQ(blade->getStripVertexCount(), 8);
  const auto& v = blade->getStripVertices();
  const auto& t = blade->getStripTexCoords();
  EXPECT_EQ(v[0], (eng::Vec2{132, 200}));
  // Segment j runs from point j-1 towards point j (leftwards here, direction π):
  // half width 10 - 10/5 * j on either side.
  EXPECT_NEAR(v[1].x, 124.0f, 1e-3);
  EXPECT_NEAR(std::fabs(v[1].y - 200.0f), 8.0f, 1e-3);
  EXPECT_NEAR(v[2].y - 200.0f, -(v[1].y - 200.0f), 1e-3);
  EXPECT_NEAR(std::fabs(v[5].y - 200.0f), 4.0f, 1e-3);
  EXPECT_EQ(v[7], (eng::Vec2{100, 200}));  // the tail
  EXPECT_EQ(t[0], (eng::Vec2{0, 0.5f}));
  EXPECT_EQ(t[1], (eng::Vec2{0.25f, 1}));
  EXPECT_EQ(t[2], (eng::Vec2{0.25f, 0}));
  EXPECT_EQ(t[3], (eng::Vec2{0.5f, 1}));
  EXPECT_EQ(t[7], (eng::Vec2{0.75f, 0.5f}));

  // Never more than the limit; the oldest points go first.
  Blade* short_ = Blade::create("streak.png", 10.0f, 4);
  for (int i = 0; i < 10; ++i) short_->push({5.0f * i, 0});
  EXPECT_EQ(short_->getPoints().size(), 4u);
  EXPECT_FLOAT_EQ(short_->getPoints().back().x, 30.0f);
}

TEST_F(BladeTest, ALiftedBladeDrainsAndRemovesItself) {
  eng::Layer* parent = eng::Layer::create();
  eng::RefPtr<eng::Layer> keep(parent);
  parent->onEnter();
  Blade* blade = Blade::create("streak.png", 10.0f, 50);
  parent->addChild(blade);
  for (int i = 0; i < 6; ++i) blade->push({5.0f * i, 0});
  ASSERT_EQ(blade->getPoints().size(), 6u);
  blade->autoCleanup();
  EXPECT_FLOAT_EQ(blade->getDrainInterval(), 1.0f / 60.0f);
  eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
  const float frame = 1.0f / 60.0f + 1e-4f;
  for (int i = 0; i < 3; ++i) scheduler->update(frame);
  EXPECT_EQ(blade->getPoints().size(), 3u);
  EXPECT_EQ(parent->getChildrenCount(), 1u);
  scheduler->update(frame);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  parent->onExit();
}

TEST_F(BladeTest, PopKeepsOnePoint) {
  Blade* blade = Blade::create("streak.png", 10.0f, 50);
  for (int i = 0; i < 4; ++i) blade->push({10.0f * i, 0});
  blade->pop(10);
  EXPECT_EQ(blade->getPoints().size(), 1u);
  EXPECT_EQ(blade->getStripVertexCount(), 0);
}

}  // namespace
