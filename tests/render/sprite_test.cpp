/*
 * Draws small scenes in the test window and checks the pixels that come back. A test builds a
 * Scene, hands it to render() for the first frame, then changes nodes or the window in place and
 * calls renderMore() to draw the same scene again. Probes use scene coordinates with y growing
 * upward on a 640 x 960 area, so a texture's first row is found at the larger y. The window and
 * the data root are shared state, which is why some tests close and reopen the one and save and
 * restore the other.
 */
#include <unistd.h>

#include <filesystem>

#include "tests/support/RenderFixture.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/textures/Image.h"
#include "tests/support/Skips.h"
#include "tests/support/TempDir.h"

using eng::Color4B;
using eng::LayerColor;
using eng::RefPtr;
using eng::Scene;
using eng::Sprite;
using eng::SpriteBatchNode;
using eng::Texture2D;
using pf::test::Rgb;

namespace {

// 64 x 64, quadrants (rows top to bottom): red | green over blue | white; premultiplied.
RefPtr<Texture2D> quadrants() {
  std::vector<uint8_t> px(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Four bytes a pixel, row by row from the top: pixel (33, 40) starts at byte (40 * 64 + 33)
      // * 4 = 10372 and is right and bottom, so white.
      uint8_t* p = &px[(y * 64 + x) * 4];
      bool right = x >= 32, bottom = y >= 32;
      Rgb c =
          !bottom ? (right ? Rgb{0, 255, 0} : Rgb{255, 0, 0}) : (right ? Rgb{255, 255, 255} : Rgb{0, 0, 255});
      p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.b),
      p[3] = 255;
    }
  RefPtr<Texture2D> t(new Texture2D());
  // Drops the reference that came with new; the RefPtr holds its own, so the texture then lives
  // exactly as long as its users.
  t->release();
  // With alpha 255 everywhere, straight and premultiplied values are the same, so the pixels need
  // no conversion to match the flag.
  t->initWithRgba(64, 64, std::move(px), true);
  return t;
}

class SpriteRender : public pf::test::RenderTest {
 protected:
  // The opaque layer costs one draw call of its own, which the draw call checks below include.
  static Scene* onBlack() {
    Scene* s = Scene::create();
    s->addChild(LayerColor::create({0, 0, 0, 255}));
    return s;
  }
};

TEST_F(SpriteRender, RotatedScaledTexturedSprite) {
  RefPtr<Texture2D> tex = quadrants();
  Scene* scene = onBlack();
  Sprite* s = Sprite::createWithTexture(tex);
  s->setPosition(320, 480);
  s->setRotation(90);  // clockwise
  // 64 texels at scale 2 cover 128 units: the edges lie 64 from the centre, an offset of 32 is the
  // middle of a quadrant, and 66 is just outside.
  s->setScale(2);
  scene->addChild(s);
  render(scene);
  // Turned a quarter clockwise: top-left red goes top-right, top-right green goes bottom-right,
  // bottom-right white goes bottom-left, bottom-left blue goes top-left.
  EXPECT_RGB_NEAR(at(320 + 32, 480 + 32), (Rgb{255, 0, 0}), 2);
  EXPECT_RGB_NEAR(at(320 + 32, 480 - 32), (Rgb{0, 255, 0}), 2);
  EXPECT_RGB_NEAR(at(320 - 32, 480 - 32), (Rgb{255, 255, 255}), 2);
  EXPECT_RGB_NEAR(at(320 - 32, 480 + 32), (Rgb{0, 0, 255}), 2);
  // 128 x 128 on screen, nothing outside.
  EXPECT_RGB_NEAR(at(320 + 66, 480), (Rgb{0, 0, 0}), 0);
  EXPECT_RGB_NEAR(at(320, 480 - 66), (Rgb{0, 0, 0}), 0);
  // Each quadrant colour sums to at least 255, so all four pass the threshold. The allowance of
  // 600 is about one pixel along the 512 pixel outline.
  int lit = count(200, 360, 440, 600, [](const Rgb& c) { return c.r + c.g + c.b > 100; });
  EXPECT_NEAR(lit, 128 * 128, 600);
  EXPECT_EQ(eng::gl::drawCallsLastFrame(), 2u);

  // 45 degrees: the corner points straight up.
  s->setRotation(45);
  s->setScale(1);
  renderMore(1);
  // Half the diagonal is 32 * 1.414 = 45.3, so 43 is just inside the tip and 47 just beyond it.
  // The tip is narrow, hence the wide tolerance.
  EXPECT_RGB_NEAR(at(320, 480 + 43), (Rgb{255, 0, 0}), 40);
  EXPECT_RGB_NEAR(at(320, 480 + 47), (Rgb{0, 0, 0}), 0);
}

