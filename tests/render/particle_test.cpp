/*
 * Renders spark particles, a single additive particle and a motion streak over plain layers, and
 * checks the pixels against the geometry the systems report or the numbers they were given. A
 * fixed random seed makes a run repeatable, so whole frames can be compared byte for byte. The
 * fixture's white texture leaves shape and colour to the particles alone. Scenes are rebuilt after
 * a director reset, so that nothing of an earlier run is left in the picture.
 */
#include "tests/support/RenderFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "tests/engine/CutSparks.h"

using eng::Color4F;
using eng::LayerColor;
using eng::ParticleSystemQuad;
using eng::RefPtr;
using eng::Scene;
using eng::Texture2D;
using pf::test::Rgb;

namespace {

// 16 x 16 opaque white square: every particle covers exactly its quad.
RefPtr<Texture2D> whiteSquare() {
  RefPtr<Texture2D> t(new Texture2D());
  // The new object starts with its creator's reference and the RefPtr adds its own; dropping the
  // first leaves the RefPtr as sole owner.
  t->release();
  t->initWithRgba(16, 16, std::vector<uint8_t>(16 * 16 * 4, 255), true);
  return t;
}

class ParticleRender : public pf::test::RenderTest {
 protected:
  ParticleSystemQuad* sparks(uint32_t seed, Texture2D* tex) {
    ParticleSystemQuad* p = makeCutSparks();
    p->setTexture(tex);
    p->setPosition(320, 480);
    p->setRandomSeed(seed);
    return p;
  }
  // The system passed back through out belongs to the scene and is not retained here, so it is to
  // be used before the next call resets the director.
  std::vector<uint8_t> shoot(uint32_t seed, int frames, ParticleSystemQuad** out = nullptr) {
    eng::Director::getInstance()->reset();
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({0, 0, 0, 255}));
    ParticleSystemQuad* p = sparks(seed, tex);
    scene->addChild(p);
    if (out) *out = p;
    return render(scene, frames);
  }
  RefPtr<Texture2D> tex = whiteSquare();
};

TEST_F(ParticleRender, FixedSeedDrawsTheSameParticlesWhereTheyAre) {
  ParticleSystemQuad* p = nullptr;
  std::vector<uint8_t> first = shoot(7, 12, &p);
  ASSERT_GT(p->getParticleCount(), 20u);
  EXPECT_EQ(eng::gl::drawCallsLastFrame(), 2u);  // the layer and all particles

  // Every particle's quad is lit where it is (centre) and nothing is lit outside all quads.
  const auto& quads = p->getQuads();
  ASSERT_EQ(quads.size(), p->getParticleCount());
  auto inside = [&](float x, float y) {
    for (const auto& q : quads) {
      // Quad corners are relative to the system, hence the added 320 and 480. Taking the extremes
      // of all four corners allows for rotated quads, and the extra point on each side for
      // rounding at the edges.
      float x0 = std::min({q.bl.vertices.x, q.br.vertices.x, q.tl.vertices.x, q.tr.vertices.x}) + 320 - 1;
      float x1 = std::max({q.bl.vertices.x, q.br.vertices.x, q.tl.vertices.x, q.tr.vertices.x}) + 320 + 1;
      float y0 = std::min({q.bl.vertices.y, q.br.vertices.y, q.tl.vertices.y, q.tr.vertices.y}) + 480 - 1;
      float y1 = std::max({q.bl.vertices.y, q.br.vertices.y, q.tl.vertices.y, q.tr.vertices.y}) + 480 + 1;
      if (x >= x0 && x <= x1 && y >= y0 && y <= y1) return true;
    }
    return false;
  };
  int litOutside = 0, lit = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Rgb c = at(x + 0.5f, y + 0.5f);
      if (c.r + c.g + c.b == 0) continue;
      ++lit;
      litOutside += !inside(x + 0.5f, y + 0.5f);
    }
  EXPECT_GT(lit, 500);
  EXPECT_EQ(litOutside, 0);
  int bigUnlit = 0;
  for (const auto& q : quads) {
    float cx = (q.bl.vertices.x + q.tr.vertices.x) / 2 + 320,
          cy = (q.bl.vertices.y + q.tr.vertices.y) / 2 + 480;
    // For an upright square this is twice its side, so quads under about 3 points are skipped:
    // they may miss the sampled pixel.
    float size = std::abs(q.tr.vertices.x - q.bl.vertices.x) + std::abs(q.tr.vertices.y - q.bl.vertices.y);
    if (size < 6) continue;
    Rgb c = at(cx, cy);
    // Colour (1, 0.83, 0.56) on an opaque white texel.
    bigUnlit += !near(c, Rgb{255, 212, 143}, 4);
  }
  EXPECT_EQ(bigUnlit, 0);

  // The same seed gives the same frame; another seed a different one.
  EXPECT_EQ(shoot(7, 12), first);
  EXPECT_NE(shoot(8, 12), first);
}

