#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Texture2D.h"
#include "level/ZVSprite.h"
#include "tests/support/RenderFixture.h"

using eng::RefPtr;
using eng::Texture2D;
using pf::test::Rgb;

namespace {

// 64 × 64, quadrants as seen: red | green over blue | white; premultiplied, opaque.
RefPtr<Texture2D> quadrants() {
  std::vector<uint8_t> px(64 * 64 * 4);
  for (int row = 0; row < 64; ++row) {
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &px[(row * 64 + x) * 4];
      const bool right = x >= 32, bottom = row >= 32;
      const Rgb c =
          !bottom ? (right ? Rgb{0, 255, 0} : Rgb{255, 0, 0}) : (right ? Rgb{255, 255, 255} : Rgb{0, 0, 255});
      p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.b),
      p[3] = 255;
    }
  }
  RefPtr<Texture2D> t(new Texture2D());
  t->release();
  t->initWithRgba(64, 64, std::move(px), true);
  return t;
}

// Outline vertex in picture pixels (y up) with its texture coordinate, as clip outlines give it.
VertexRecord corner(float x, float y) {
  return VertexRecord{x, y, 255, 255, 255, 255, x / 64, 1 - y / 64};
}

class ZVSpriteRender : public pf::test::RenderTest {
 protected:
  // The picture at (320, 480), twice its size: it covers x 256..384, y 416..544.
  ZVSprite* place(eng::Scene* scene, bool withMesh) {
    auto* sprite = new ZVSprite();
    sprite->initWithTexture(texture, eng::Rect(0, 0, 64, 64));
    if (withMesh) {
      // The left half of the picture only.
      sprite->initializeVertices({corner(0, 0), corner(32, 0), corner(32, 64), corner(0, 64)});
      sprite->initializeIndices({0, 1, 2, 0, 2, 3});
    }
    sprite->setPosition(320, 480);
    sprite->setScale(2);
    scene->addChild(sprite);
    sprite->release();
    return sprite;
  }
  static eng::Scene* onBlack() {
    eng::Scene* s = eng::Scene::create();
    s->addChild(eng::LayerColor::create({0, 0, 0, 255}));
    return s;
  }

  RefPtr<Texture2D> texture = quadrants();
};

const Rgb kBlack{0, 0, 0};

TEST_F(ZVSpriteRender, DrawsOnlyTheMeshWithThePictureUpright) {
  eng::Scene* scene = onBlack();
  place(scene, true);
  render(scene);
  EXPECT_RGB_NEAR(at(288, 520), (Rgb{255, 0, 0}), 8);  // top-left quarter
  EXPECT_RGB_NEAR(at(288, 440), (Rgb{0, 0, 255}), 8);  // bottom-left quarter
  EXPECT_RGB_NEAR(at(352, 520), kBlack, 8);            // right half: outside the mesh
  EXPECT_RGB_NEAR(at(352, 440), kBlack, 8);
  EXPECT_RGB_NEAR(at(250, 480), kBlack, 8);
}

TEST_F(ZVSpriteRender, SpriteWithoutMeshDrawsNothingOfItsOwn) {
  eng::Scene* scene = onBlack();
  place(scene, false);
  render(scene);
  EXPECT_EQ(count(240, 400, 400, 560, [](const Rgb& c) { return c.r + c.g + c.b > 24; }), 0);
}

TEST_F(ZVSpriteRender, FadedOutSpriteDisappears) {
  eng::Scene* scene = onBlack();
  ZVSprite* sprite = place(scene, true);
  sprite->setOpacity(0);
  render(scene);
  EXPECT_EQ(count(240, 400, 400, 560, [](const Rgb& c) { return c.r + c.g + c.b > 24; }), 0);
  sprite->setOpacity(128);
  renderMore(1);
  const Rgb half = at(288, 520);
  EXPECT_NEAR(half.r, 128, 10);
  EXPECT_LE(half.g + half.b, 16);
}

TEST_F(ZVSpriteRender, EditingFrameShowsHandlesAndTurnCircle) {
  eng::Scene* scene = onBlack();
  ZVSprite* sprite = place(scene, false);
  sprite->SetShowRect(true);
  sprite->SetTransformMode(1);  // mode 2: the turn circle and its knob
  render(scene);
  auto isBlue = [](const Rgb& c) { return c.b > 200 && c.r < 60 && c.g < 60; };
  auto isGreen = [](const Rgb& c) { return c.g > 200 && c.r < 60 && c.b < 60; };
  auto isWhite = [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  // Anchor circle: radius 10 points in node space, 20 on screen around (320, 480).
  EXPECT_GT(count(296, 456, 344, 504, isBlue), 20);
  // Turn circle: radius 20 points, 40 on screen.
  EXPECT_GT(count(276, 436, 364, 524, isGreen), 40);
  // The handle frame along the picture's left edge (x 256) and nothing inside the frame
  // away from the circles.
  EXPECT_GT(count(254, 420, 259, 540, isWhite), 60);
  EXPECT_EQ(count(262, 420, 272, 540, isWhite), 0);

  sprite->SetShowRect(false);
  renderMore(1);
  EXPECT_EQ(count(240, 400, 400, 560, [](const Rgb& c) { return c.r + c.g + c.b > 24; }), 0);
}

}  // namespace
