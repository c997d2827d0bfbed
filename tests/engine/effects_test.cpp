/*
 * Checks the particle system and the motion streak by running a scene for a known number of frames
 * and reading back particle, quad and vertex data. A node under test has to be added to the
 * running scene before the steps, since that is how frames reach it. Expected values count sixty
 * frames to the second, so steps(15) is a quarter of a second.
 */
#include <vector>

#include "CutSparks.h"
#include "EngineFixture.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/ParticleSystemQuad.h"

namespace {

using namespace eng;

class EffectsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = runScene();
  }
  Scene* scene = nullptr;
};

TEST_F(EffectsTest, FiniteEmitterStopsAndItsParticlesDieButItStays) {
  ParticleSystemQuad* p = makeCutSparks();
  scene->addChild(p, 5);
  steps(15);
  // 50 particles in 0.25 s is about 200 a second; the tolerance of 1 covers the fraction of a
  // particle left over.
  EXPECT_NEAR(static_cast<int>(p->getParticleCount()), 50, 1);
  EXPECT_EQ(p->getQuads().size(), p->getParticleCount());
  steps(16);  // past 0.5 s: no more emission
  EXPECT_FALSE(p->isActive());
  unsigned peak = p->getParticleCount();
  // Half a second at that rate gives 100, plus one for rounding. The lower bound leaves room for
  // particles that have already died.
  EXPECT_LE(peak, 101u);
  EXPECT_GE(peak, 60u);
  steps(31);  // every life is over
  EXPECT_EQ(p->getParticleCount(), 0u);
  EXPECT_EQ(p->getParent(), scene);  // not removed on finish

  // The RefPtr keeps the node alive after the scene drops it, so its parent can still be read.
  RefPtr<ParticleSystemQuad> gone(makeCutSparks());
  gone->setAutoRemoveOnFinish(true);
  scene->addChild(gone.get());
  steps(62);
  EXPECT_EQ(gone->getParent(), nullptr);
}

TEST_F(EffectsTest, ParticlesFollowTheirParametersAndAreRepeatable) {
  auto run = [&](uint32_t seed) {
    ParticleSystemQuad* p = ParticleSystemQuad::create(20);
    p->setRandomSeed(seed);
    p->setDuration(ParticleSystemQuad::kDurationInfinity);
    p->setLife(8);
    // 20 particles over a life of 8 s is 2.5 a second, so new ones replace the dying at full
    // capacity.
    p->setEmissionRate(20.f / 8.f);
    p->setGravity({0, -100});
    p->setStartSize(35);
    p->setStartSizeVar(10);
    p->setEndSize(10);
    p->setEndSizeVar(10);
    p->setStartColor({0.62f, 1.f, 0.f, 0.25f});
    // A variance of 1 could push red from 0.62 to -0.38 or 1.62; the checks below need it held
    // within 0 to 1. Alpha starts at 0.25 + 0.1 = 0.35 at most.
    p->setStartColorVar({1.f, 1.f, 1.f, 0.1f});
    p->setEndColor({0.91f, 1.f, 0.91f, 0.1f});
    p->setBlendAdditive(true);
    scene->addChild(p);
    steps(60);
    // Copied out before the removal, which may destroy the node.
    std::vector<ParticleSystemQuad::Particle> out = p->getParticles();
    p->removeFromParent();
    return out;
  };
  auto a = run(7);
  auto b = run(7);
  ASSERT_EQ(a.size(), 2u);  // 2.5 per second for one second
  ASSERT_EQ(b.size(), a.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].pos, b[i].pos);
  for (const auto& p : a) {
    EXPECT_LT(p.pos.y, 0.f);  // gravity pulls down (no speed)
    EXPECT_GE(p.size, 0.f);
    EXPECT_LE(p.color.a, 0.35f + 1e-5f);
    EXPECT_GE(p.color.r, 0.f);
    EXPECT_LE(p.color.r, 1.f);
  }
  EXPECT_EQ(ParticleSystemQuad::create(1)->isBlendAdditive(), false);
}

TEST_F(EffectsTest, FreeParticlesStayWhereTheyWereEmittedWhenTheEmitterMoves) {
  ParticleSystemQuad* p = ParticleSystemQuad::create(1);
  p->setLife(10);
  // The rate asks for many particles per frame, but the capacity of 1 lets exactly one out in the
  // first step.
  p->setEmissionRate(1000);
  p->setStartSize(4);
  p->setEndSize(ParticleSystemQuad::kStartSizeEqualToEndSize);
  p->setPosition(100, 100);
  scene->addChild(p);
  director()->step();
  ASSERT_EQ(p->getParticleCount(), 1u);
  // The particle was emitted at x 100, so seen from the emitter's new place it lies at 100 - 150 =
  // -50.
  p->setPosition(150, 100);
  director()->step();
  const auto& q = p->getQuads().at(0);
  float centreX = (q.bl.vertices.x + q.tr.vertices.x) / 2.f;
  EXPECT_NEAR(centreX, -50.f, 1e-3f);  // in node space: 50 points behind the emitter
  EXPECT_NEAR(q.tr.vertices.x - q.bl.vertices.x, 4.f, 1e-4f);
}

TEST_F(EffectsTest, StreakAddsSpacedPointsAndFadesThemOut) {
  // A 0.25 s fade outlasts the ten frames below, the 10-point moves exceed the minimum spacing of
  // 3, and a stroke of 16 puts vertices 8 above and below y 200.
  MotionStreak* streak = MotionStreak::create(0.25f, 3, 16, Color3B::WHITE, static_cast<Texture2D*>(nullptr));
  ASSERT_NE(streak, nullptr);
  scene->addChild(streak, 15);
  for (int i = 0; i < 10; ++i) {
    streak->setPosition(100.f + 10.f * static_cast<float>(i), 200.f);
    director()->step();
  }
  EXPECT_EQ(streak->getPoints().size(), 10u);
  EXPECT_LE(streak->getPoints().size(), streak->getMaxPoints());
  const auto& v = streak->getVertices();
  ASSERT_EQ(v.size(), 20u);
  // Two vertices per point, half a stroke either side, in the parent's space.
  EXPECT_TRUE(v[18].vertices.fuzzyEquals({190, 208}, 1e-3f));
  EXPECT_TRUE(v[19].vertices.fuzzyEquals({190, 192}, 1e-3f));
  EXPECT_EQ(v[19].colors.a, 255);
  // The first vertices belong to the oldest point, which has faded longest.
  EXPECT_LT(v[0].colors.a, v[19].colors.a);

  // Tiny moves add nothing; after the fade time everything is gone.
  streak->setPosition(191, 200);
  director()->step();
  EXPECT_LE(streak->getPoints().size(), 10u);
  steps(16);
  EXPECT_EQ(streak->getPoints().size(), 1u);  // the resting point, re-added once
  steps(16);
  EXPECT_EQ(streak->getPoints().size(), 1u);
  // One point alone spans no segment, so there is nothing to draw.
  EXPECT_TRUE(streak->getVertices().empty());
}

}  // namespace
