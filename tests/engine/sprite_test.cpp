/*
 * Checks the vertex data that sprites and batches build and the sizes that labels report, without
 * comparing any drawn pixels. Textures are filled in memory, so the quads do not depend on picture
 * files. A sprite's quad can be read back straight after a property changes, while a batch
 * collects its children's quads when told to update. The label checks that need real glyphs run
 * only if the default font file is found.
 */
#include <vector>

#include "EngineFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "tests/support/ReleaseChecks.h"

namespace {

using namespace eng;

RefPtr<Texture2D> makeTexture(int w, int h, bool premultiplied = true) {
  auto* t = new Texture2D;
  t->initWithRgba(w, h, std::vector<uint8_t>(static_cast<std::size_t>(w * h * 4), 255), premultiplied);
  // The RefPtr takes its own reference before the one from new is given up; in the other order the
  // texture would be destroyed first.
  RefPtr<Texture2D> p(t);
  t->release();
  return p;
}

using SpriteTest = EngineTest;

TEST_F(SpriteTest, QuadCoversTheTextureRectangle) {
  RefPtr<Texture2D> tex = makeTexture(64, 32);
  Sprite* s = Sprite::createWithTexture(tex.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getContentSize(), Size(64, 32));
  EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
  // The blend function and the opacity flag below both follow from the texture's premultiplied
  // setting.
  EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
  EXPECT_TRUE(s->isOpacityModifyRGB());
  const V2F_C4B_T2F_Quad& q = s->getQuad();
  EXPECT_EQ(q.tr.vertices, Vec2(64, 32));
  EXPECT_EQ(q.bl.texCoords, (Tex2F{0, 1}));  // v = 0 is the picture's top row
  EXPECT_EQ(q.tr.texCoords, (Tex2F{1, 0}));

  s->setTextureRect({16, 8, 32, 16});
  EXPECT_EQ(s->getContentSize(), Size(32, 16));
  EXPECT_EQ(s->getQuad().tr.vertices, Vec2(32, 16));
  // The rectangle spans x 16 to 48 of 64 and y 8 to 24 of 32, so u and v both run from 0.25 to
  // 0.75. The bottom corners take the larger v because rows count downwards.
  EXPECT_EQ(s->getQuad().bl.texCoords, (Tex2F{0.25f, 0.75f}));
  EXPECT_EQ(s->getQuad().tr.texCoords, (Tex2F{0.75f, 0.25f}));

  // Flipping exchanges the u values of the left and right corners and leaves v alone.
  s->setFlipX(true);
  EXPECT_EQ(s->getQuad().bl.texCoords, (Tex2F{0.75f, 0.75f}));
  EXPECT_EQ(s->getQuad().br.texCoords, (Tex2F{0.25f, 0.75f}));
}

TEST_F(SpriteTest, ColourAndOpacityGoIntoTheVertices) {
  RefPtr<Texture2D> tex = makeTexture(4, 4);
  Sprite* s = Sprite::createWithTexture(tex.get());
  s->setColor({200, 100, 50});
  // 200 * 128 / 255 is 100.4, stored as 100; in the same way 100 becomes 50 and 50 becomes 25.
  s->setOpacity(128);
  // Premultiplied: colour scaled by opacity.
  EXPECT_EQ(s->getQuad().tl.colors, (Color4B{100, 50, 25, 128}));
  // Changing the flag must rebuild the vertex colours at once, with the opacity left in alpha
  // alone.
  s->setOpacityModifyRGB(false);
  EXPECT_EQ(s->getQuad().tl.colors, (Color4B{200, 100, 50, 128}));

  RefPtr<Texture2D> straight = makeTexture(4, 4, false);
  Sprite* plain = Sprite::createWithTexture(straight.get());
  EXPECT_EQ(plain->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  EXPECT_FALSE(plain->isOpacityModifyRGB());
}

TEST_F(SpriteTest, MissingPictureGivesNull) {
  captureErrors();
  EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
  EXPECT_FALSE(lines().empty());
}

TEST_F(SpriteTest, BatchGathersVisibleSpritesInDrawingOrder) {
  RefPtr<Texture2D> tex = makeTexture(32, 32);
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(tex.get(), 2);
  for (int i = 0; i < 5; ++i) {  // grows past its capacity
    Sprite* s = Sprite::createWithTexture(tex.get(), {0, 0, 10, 10});
    s->setPosition(static_cast<float>(20 * i), 0);
    batch->addChild(s, i, i);
    EXPECT_EQ(s->getBatchNode(), batch);
  }
  // Reordering after the sprites were added: number 4 now sorts before the others, so its centre,
  // 4 * 20 = 80, leads the list below.
  batch->getChildByTag(4)->setZOrder(-1);
  batch->getChildByTag(2)->setVisible(false);
  batch->setPosition(1000, 1000);  // the batch's own transform is not in the quads
  batch->updateQuads();
  const auto& quads = batch->getQuads();
  ASSERT_EQ(quads.size(), 4u);
  std::vector<float> centres;
  // The midpoint of two opposite corners is the sprite's position, since its anchor is at its
  // centre. Sprite 2 is hidden and its 40 is missing.
  for (const auto& q : quads) centres.push_back((q.bl.vertices.x + q.tr.vertices.x) / 2.f);
  EXPECT_EQ(centres, (std::vector<float>{80, 0, 20, 60}));
  // Sprite 0 stands at (0, 0) and is 10 points wide and high, so its corner is 5 points out on
  // both axes.
  EXPECT_EQ(quads[1].bl.vertices, Vec2(-5, -5));

  captureErrors();
  {
    pf::test::ReleaseChecks release;
    batch->addChild(Node::create());
  }
  // The refused node is not counted, but the hidden sprite still is.
  EXPECT_EQ(batch->getChildrenCount(), 5u);
  EXPECT_EQ(errors().size(), 2u);  // the refusal and its assert

  Sprite* leaving = static_cast<Sprite*>(batch->getChildByTag(0));
  // The batch gives up its reference on removal; this one keeps the sprite alive so that its batch
  // pointer can be read afterwards.
  leaving->retain();
  batch->removeChild(leaving, true);
  EXPECT_EQ(leaving->getBatchNode(), nullptr);
  leaving->release();
}

using LabelTest = EngineTest;

TEST_F(LabelTest, SizeFollowsTheTextOrTheRequestedBox) {
  LabelTTF* shortLabel = LabelTTF::create("Hi", "Arial", 30);
  LabelTTF* longLabel = LabelTTF::create("Hello there", "Arial", 30);
  ASSERT_NE(shortLabel, nullptr);
  ASSERT_NE(longLabel, nullptr);
  FileUtils* files = FileUtils::getInstance();
  // The test has to pass with or without the font file, so the glyph checks depend on this.
  bool fontPackaged = files->isFileExist(files->fullPathForFilename(TextRasterizer::kDefaultFontFile));
  EXPECT_EQ(shortLabel->hasRenderedText(), fontPackaged);
  if (fontPackaged) {
    EXPECT_GT(shortLabel->getContentSize().width, 0.f);
    EXPECT_GT(longLabel->getContentSize().width, shortLabel->getContentSize().width);
    // Both texts are a single line in the same font and size, and the height must not vary with
    // the letters used.
    EXPECT_EQ(longLabel->getContentSize().height, shortLabel->getContentSize().height);
    Size before = longLabel->getContentSize();
    longLabel->setFontSize(60);
    EXPECT_GT(longLabel->getContentSize().height, before.height);
  }

  // A requested box fixes the content size whatever the text measures, so this holds without the
  // font as well.
  LabelTTF* boxed = LabelTTF::create("Coins: 300", "Arial", 24, {200, 40}, TextAlignment::Left);
  EXPECT_EQ(boxed->getContentSize(), Size(200, 40));
  EXPECT_EQ(boxed->getString(), "Coins: 300");

  LabelTTF* empty = LabelTTF::create("", "Arial", 24);
  EXPECT_EQ(empty->getContentSize(), Size(0, 0));
  EXPECT_FALSE(empty->hasRenderedText());
  // Only the string is checked after this, as the new size would depend on the font being there.
  empty->setString("now");
  EXPECT_EQ(empty->getString(), "now");
}

}  // namespace
