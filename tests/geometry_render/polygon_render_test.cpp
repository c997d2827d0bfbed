#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/DrawBatch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "geometry/PolygonSprite.h"
#include "tests/support/RenderFixture.h"

using eng::RefPtr;
using eng::Texture2D;
using pf::test::Rgb;

namespace {

// --- pictures made here, rows top to bottom, premultiplied -------------------------------------

struct Rgba {
  float r, g, b, a;
};

RefPtr<Texture2D> paint(int w, int h, const std::function<Rgba(float x, float y)>& shade) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) {
      // y upwards from the picture's bottom edge, as outlines are given.
      const Rgba c = shade(static_cast<float>(x) + 0.5f, static_cast<float>(h - 1 - row) + 0.5f);
      const float a = std::clamp(c.a, 0.0f, 1.0f);
      uint8_t* p = &px[(static_cast<size_t>(row) * w + x) * 4];
      p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * a * 255.0f));
      p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * a * 255.0f));
      p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * a * 255.0f));
      p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
  }
  RefPtr<Texture2D> t(new Texture2D());
  t->release();
  t->initWithRgba(w, h, std::move(px), true);
  return t;
}

Rgba mix(const Rgba& a, const Rgba& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A wrapped present: paper with diagonal stripes, a ribbon cross and soft shading.
RefPtr<Texture2D> giftBox(int w, int h, Rgba paper, Rgba stripe, Rgba ribbon) {
  return paint(w, h, [=](float x, float y) {
    const bool band = std::fmod(x + y, 28.0f) < 9.0f;
    Rgba c = band ? stripe : paper;
    const float rx = std::fabs(x - w * 0.5f), ry = std::fabs(y - h * 0.5f);
    if (rx < 8.0f || ry < 8.0f) c = mix(ribbon, {1, 1, 1, 1}, (rx < 8.0f ? rx : ry) < 2.5f ? 0.35f : 0.0f);
    const float shade = 0.82f + 0.18f * (y / h);
    return Rgba{c.r * shade, c.g * shade, c.b * shade, 1.0f};
  });
}

// Hazard stripes for the risky box.
RefPtr<Texture2D> hazardBox(int w, int h) {
  return paint(w, h, [=](float x, float y) {
    const bool dark = std::fmod(x - y + 400.0f, 32.0f) < 16.0f;
    Rgba c = dark ? Rgba{0.22f, 0.18f, 0.2f, 1} : Rgba{0.95f, 0.33f, 0.25f, 1};
    const float edge = std::min({x, y, w - x, h - y});
    if (edge < 7.0f) c = Rgba{0.6f, 0.12f, 0.1f, 1};
    return c;
  });
}

// Cardboard for the neutral box.
RefPtr<Texture2D> cardboard(int w, int h) {
  return paint(w, h, [=](float x, float y) {
    const float grain = 0.04f * std::sin(y * 0.9f + std::sin(x * 0.05f) * 3.0f);
    Rgba c{0.78f + grain, 0.66f + grain, 0.5f + grain, 1};
    if (std::fabs(y - h * 0.55f) < 5.0f) c = Rgba{0.88f, 0.82f, 0.7f, 1};  // tape
    return c;
  });
}

RefPtr<Texture2D> plank(int w, int h, Rgba base, Rgba line, float period, float lineWidth) {
  return paint(w, h, [=](float x, float y) {
    const float wave = std::sin(x * 0.045f) * 2.0f;
    const bool grain = std::fmod(y + wave + 100.0f, period) < lineWidth;
    Rgba c = grain ? line : base;
    const float edge = std::min(y, h - y);
    if (edge < 3.0f) c = mix(c, {0, 0, 0, 1}, 0.25f);
    return c;
  });
}

RefPtr<Texture2D> honey(int w, int h) {
  return paint(w, h, [=](float x, float y) {
    Rgba c{0.96f, 0.67f, 0.12f, 1};
    const float drip = h * 0.35f * (0.5f + 0.5f * std::sin(x * 0.11f));
    if (y < drip) c = Rgba{0.86f, 0.5f, 0.06f, 1};
    const float bx = std::fmod(x, 37.0f) - 18.0f, by = y - h * 0.7f;
    if (bx * bx + by * by < 12.0f) c = Rgba{1.0f, 0.9f, 0.6f, 1};
    return c;
  });
}

RefPtr<Texture2D> spring(int w, int h) {
  return paint(w, h, [=](float x, float y) {
    Rgba c{0.32f, 0.78f, 0.36f, 1};
    const float zig = std::fabs(std::fmod(x, 24.0f) - 12.0f) / 12.0f * (h - 10.0f) + 5.0f;
    if (std::fabs(y - zig) < 2.5f) c = Rgba{0.95f, 1.0f, 0.9f, 1};
    return c;
  });
}

// The bonus-cut trigger: a glowing strip with stars.
RefPtr<Texture2D> trigger(int w, int h) {
  return paint(w, h, [=](float x, float y) {
    const float glow = 1.0f - std::fabs(y - h * 0.5f) / (h * 0.5f);
    Rgba c = mix({0.2f, 0.55f, 0.95f, 1}, {0.75f, 0.95f, 1.0f, 1}, glow);
    const float sx = std::fmod(x, 30.0f) - 15.0f, sy = y - h * 0.5f;
    if (std::fabs(sx) + std::fabs(sy) < 5.0f) c = Rgba{1, 1, 0.7f, 1};
    return c;
  });
}

RefPtr<Texture2D> bolt() {
  return paint(30, 30, [](float x, float y) {
    const float dx = x - 15.0f, dy = y - 15.0f, r = std::sqrt(dx * dx + dy * dy);
    if (r > 14.0f) return Rgba{0, 0, 0, std::clamp(15.0f - r, 0.0f, 1.0f) * 0.0f};
    Rgba c = mix({0.85f, 0.87f, 0.9f, 1}, {0.45f, 0.48f, 0.52f, 1}, (dx - dy + 20.0f) / 40.0f);
    if (r > 12.5f) c = Rgba{0.3f, 0.32f, 0.35f, 1};
    if (std::fabs(dx + dy) < 2.2f && r < 10.0f) c = Rgba{0.25f, 0.27f, 0.3f, 1};  // slot
    return c;
  });
}

// A border line picture: a coloured band with darker rims, fading out at the
// long edges so the stretched strip has soft sides.
RefPtr<Texture2D> borderLine(Rgba core, Rgba rim) {
  return paint(32, 10, [=](float, float y) {
    const float d = std::fabs(y - 5.0f);
    Rgba c = d < 2.5f ? core : rim;
    c.a = d < 4.0f ? 1.0f : 5.0f - d;
    return c;
  });
}

RefPtr<Texture2D> sky() {
  return paint(8, 256, [](float, float y) {
    return mix({0.99f, 0.93f, 0.84f, 1}, {0.58f, 0.8f, 0.96f, 1}, y / 256.0f);
  });
}

VertexRecordList outlineOf(const std::vector<std::pair<float, float>>& pts) {
  VertexRecordList list;
  for (const auto& [x, y] : pts) {
    VertexRecord v;
    v.x = x;
    v.y = y;
    list.push_back(v);
  }
  return list;
}

VertexRecordList boxOutline(float w, float h) {
  return outlineOf({{0, 0}, {w, 0}, {w, h}, {0, h}});
}

// --- the scene --------------------------------------------------------------------------------

const Rgb kThemeCore{255, 196, 40};
const Rgb kRiskyCore{230, 40, 50};
const Rgb kNeutralCore{120, 130, 150};

class PolygonRender : public pf::test::RenderTest {
 protected:
  void SetUp() override {
    pf::test::RenderTest::SetUp();
    world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    auto rgba = [](const Rgb& c) { return Rgba{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; };
    themeLine = eng::Sprite::createWithTexture(borderLine(rgba(kThemeCore), {0.75f, 0.45f, 0.05f, 1}));
    riskyLine = eng::Sprite::createWithTexture(borderLine(rgba(kRiskyCore), {0.45f, 0.05f, 0.08f, 1}));
    neutralLine = eng::Sprite::createWithTexture(borderLine(rgba(kNeutralCore), {0.3f, 0.32f, 0.38f, 1}));
    gLineSpriteGreen = themeLine.get();
    gLineSpriteRisky = riskyLine.get();
    gLineSpriteNeytral = neutralLine.get();
  }
  void TearDown() override {
    gLineSpriteGreen = gLineSpriteRisky = gLineSpriteNeytral = nullptr;
    sprites.clear();
    pf::test::RenderTest::TearDown();
    themeLine.reset();
    riskyLine.reset();
    neutralLine.reset();
    world.reset();
    eng::PoolManager::getInstance()->drain();
  }

  Body element(int type, int colour, int property, float x, float y, const RefPtr<Texture2D>& tex,
               VertexRecordList outline, float angle = 0.0f, float scale = 1.0f) {
    Body b;
    b.setType(type);
    b.setColor(colour);
    b.setProperty(property);
    b.setXops(x);
    b.setYops(y);
    b.setWidth(scale);
    b.setHeight(scale);
    b.setAngle(angle);
    b.setTexture(tex.get());
    b.setTemporaryVertices(outline);
    textures.push_back(tex);
    return b;
  }

  Polygon* add(Polygon* p) {
    EXPECT_NE(p, nullptr);
    if (p) {
      board->addChild(p, -4);
      sprites.emplace_back(p);
    }
    return p;
  }

  // What the game layer does after each world step.
  void sync() {
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
      auto* s = spriteOf(b);
      if (!s) continue;
      s->setPosition(b->GetPosition().x * 32.0f, b->GetPosition().y * 32.0f);
      s->setRotation(-b->GetAngle() * 57.29578f);
    }
  }

  std::unique_ptr<b2World> world;
  eng::Layer* board = nullptr;
  RefPtr<eng::Sprite> themeLine, riskyLine, neutralLine;
  std::vector<RefPtr<Texture2D>> textures;
  std::vector<RefPtr<PolygonSprite>> sprites;
};

bool isBorder(const Rgb& c, const Rgb& core) {
  return std::abs(c.r - core.r) < 40 && std::abs(c.g - core.g) < 40 && std::abs(c.b - core.b) < 40;
}

TEST_F(PolygonRender, PolygonsBordersBoltsAndPlatforms) {
  eng::Scene* scene = eng::Scene::create();
  auto* backdrop = eng::Sprite::createWithTexture(sky());
  backdrop->setAnchorPoint(eng::Vec2(0, 0));
  backdrop->setScaleX(640.0f / 8.0f);
  backdrop->setScaleY(960.0f / 256.0f);
  scene->addChild(backdrop, -10);
  board = eng::Layer::create();
  scene->addChild(board);

  // Platforms (type 0): plain wood, slippery ice, sticky honey, springy jumper, and the trigger.
  const RefPtr<Texture2D> wood = plank(280, 28, {0.62f, 0.4f, 0.22f, 1}, {0.5f, 0.3f, 0.16f, 1}, 7.0f, 2.0f);
  const RefPtr<Texture2D> ice = plank(280, 28, {0.8f, 0.93f, 0.98f, 1}, {1, 1, 1, 1}, 9.0f, 1.5f);
  Polygon* woodP =
      add(Polygon::createBasePolygon(world.get(), element(0, 0, 0, 20, 100, wood, boxOutline(280, 28))));
  Polygon* iceP =
      add(Polygon::createBasePolygon(world.get(), element(0, 0, 1, 340, 100, ice, boxOutline(280, 28))));
  Polygon* honeyP = add(Polygon::createBasePolygon(
      world.get(), element(0, 0, 2, 20, 330, honey(280, 28), boxOutline(280, 28))));
  Polygon* springP = add(Polygon::createBasePolygon(
      world.get(), element(0, 0, 3, 340, 330, spring(280, 28), boxOutline(280, 28))));
  Polygon* triggerP = add(Polygon::createBasePolygon(
      world.get(), element(0, 5, 0, 200, 560, trigger(240, 24), boxOutline(240, 24))));
  ASSERT_TRUE(woodP && iceP && honeyP && springP && triggerP);
  EXPECT_EQ(woodP->getBody()->GetFixtureList()->GetFriction(), 0.15f);
  EXPECT_EQ(iceP->getBody()->GetFixtureList()->GetFriction(), 0.0f);
  EXPECT_EQ(honeyP->getBody()->GetFixtureList()->GetFriction(), 1.0f);
  EXPECT_EQ(springP->getBody()->GetFixtureList()->GetRestitution(), 2.0f);
  EXPECT_TRUE(triggerP->getBody()->GetFixtureList()->IsSensor());

  // Loose boxes (type 1) resting on the platforms, one per border kind.
  const RefPtr<Texture2D> present =
      giftBox(120, 90, {0.93f, 0.36f, 0.56f, 1}, {0.98f, 0.55f, 0.7f, 1}, {1.0f, 0.85f, 0.3f, 1});
  Polygon* target = add(
      Polygon::createPolygon(world.get(), element(1, 1, 0, 70, 128.3f, present, boxOutline(120, 90)), false));
  Polygon* risky = add(Polygon::createPolygon(
      world.get(), element(1, 2, 0, 420, 128.3f, hazardBox(110, 80), boxOutline(110, 80)), false));
  // A hexagonal neutral crate, given clockwise (it is turned round).
  Polygon* neutral = add(Polygon::createPolygon(
      world.get(),
      element(1, 3, 0, 90, 358.3f, cardboard(130, 100),
              outlineOf({{30, 100}, {100, 100}, {130, 50}, {100, 0}, {30, 0}, {0, 50}})),
      false));
  // A second present, turned 20 degrees clockwise, in mid-fall past the trigger.
  const RefPtr<Texture2D> present2 =
      giftBox(100, 100, {0.3f, 0.62f, 0.9f, 1}, {0.45f, 0.74f, 0.96f, 1}, {0.98f, 0.98f, 1.0f, 1});
  Polygon* turned = add(Polygon::createPolygon(
      world.get(), element(1, 1, 0, 470, 620, present2, boxOutline(100, 100), 20.0f, 0.8f), false));
  // The bolted box: pinned by two bolts, neutral whatever its record said.
  const RefPtr<Texture2D> present3 =
      giftBox(200, 70, {0.55f, 0.35f, 0.8f, 1}, {0.68f, 0.5f, 0.9f, 1}, {0.99f, 0.8f, 0.35f, 1});
  Polygon* bolted = add(
      Polygon::createPolygon(world.get(), element(1, 1, 4, 220, 720, present3, boxOutline(200, 70)), false));
  ASSERT_TRUE(target && risky && neutral && turned && bolted);
  EXPECT_EQ(bolted->getColor(), 3);

  // A concave outline (a star) as a plain filled polygon with the theme border; its points
  // lie inside the picture, which is mapped from the node origin.
  Vector2dVector star;
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(M_PI) * 0.5f + static_cast<float>(i) * static_cast<float>(M_PI) / 5.0f;
    const float r = i % 2 == 0 ? 62.0f : 26.0f;
    star.emplace_back(62.0f + r * std::cos(a), 62.0f + r * std::sin(a));
  }
  const RefPtr<Texture2D> starTex =
      giftBox(128, 128, {1.0f, 0.8f, 0.2f, 1}, {1.0f, 0.9f, 0.45f, 1}, {0.95f, 0.5f, 0.2f, 1});
  textures.push_back(starTex);
  auto* starP = new PRFilledPolygon();
  ASSERT_TRUE(starP->initWithPointsAndTexture(star, starTex.get(), 1.0f, 1.0f, 1));
  starP->setPosition(48, 778);  // centre at (110, 840)
  board->addChild(starP, -4);
  starP->release();

  // Settle for a moment, as the game layer steps and syncs.
  for (int i = 0; i < 20; ++i) {
    world->Step(1.0f / 60.0f, 8, 6);
  }
  sync();
  // Keep the turned present where it was made (it would fall on through the trigger).
  turned->setPositionABC(eng::Vec2(470, 620));
  sync();

  // The bolts, drawn over the bolted box as the game layer does.
  const RefPtr<Texture2D> boltTex = bolt();
  for (float bx : {220.0f + 20.0f, 220.0f + 180.0f}) {
    auto* b = eng::Sprite::createWithTexture(boltTex);
    b->setPosition(bx, 720.0f + 35.0f);
    board->addChild(b, 2);
  }

  render(scene, 2);
  const char* out = std::getenv("PF_RENDER_OUT");
  savePng(out ? out : "geometry_polygons.png");

  // The board is batched: a call holds one texture, so a run of drawings with one picture (a fill,
  // then its border segments) is one call, and the two bolts are plain sprites; drawn one by one,
  // the picture is the same to the byte.
  const std::vector<uint8_t> batched = pixels_;
  EXPECT_LE(eng::gl::drawCallsLastFrame(), 24u);
  eng::gl::DrawBatch::get().setEnabled(false);
  renderMore(1);
  eng::gl::DrawBatch::get().setEnabled(true);
  EXPECT_GT(eng::gl::drawCallsLastFrame(), 30u);
  EXPECT_TRUE(batched == pixels_) << "batched and separate draws differ";
  renderMore(1);

  // The present's paper fills its box; the risky box shows its stripes.
  const Rgb inside = at(70 + 30, target->getPositionY() + 70);
  EXPECT_GT(inside.r, 150) << inside;
  EXPECT_LT(inside.g, 200) << inside;
  // Each border kind sits on its box's edge: theme around the target, red around the risky
  // box, grey around the neutral crate and the bolted box.
  // The border straddles the outline, so the 2-point strips just outside the left, top and
  // right edges of a box show nothing but the border's core colour.
  auto outside = [&](float x0, float y0, float x1, float y1, const auto& pred) {
    return count(x0 + 4, y1, x1 - 4, y1 + 2, pred) + count(x0 - 2, y0 + 4, x0, y1 - 4, pred) +
           count(x1, y0 + 4, x1 + 2, y1 - 4, pred);
  };
  auto stripPixels = [](float x0, float y0, float x1, float y1) {
    return 2.0f * (x1 - x0 - 8) + 4.0f * (y1 - y0 - 8);
  };
  auto borderOf = [](const Rgb& core) { return [core](const Rgb& c) { return isBorder(c, core); }; };
  const float ty = target->getPositionY();
  EXPECT_GT(outside(70, ty, 190, ty + 90, borderOf(kThemeCore)), 0.8f * stripPixels(70, ty, 190, ty + 90));
  const float ry = risky->getPositionY();
  EXPECT_GT(outside(420, ry, 530, ry + 80, borderOf(kRiskyCore)), 0.8f * stripPixels(420, ry, 530, ry + 80));
  EXPECT_GT(outside(220, 720, 420, 790, borderOf(kNeutralCore)), 0.8f * stripPixels(220, 720, 420, 790));
  // The platforms and the trigger have none.
  auto anyBorder = [](const Rgb& c) {
    return isBorder(c, kThemeCore) || isBorder(c, kRiskyCore) || isBorder(c, kNeutralCore);
  };
  EXPECT_EQ(outside(200, 560, 440, 584, anyBorder), 0);
  EXPECT_EQ(outside(340, 330, 620, 358, anyBorder), 0);
  // The star's notches stay empty (sky shows between its points).
  const Rgb notch =
      at(110 + 45.0f * std::cos(static_cast<float>(M_PI) * 0.5f + static_cast<float>(M_PI) / 5.0f),
         840 + 45.0f * std::sin(static_cast<float>(M_PI) * 0.5f + static_cast<float>(M_PI) / 5.0f));
  EXPECT_GT(notch.b, 180) << notch;
  // The bolt's slot is drawn at the bolt point.
  EXPECT_LT(at(240, 755).r, 120);
}

