#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "level/ZVSprite.h"
#include "tests/support/LogCapture.h"

namespace {

using pf::formats::ClipOutlineSource;

// A 100 × 60 element sprite with a four-vertex mesh, placed at (200, 300) without parent:
// its node space starts at world (150, 270).
class ZVSpriteTest : public LevelDataTest {
 protected:
  void SetUp() override {
    LevelDataTest::SetUp();
    writePicture(1, 0, 100, 60);
    writeOutline(1, 0, {100, 60, {{0, 0}, {100, 0}, {100, 60}, {0, 60}}, {0, 1, 2, 0, 2, 3}});
    sprite = ZVSprite::create(pf::formats::ClipPicturePath(levels(), 1, 0),
                              pf::formats::ClipOutlinePath(levels(), 1, 0));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(eng::Vec2(200, 300));
  }

  // A touch at a node-space point of the sprite.
  const eng::Touch* at(float x, float y) {
    touch.setTouchInfo(0, {}, sprite->convertToWorldSpace(eng::Vec2(x, y)), true);
    return &touch;
  }

  ZVSprite* sprite = nullptr;
  eng::Touch touch;
};

TEST_F(ZVSpriteTest, SetsUpAsAnOrdinarySpriteWithTheMesh) {
  EXPECT_EQ(sprite->getContentSize(), eng::Size(100, 60));
  EXPECT_EQ(sprite->getTextureRect(), eng::Rect(0, 0, 100, 60));
  EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
  EXPECT_EQ(sprite->getBlendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
  EXPECT_EQ(sprite->getHandleRect(), eng::Rect(0, 0, 100, 60));
  EXPECT_EQ(sprite->getBoundsRect(), eng::Rect(0, 0, 1, 1));
  EXPECT_EQ(sprite->GetTransformMode(), 1);
  EXPECT_EQ(sprite->getLastScaleMode(), -1);
  EXPECT_FALSE(sprite->IsShowRect());
  EXPECT_EQ(sprite->getMeshVertices(), sprite->getTemporaryVertices());
  EXPECT_EQ(sprite->getIndices(), (std::vector<uint8_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(ZVSpriteTest, MissingPictureChangesNothing) {
  pf::test::LogCapture log;
  ZVSprite* empty = new ZVSprite();
  EXPECT_FALSE(empty->initWithFile(pf::formats::ClipPicturePath(levels(), 4, 4),
                                   pf::formats::ClipOutlinePath(levels(), 1, 0)));
  EXPECT_EQ(empty->getTexture(), nullptr);
  EXPECT_TRUE(empty->getTemporaryVertices().empty());
  EXPECT_TRUE(empty->getMeshVertices().empty());
  empty->release();
  EXPECT_EQ(ZVSprite::create(pf::formats::ClipPicturePath(levels(), 4, 4),
                             pf::formats::ClipOutlinePath(levels(), 1, 0)),
            nullptr);
  // One line for each attempt, naming the picture.
  ASSERT_EQ(log.errors().size(), 2u);
  for (const std::string& line : log.errors()) {
    EXPECT_NE(line.find("ClipFolder4/Clip4.png cannot be loaded"), std::string::npos) << line;
  }
}

TEST_F(ZVSpriteTest, MeshFollowsColourAndOpacityLikeTheQuad) {
  sprite->setColor(eng::Color3B{200, 100, 50});
  for (const auto& v : sprite->getMeshVertices()) {
    EXPECT_EQ(v.r, 200);
    EXPECT_EQ(v.g, 100);
    EXPECT_EQ(v.b, 50);
    EXPECT_EQ(v.a, 255);
  }
  // Premultiplied picture: fading scales the colour with the opacity, as the quad does.
  sprite->setOpacity(51);
  const eng::Color4B quad = sprite->getQuad().bl.colors;
  EXPECT_EQ(quad.a, 51);
  for (const auto& v : sprite->getMeshVertices()) {
    EXPECT_EQ(v.r, quad.r);
    EXPECT_EQ(v.g, quad.g);
    EXPECT_EQ(v.b, quad.b);
    EXPECT_EQ(v.a, 51);
  }
  EXPECT_EQ(quad.r, 40);
  // The outline kept for physics is left as read.
  EXPECT_EQ(sprite->getTemporaryVertices()[0].r, 255);
}

TEST_F(ZVSpriteTest, TransformModeTakesOnlyZeroToThree) {
  const int steps[][2] = {{0, 1}, {3, 4}, {5, 4}, {1, 2}, {-1, 2}, {2, 3}, {4, 3}};
  for (const auto& s : steps) {
    sprite->SetTransformMode(s[0]);
    EXPECT_EQ(sprite->GetTransformMode(), s[1]) << "after SetTransformMode(" << s[0] << ")";
  }
}

TEST_F(ZVSpriteTest, PointTestsDependOnTheMode) {
  struct Case {
    int mode;  // as given to SetTransformMode
    float x, y;
    bool frame, bounds, anchor;
  };
  // The anchor is at (50, 30) in node space; the bounds rectangle is (0, 0, 1, 1).
  const Case cases[] = {
      {0, 99, 59, true, false, false},      {0, 100, 60, true, false, false},
      {0, 101, 30, false, false, false},    {0, 0.5f, 0.5f, true, true, false},
      {0, 55, 35, true, false, true},       {1, 50, 50, false, false, false},
      {1, 50, 49.9f, true, false, false},   {1, 64, 44, true, false, false},
      {1, 0.5f, 0.5f, false, false, false}, {1, 52, 31, true, false, true},
      {2, 50, 30, false, false, true},      {3, 55, 35, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " at " << c.x << ", " << c.y);
    sprite->SetTransformMode(c.mode);
    EXPECT_EQ(sprite->ContaintsPoint(at(c.x, c.y)), c.frame);
    EXPECT_EQ(sprite->ParentContaintsPoint(at(c.x, c.y)), c.bounds);
    EXPECT_EQ(sprite->ContaintsPointInAnchor(at(c.x, c.y)), c.anchor);
    EXPECT_EQ(sprite->ParentContaintsPointInAnchor(at(c.x, c.y)), c.anchor);
  }
  EXPECT_FALSE(sprite->ContaintsPoint(nullptr));
}

TEST_F(ZVSpriteTest, ScaleHandlesAreTestedInOrder) {
  struct Case {
    float x, y;
    int expected;
  };
  // Frame (0, 0) – (100, 60); handles 5 points deep. A border shared by two handles goes
  // to the one tested first: the top-left corner before the top edge, but the top edge
  // before the top-right corner.
  const Case cases[] = {
      {1, 59, 0},   {5, 55, 0},  {5.5f, 57, 1}, {50, 60, 1},  {95, 57, 1}, {96, 55, 2},
      {99, 58, 2},  {97, 30, 3}, {100, 5, 3},   {100, 4, 4},  {95, 0, 4},  {50, 2, 5},
      {5, 5, 5},    {4, 4, 6},   {0, 0, 6},     {0, 5, 6},    {2, 30, 7},  {0, 5.5f, 7},
      {50, 30, -1}, {6, 6, -1},  {101, 30, -1}, {-1, 59, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sprite->GetScaleMode(at(c.x, c.y)), c.expected) << "at " << c.x << ", " << c.y;
    EXPECT_EQ(sprite->getLastScaleMode(), c.expected);
  }
}

TEST_F(ZVSpriteTest, BoundBoxUnitesTheTaggedChildren) {
  sprite->ComputeBoundBox();  // no children
  EXPECT_EQ(sprite->getBoundsRect(), eng::Rect(0, 0, 1, 1));
  EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));

  auto child = [](float x, float y, float w, float h) {
    eng::Node* n = eng::Node::create();
    n->setContentSize(eng::Size(w, h));
    n->setPosition(eng::Vec2(x, y));
    return n;
  };
  sprite->addChild(child(10.7f, -20.2f, 30, 10), 0, 0);  // box (10.7, -20.2) – (40.7, -10.2)
  sprite->addChild(child(-5, 4, 20.9f, 40), 0, 1);       // box (-5, 4) – (15.9, 44)
  sprite->addChild(child(500, 500, 10, 10), 0, 7);       // tag outside 0 .. count-1
  sprite->ComputeBoundBox();
  // Each bound truncated: x -5 .. 40, y -20 .. 44.
  EXPECT_EQ(sprite->getBoundsRect(), eng::Rect(-5, -20, 45, 64));
  // The anchor point (50, 30) in points, expressed in the bounds.
  EXPECT_FLOAT_EQ(sprite->getAnchorPoint().x, 55.0f / 45.0f);
  EXPECT_FLOAT_EQ(sprite->getAnchorPoint().y, 50.0f / 64.0f);
}

TEST_F(ZVSpriteTest, BoundBoxOfFlatChildrenKeepsTheAnchor) {
  eng::Node* flat = eng::Node::create();
  flat->setPosition(eng::Vec2(3, 3));  // no content size
  sprite->addChild(flat, 0, 0);
  sprite->ComputeBoundBox();
  EXPECT_EQ(sprite->getBoundsRect(), eng::Rect(3, 3, 0, 0));
  EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
}

TEST_F(ZVSpriteTest, TransformedMeshFollowsTheNode) {
  sprite->setRotation(90);  // clockwise
  sprite->setScaleX(2);
  sprite->ApplyZVTransforms();
  const auto moved = sprite->GetZVTransforms();
  ASSERT_EQ(moved.size(), 4u);
  const auto& mesh = sprite->getMeshVertices();
  const eng::AffineTransform t = sprite->nodeToParentTransform();
  for (size_t i = 0; i < moved.size(); ++i) {
    const eng::Vec2 expected = t.apply(eng::Vec2(mesh[i].x, mesh[i].y));
    EXPECT_NEAR(moved[i].x, expected.x, 1e-3f);
    EXPECT_NEAR(moved[i].y, expected.y, 1e-3f);
    EXPECT_EQ(moved[i].u, mesh[i].u);
    EXPECT_EQ(moved[i].a, mesh[i].a);
  }
  // The centre of the node lands on its position; the corner (100, 0) turned clockwise by
  // 90° and stretched: 2 × 50 to the right of the centre becomes 100 points below it.
  EXPECT_NEAR(moved[1].x, 200 - 30, 1e-3f);
  EXPECT_NEAR(moved[1].y, 300 - 100, 1e-3f);
  sprite->setPosition(eng::Vec2(0, 0));
  EXPECT_NEAR(sprite->GetZVTransforms()[1].x, 170, 1e-3f);  // a snapshot until applied again
}

}  // namespace