TEST_F(SpriteRender, ColourOpacityAndPremultipliedBlending) {
  RefPtr<Texture2D> tex = quadrants();
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create({0, 0, 255, 255}));
  Sprite* s = Sprite::createWithTexture(tex);
  s->setPosition(320, 480);
  s->setColor({255, 128, 0});
  s->setOpacity(128);
  scene->addChild(s);
  render(scene);
  // Bottom-right white texel tinted (255, 128, 0) at opacity 128 over blue with (ONE, 1 - SRC_ALPHA).
  const float a = 128 / 255.f;
  // a is about 0.502, which gives (128, 64, 127): the tint scaled by the opacity, plus the blue
  // that shows through. White was chosen because it leaves the tint unchanged.
  Rgb want{static_cast<int>(255 * a + 0.5f), static_cast<int>(128 * a + 0.5f),
           static_cast<int>(255 * (1 - a) + 0.5f)};
  EXPECT_RGB_NEAR(at(320 + 16, 480 - 16), want, 3);
}

TEST_F(SpriteRender, SharpAndSmoothSampling) {
  // 2 x 1: black | white, scaled 100 times.
  RefPtr<Texture2D> tex(new Texture2D());
  tex->release();
  tex->initWithRgba(2, 1, {0, 0, 0, 255, 255, 255, 255, 255}, true);
  Scene* scene = onBlack();
  Sprite* s = Sprite::createWithTexture(tex);
  s->setPosition(320, 480);
  s->setScale(100);
  scene->addChild(s);
  tex->setAliasTexParameters();
  render(scene);
  EXPECT_RGB_NEAR(at(320 - 20, 480), (Rgb{0, 0, 0}), 1);
  EXPECT_RGB_NEAR(at(320 + 20, 480), (Rgb{255, 255, 255}), 1);
  // The same texture has already been drawn, so the new sampling mode must take effect without
  // building the texture again.
  tex->setAntiAliasTexParameters();
  renderMore(1);
  // The texel centres lie at 320 - 50 and 320 + 50. The left probe is 0.3 of the way between them,
  // about 77, and the right one 0.7, about 179.
  Rgb left = at(320 - 20, 480), right = at(320 + 20, 480);
  EXPECT_GT(left.r, 40);  // blended towards the white texel
  EXPECT_LT(right.r, 215);
  EXPECT_NEAR(at(320, 480).r, 128, 8);
}

TEST_F(SpriteRender, PngFromTheCacheUploadsAndDraws) {
  pf::test::TempDir folder("pf-render");
  const std::string dir = folder.path().string();
  // Straight alpha, top row first: red, half-transparent green, blue, fully transparent white.
  // Loading must premultiply: otherwise the additive source factor would show full green and white
  // over the black.
  std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 0};
  ASSERT_TRUE(eng::Image::savePng(dir + "/pic.png", 2, 2, px.data()));
  std::string oldRoot = eng::FileUtils::getInstance()->getDataRoot();
  eng::FileUtils::getInstance()->setDataRoot(dir);
  Scene* scene = onBlack();
  Sprite* s = Sprite::create("pic.png");
  ASSERT_NE(s, nullptr);
  s->getTexture()->setAliasTexParameters();
  s->setPosition(320, 480);
  // Each texel becomes 50 x 50, so offsets of 25 hit the texel centres.
  s->setScale(50);
  scene->addChild(s);
  render(scene);
  EXPECT_NE(s->getTexture()->getName(), 0u);
  EXPECT_RGB_NEAR(at(320 - 25, 480 + 25), (Rgb{255, 0, 0}), 1);
  EXPECT_RGB_NEAR(at(320 + 25, 480 + 25), (Rgb{0, 128, 0}), 2);  // half-transparent green over black
  EXPECT_RGB_NEAR(at(320 - 25, 480 - 25), (Rgb{0, 0, 255}), 1);
  EXPECT_RGB_NEAR(at(320 + 25, 480 - 25), (Rgb{0, 0, 0}), 1);  // transparent
  eng::FileUtils::getInstance()->setDataRoot(oldRoot);
}