// Forty textures and drawings with alternating blending: the batch splits where it must and the
// picture stays the one separate draws make.
TEST_F(PolygonRender, ManyTexturesAndBlendChangesSplitTheBatchWithoutChangingThePicture) {
  eng::Scene* scene = eng::Scene::create();
  std::vector<RefPtr<Texture2D>> pictures;
  for (int i = 0; i < 40; ++i) {
    const float hue = static_cast<float>(i) / 40.0f;
    pictures.push_back(
        giftBox(64, 64, {hue, 0.5f, 1.0f - hue, 1}, {1.0f - hue, hue, 0.5f, 1}, {1, 0.9f, 0.3f, 1}));
    textures.push_back(pictures.back());
    // A five-sided piece, turned a little, with the border kind changing from piece to piece.
    Vector2dVector outline = {{0, 0}, {60, 0}, {64, 40}, {30, 62}, {0, 40}};
    auto* piece = new PRFilledPolygon();
    ASSERT_TRUE(piece->initWithPointsAndTexture(outline, pictures.back().get(), 1.0f, 1.0f, 1 + i % 3));
    piece->setPosition(20.0f + (i % 8) * 76.0f, 60.0f + (i / 8) * 170.0f);
    piece->setRotation(static_cast<float>(i) * 9.0f);
    scene->addChild(piece, i);
    piece->release();
    if (i % 10 == 9) {
      // A sprite of another blend function between the pieces.
      auto* glow = eng::Sprite::createWithTexture(pictures.back().get());
      glow->setBlendFunc(eng::BlendFunc::ADDITIVE);
      glow->setBatched(true);
      glow->setPosition(piece->getPosition() + eng::Vec2(30, 30));
      scene->addChild(glow, i);
    }
  }
  render(scene, 2);  // the first frame also uploads the pictures, which draws what is pending
  const std::vector<uint8_t> batched = pixels_;
  const unsigned batchedCalls = eng::gl::drawCallsLastFrame();
  eng::gl::DrawBatch::get().setEnabled(false);
  renderMore(1);
  eng::gl::DrawBatch::get().setEnabled(true);
  EXPECT_GT(eng::gl::drawCallsLastFrame(), 200u);
  // One call per run of one texture: a piece's fill, then its border (40 pieces, the glows).
  EXPECT_LT(batchedCalls, 100u);
  EXPECT_TRUE(batched == pixels_) << "batched and separate draws differ";
}

}  // namespace
