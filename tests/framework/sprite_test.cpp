// The mesh sprite: reading its clip, colour into the mesh, bound box and the editor's tests.
#include <gtest/gtest.h>

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "framework/ZVHSprite.h"
#include "framework/ZVHSpriteReader.h"
#include "tests/framework/ZvhTestData.h"

namespace {

// Each test starts with two clips in group G: clip 1 is 100 x 50 and red with smoothing on, clip 2
// is 20 x 20 with it off. Clip() builds a sprite from the picture and mesh paths that belong to
// one clip number.
class MeshSprite : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.Clip("G", 1, 1, 100, 50, 0xff0000ff, true);
    data_.Clip("G", 1, 2, 20, 20, 0x00ff00ff, false);
  }
  ZVHSprite* Clip(int clip) {
    ZVHSprite* sprite = ZVHSprite::create();
    const pf::formats::ClipRef ref{1, static_cast<int16_t>(clip)};
    sprite->initWithFile(pf::formats::ClipImagePath("G", ref), pf::formats::ClipMeshPath("G", ref));
    return sprite;
  }
  pf::test::zvh::DataRoot data_;
};

TEST_F(MeshSprite, ReadsItsClipAndSampling) {
  ZVHSprite* smooth = Clip(1);
  ASSERT_NE(smooth->getTexture(), nullptr);
  EXPECT_EQ(smooth->getContentSize(), eng::Size(100, 50));
  EXPECT_EQ(smooth->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
  EXPECT_EQ(smooth->getBlendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
  EXPECT_TRUE(smooth->isOpacityModifyRGB());
  ASSERT_EQ(smooth->getMeshVertices().size(), 4u);
  // Two triangles that share the diagonal from vertex 0 to vertex 2 make up the rectangle.
  EXPECT_EQ(smooth->getMeshIndices(), (std::vector<uint8_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_FLOAT_EQ(smooth->getMeshVertices()[2].u, 1.f);
  EXPECT_FLOAT_EQ(smooth->getMeshVertices()[2].v, 0.f);
  EXPECT_TRUE(smooth->getTexture()->isAntiAlias());
  // Clip 2 was written with false as its last argument, and that flag reaches the texture through
  // the mesh file.
  EXPECT_FALSE(Clip(2)->getTexture()->isAntiAlias());

  // A missing mesh: the picture without a mesh (nothing drawn), sharp sampling.
  data_.Png("G/Clips/ClipFolder3/Clip1.png", 8, 8, 0xffffffff);
  ZVHSprite* noMesh = ZVHSprite::create();
  EXPECT_TRUE(noMesh->initWithFile("G/Clips/ClipFolder3/Clip1.png", "G/Clips/ClipFolder3/ZVClip1"));
  EXPECT_TRUE(noMesh->getMeshVertices().empty());
  EXPECT_FALSE(noMesh->getTexture()->isAntiAlias());
  // A missing picture fails.
  EXPECT_FALSE(ZVHSprite::create()->initWithFile("G/none.png", "G/Clips/ClipFolder1/ZVClip1"));
  // A reader with nothing to read is null, not an empty reader.
  EXPECT_EQ(ZVHSpriteReader::create("G/nothing"), nullptr);
  // Plain-sprite factories leave the mesh empty.
  EXPECT_TRUE(ZVHSprite::createWithTexture(smooth->getTexture())->getMeshVertices().empty());
}

TEST_F(MeshSprite, ColourAndOpacityGoIntoTheMesh) {
  ZVHSprite* sprite = Clip(1);
  // With premultiplied alpha each channel is scaled by opacity / 255: red 255 gives 128, green 128
  // * 128 / 255 = 64.25 gives 64, and alpha itself stays 128.
  sprite->setColor({255, 128, 0});
  sprite->setOpacity(128);
  for (const VertexRecord& v : sprite->getMeshVertices()) {
    EXPECT_EQ(v.r, 128);
    EXPECT_EQ(v.g, 64);
    EXPECT_EQ(v.b, 0);
    EXPECT_EQ(v.a, 128);
  }
  // Switching the flag off must rewrite the vertices at once: red goes back to the full 255
  // without another setColor.
  sprite->setOpacityModifyRGB(false);
  EXPECT_EQ(sprite->getMeshVertices()[0].r, 255);
  sprite->SetVerticesPosition(1, 5, -5);
  // The result is (50, 25), half the 100 x 50 size, plus the given (5, -5).
  EXPECT_EQ(sprite->getMeshVertices()[1].x, 55.f);
  EXPECT_EQ(sprite->getMeshVertices()[1].y, 20.f);
  sprite->SetVerticesPosition(9, 5, 5);  // ignored
  // The copy is taken after vertex 1 was moved, so equal vertices show that the edited mesh is
  // copied and not read again from the file.
  ZVHSprite copy(sprite);
  EXPECT_EQ(copy.getMeshVertices(), sprite->getMeshVertices());
  EXPECT_EQ(copy.getTexture(), sprite->getTexture());
  EXPECT_EQ(copy.getColor(), sprite->getColor());
  EXPECT_EQ(copy.getOpacity(), 128);
}

TEST_F(MeshSprite, BoundBoxOfChildren) {
  ZVHSprite* sprite = Clip(1);
  // Without children the box falls back to a unit square and the anchor is left alone.
  sprite->ComputeBoundBox();
  EXPECT_EQ(sprite->getBoundBox(), eng::Rect(0, 0, 1, 1));
  EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
  for (int tag = 0; tag < 2; ++tag) {
    eng::Node* child = eng::Node::create();
    child->setContentSize(eng::Size(10, 10));
    child->setAnchorPoint(eng::Vec2(0, 0));
    // With their anchors at (0, 0) the children cover x from -10.5 to -0.5 and from 30 to 40, both
    // with y from 5 to 15. The expected box is in whole points, so its left edge is -10 and its
    // width 50.
    child->setPosition(tag == 0 ? -10.5f : 30.f, 5.f);
    sprite->addChild(child, 0, tag);
  }
  sprite->ComputeBoundBox();
  EXPECT_EQ(sprite->getBoundBox(), eng::Rect(-10, 5, 50, 10));
  // The anchor (50, 25 in points) is kept where it was: 60 points right of the new box's left
  // edge in a 50-point width (1.2), 20 points above its bottom in a 10-point height (2.0).
  EXPECT_FLOAT_EQ(sprite->getAnchorPoint().x, 1.2f);
  EXPECT_FLOAT_EQ(sprite->getAnchorPoint().y, 2.0f);
}

TEST_F(MeshSprite, HandlesAndHitTests) {
  ZVHSprite* sprite = Clip(1);  // 100 x 50
  struct Case {
    eng::Vec2 point;
    int handle;
  };
  // Points are in the sprite's own space with y up. Handles run clockwise from the upper-left
  // corner (0) to the middle of the left edge (7); the centre and a point outside give -1.
  const Case cases[] = {{{50, 25}, -1}, {{1, 49}, 0}, {{50, 48}, 1}, {{99, 48}, 2}, {{98, 25}, 3},
                        {{98, 1}, 4},   {{50, 2}, 5}, {{2, 2}, 6},   {{2, 25}, 7},  {{120, 25}, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(sprite->GetScaleMode(c.point), c.handle) << c.point.x << "," << c.point.y;
    // The last result is remembered, and a miss overwrites it with -1.
    EXPECT_EQ(sprite->getHandle(), c.handle);
  }
  struct ModeCase {
    int set;
    int mode;
  };
  // The cases share one sprite and run in order: 0, 1 and 3 read back one higher, while 7 and -1
  // follow the 3 that has already set the mode to 4.
  const ModeCase modes[] = {{0, 1}, {3, 4}, {7, 4}, {-1, 4}, {1, 2}};
  for (const ModeCase& m : modes) {
    sprite->SetTransformMode(m.set);
    EXPECT_EQ(sprite->getTransformMode(), m.mode) << m.set;
  }
  // Touches in design points; the sprite sits with its lower-left corner at the origin.
  sprite->setAnchorPoint(eng::Vec2(0, 0));
  // The touch is autoreleased, so the checks below can create one inline without freeing it.
  auto touchAt = [](float x, float y) {
    auto* t = new eng::Touch();
    t->setTouchInfo(1, eng::Vec2(x, y), eng::Vec2(x, y), true);
    t->autorelease();
    return t;
  };
  sprite->SetTransformMode(0);
  EXPECT_TRUE(sprite->ContaintsPoint(touchAt(90, 40)));
  EXPECT_FALSE(sprite->ContaintsPoint(touchAt(110, 40)));
  sprite->SetTransformMode(1);
  EXPECT_TRUE(sprite->ContaintsPoint(touchAt(5, 5)));  // within 20 of the anchor (0, 0)
  // This point lies inside the 100 x 50 picture but far from the anchor, so this mode rejects it.
  EXPECT_FALSE(sprite->ContaintsPoint(touchAt(90, 40)));
  // The sprite was never added to a node, so there is no parent to contain the point.
  EXPECT_FALSE(sprite->ParentContaintsPoint(touchAt(0, 0)));
  EXPECT_TRUE(sprite->ContaintsPointInAnchor(touchAt(3, 3)));
  // The anchor test has a tighter reach: (9, 9) is about 12.7 points away, within the 20 that
  // ContaintsPoint allows in this mode, and still fails.
  EXPECT_FALSE(sprite->ContaintsPointInAnchor(touchAt(9, 9)));
  sprite->SetTransformMode(2);
  EXPECT_FALSE(sprite->ContaintsPoint(touchAt(5, 5)));
}

}  // namespace