TEST_F(SpriteRender, EverythingDrawsAgainAfterTheGlContextIsRecreated) {
  // A file texture (whose pixels are dropped after upload) and a label, through a new context.
  pf::test::TempDir folder("pf-reload");
  const std::string dir = folder.path().string();
  std::vector<uint8_t> px(8 * 8 * 4);
  for (size_t i = 0; i < px.size(); i += 4) px[i] = 200, px[i + 1] = 100, px[i + 2] = 50, px[i + 3] = 255;
  ASSERT_TRUE(eng::Image::savePng(dir + "/tile.png", 8, 8, px.data()));
  std::string oldRoot = eng::FileUtils::getInstance()->getDataRoot();
  eng::FileUtils::getInstance()->setDataRoot(dir);

  Scene* scene = onBlack();
  Sprite* s = Sprite::create("tile.png");
  ASSERT_NE(s, nullptr);
  s->setPosition(320, 480);
  s->setScale(10);
  scene->addChild(s);
  std::vector<uint8_t> before = render(scene);
  EXPECT_RGB_NEAR(at(320, 480), (Rgb{200, 100, 50}), 1);
  // With the pixels gone from memory, the next context has to get them from the file again. The
  // data root must therefore keep naming this folder until the second frame is drawn.
  EXPECT_TRUE(s->getTexture()->getPixels().empty());  // uploaded; memory given back

  s_host->closeWindow();
  EXPECT_FALSE(eng::gl::hasContext());
  ASSERT_TRUE(s_host->openWindow("render test, again"));
  // The running scene is kept, so the very same sprite and texture objects are drawn in the new
  // context.
  std::vector<uint8_t> after = renderMore(1);
  EXPECT_EQ(after, before);
  eng::FileUtils::getInstance()->setDataRoot(oldRoot);
}

TEST_F(SpriteRender, TexturesOutsideTheCacheSurviveANewContext) {
  // A label and a texture made from pixels belong to no cache; they must notice the new context.
  Scene* scene = onBlack();
  auto* label = eng::LabelTTF::create("Plankfall 123", "Arial", 48);
  ASSERT_NE(label, nullptr);
  label->setPosition(320, 700);
  scene->addChild(label);
  RefPtr<Texture2D> own = quadrants();
  Sprite* s = Sprite::createWithTexture(own);
  s->setPosition(320, 300);
  scene->addChild(s);
  std::vector<uint8_t> before = render(scene);
  EXPECT_RGB_NEAR(at(320 - 16, 300 + 16), (Rgb{255, 0, 0}), 2);
  s_host->closeWindow();
  ASSERT_TRUE(s_host->openWindow("render test, again"));
  EXPECT_EQ(renderMore(1), before);

  // Textures of an earlier context that die now must not delete the texture that took over
  // their GL name in this one (the two above were the only uploads of the second context).
  RefPtr<Sprite> keepSprite(s);
  // keepSprite and the extra retain on the label keep both alive but out of the scene. They are
  // not drawn in the third context and still hold their names from the second.
  s->removeFromParent();
  label->retain();
  label->removeFromParent();
  s_host->closeWindow();
  ASSERT_TRUE(s_host->openWindow("render test, third"));
  RefPtr<Texture2D> fresh = quadrants();
  Sprite* t = Sprite::createWithTexture(fresh);
  t->setPosition(320, 480);
  scene->addChild(t);
  renderMore(1);
  EXPECT_RGB_NEAR(at(320 - 16, 480 + 16), (Rgb{255, 0, 0}), 2);
  // The old textures must die only after the fresh one has been drawn, or there would be no name
  // to clash with. The sprite goes before own, so the last reference to its texture ends here.
  label->release();
  keepSprite = nullptr;
  own = nullptr;
  renderMore(1);
  EXPECT_RGB_NEAR(at(320 - 16, 480 + 16), (Rgb{255, 0, 0}), 2);
  EXPECT_RGB_NEAR(at(320 + 16, 480 - 16), (Rgb{255, 255, 255}), 2);
}