TEST_F(ParticleRender, FiniteSystemEmitsThenDies) {
  ParticleSystemQuad* p = nullptr;
  shoot(3, 20, &p);
  EXPECT_GT(p->getParticleCount(), 0u);
  renderMore(60);  // duration 0.5 s + life 0.5 s have passed
  EXPECT_EQ(p->getParticleCount(), 0u);
  EXPECT_EQ(count(0, 0, 640, 960, [](const Rgb& c) { return c.r + c.g + c.b > 0; }), 0);
  // Only the black layer is still drawn; a system with no particles left costs no call.
  EXPECT_EQ(eng::gl::drawCallsLastFrame(), 1u);
}

TEST_F(ParticleRender, AdditiveParticlesBrightenWhatIsBelow) {
  eng::Director::getInstance()->reset();
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create({40, 40, 40, 255}));
  // Room for one particle, with equal start and end values and a long life, gives a steady square
  // whose colour does not depend on the frame.
  ParticleSystemQuad* p = ParticleSystemQuad::create(1);
  p->setTexture(tex);
  p->setBlendAdditive(true);
  p->setLife(10);
  p->setStartSize(40);
  p->setEndSize(40);
  p->setEmissionRate(100);
  // Red adds 0.5 * 0.5 * 255 = 63.75 and green half of that, the 64 and 32 expected below.
  p->setStartColor({0.5f, 0.25f, 0.f, 0.5f});
  p->setEndColor({0.5f, 0.25f, 0.f, 0.5f});
  p->setPosition(320, 480);
  scene->addChild(p);
  render(scene, 3);
  // (SRC_ALPHA, ONE): 40 + colour * alpha * 255.
  EXPECT_RGB_NEAR(at(320, 480), (Rgb{40 + 64, 40 + 32, 40}), 3);
}

TEST_F(ParticleRender, MotionStreakDrawsAStripAlongItsPath) {
  eng::Director::getInstance()->reset();
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create({0, 0, 0, 255}));
  auto* streak = eng::MotionStreak::create(0.5f, 3.f, 16.f, {255, 255, 255}, tex);
  ASSERT_NE(streak, nullptr);
  scene->addChild(streak);
  streak->setPosition(100, 300);
  render(scene, 1);
  // Steps of 20 points exceed the minimum segment of 3, so each adds to the strip. Twenty frames
  // take a third of a second, less than the fade time of 0.5 s, so the oldest end is still lit.
  for (int i = 1; i <= 20; ++i) {
    streak->setPosition(100.f + i * 20.f, 300);
    renderMore(1);
  }
  EXPECT_EQ(eng::gl::drawCallsLastFrame(), 2u);
  // A horizontal band about 16 points tall from x 100 to 500, brightest at the newest end.
  EXPECT_GT(at(480, 300).r, 200);
  // Half the stroke is 8 points, so 14 above or below the path is clear of the strip.
  EXPECT_EQ(at(480, 300 + 14).r, 0);
  EXPECT_EQ(at(480, 300 - 14).r, 0);
  EXPECT_EQ(at(560, 300).r, 0);
  EXPECT_GE(at(480, 300).r, at(300, 300).r);
  int band = count(100, 290, 500, 310, [](const Rgb& c) { return c.r > 0; });
  // A full strip would light about 400 * 16 = 6400 pixels; asking for 2800 leaves room for the
  // faded tail.
  EXPECT_GT(band, 400 * 14 / 2);
}

}  // namespace