TEST_F(SpriteRender, BatchIsOneDrawCallAndLooksLikeSeparateSprites) {
  RefPtr<Texture2D> tex = quadrants();
  // Fills six columns and ten rows. For i = 20: column 2, row 3, so (260, 330), turned 340
  // degrees, scale 1, opacity 215, z order 0. The z orders differ from the order of adding, which
  // the batch has to respect too.
  auto layout = [&](eng::Node* parent) {
    for (int i = 0; i < 60; ++i) {
      Sprite* s = Sprite::createWithTexture(tex, eng::Rect(0, 0, 64, 64));
      s->setPosition(60.f + (i % 6) * 100.f, 60.f + (i / 6) * 90.f);
      s->setRotation(i * 17.f);
      s->setScale(0.5f + (i % 3) * 0.25f);
      s->setOpacity(static_cast<uint8_t>(255 - i * 2));
      parent->addChild(s, i % 4);
    }
  };
  Scene* plain = onBlack();
  layout(plain);
  std::vector<uint8_t> separate = render(plain);
  // Sixty sprites and the black layer; in the batch the sixty become one call, hence 2 below.
  EXPECT_EQ(eng::gl::drawCallsLastFrame(), 61u);

  eng::Director::getInstance()->reset();
  Scene* batched = onBlack();
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(tex, 10);
  batched->addChild(batch);
  layout(batch);
  std::vector<uint8_t> together = render(batched);
  EXPECT_EQ(eng::gl::drawCallsLastFrame(), 2u);
  ASSERT_EQ(separate.size(), together.size());
  size_t differing = 0;
  // Counts bytes, not pixels. The operands are promoted to int before the subtraction, so a
  // negative difference is handled by abs. At most one byte in 2000 may be off by more than 3.
  for (size_t i = 0; i < separate.size(); ++i) differing += std::abs(separate[i] - together[i]) > 3;
  EXPECT_LT(differing, separate.size() / 2000) << "the batch draws differently from the sprites";
  // Two empty frames would also be equal, so this makes sure that the sprites are really there.
  EXPECT_GT(count(0, 0, 640, 960, [](const Rgb& c) { return c.r + c.g + c.b > 60; }), 40000);
}

TEST_F(SpriteRender, LabelIsTintedTextInItsBox) {
  PF_REQUIRE(eng::FileUtils::getInstance()->isFileExist(eng::TextRasterizer::kDefaultFontFile),
             "no packaged fonts (is PF_DATA_DIR the built data folder?)");
  Scene* scene = onBlack();
  auto* label = eng::LabelTTF::create("Plankfall 123", "Arial", 48);
  ASSERT_NE(label, nullptr);
  label->setColor({255, 200, 0});
  label->setPosition(320, 480);
  scene->addChild(label);
  render(scene);
  eng::Size size = label->getContentSize();
  EXPECT_NEAR(size.width,
              eng::TextRasterizer::getInstance()
                  ->measure([] {
                    // Only text and size are set; the font stays at its default, so the label
                    // asked for as Arial is expected to be as wide as the default font.
                    eng::TextDefinition d;
                    d.text = "Plankfall 123";
                    d.fontSize = 48;
                    return d;
                  }())
                  .width,
              0.5);
  float x0 = 320 - size.width / 2, x1 = 320 + size.width / 2, y0 = 480 - size.height / 2,
        y1 = 480 + size.height / 2;
  auto ink = [](const Rgb& c) { return c.r > 200 && c.g > 150 && c.b < 40; };
  int inside = count(x0, y0, x1, y1, ink);
  EXPECT_GT(inside, 1500);
  EXPECT_LT(inside, static_cast<int>(size.width * size.height * 0.6f));
  EXPECT_EQ(count(0, 0, 640, 960, ink), inside);  // no ink outside the label's box
  // Every lit pixel is a shade of the label colour (premultiplied coverage keeps the hue).
  int offHue =
      count(x0, y0, x1, y1, [](const Rgb& c) { return c.r > 30 && std::abs(c.g - c.r * 200 / 255) > 12; });
  // Green must be 200/255 of red at every coverage: red 128 wants green 100, and 88 to 112 passes.
  EXPECT_EQ(offHue, 0);
  label->setString("");
  renderMore(1);
  EXPECT_EQ(count(0, 0, 640, 960, [](const Rgb& c) { return c.r + c.g + c.b > 0; }), 0);
}

}  // namespace
