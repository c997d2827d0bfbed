/*
 * Renders small scenes off generated data and checks them by pixel colour, draw call count and
 * node position. Each test first writes what it needs into a data root (pictures drawn with cairo
 * or filled flat, mesh files, baked font folders, asset text), then loads it back through the
 * framework classes by relative path, so writing must come before loading. The scene is then
 * rendered for a number of frames before pixels are read. Cairo pictures have y running down from
 * the top, while scene positions have y running up from the bottom.
 */
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/GLState.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "framework/ZVFont.h"
#include "framework/ZVHSprite.h"
#include "framework/ZVLabelFont.h"
#include "framework/zvhAction.h"
#include "framework/zvhAnim.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhResourceManager.h"
#include "tests/framework/ZvhTestData.h"
#include "tests/support/RenderFixture.h"
#include "tools/zvhc/FontBaker.h"
#include "tools/zvhc/MeshFromImage.h"

using pf::test::Rgb;

namespace {

// From fonts-liberation, as the packaged data uses it (a file, so that no font lookup is needed).
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";

// The asset is written and loaded under this group, and the sample's clip pictures and meshes are
// written below a folder of the same name, so all of them have to change together.
constexpr const char* kGroup = "Menu_HD";

// Draws a picture with cairo into the data root.
template <class Paint>
void Picture(const pf::test::zvh::DataRoot& data, const std::string& relative, int w, int h, Paint paint) {
  // Cairo creates no missing folders when it writes a PNG, so the parent path is made first. The
  // surface has to outlive the write and is released last.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  paint(cr);
  cairo_destroy(cr);
  std::filesystem::create_directories(std::filesystem::path(data.path(relative)).parent_path());
  cairo_surface_write_to_png(surface, data.path(relative).c_str());
  cairo_surface_destroy(surface);
}

// Draws the four corner arcs clockwise from the top right; cairo joins the end of one arc to the
// start of the next with a straight line, which gives the sides. The new sub-path keeps a current
// point left by earlier drawing from being joined to the first arc.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Ten points 36 degrees apart, starting straight up, take the outer and inner radius in turn,
// which makes five tips. For the star drawn below (centre 64,68, radii 60 and 26) the first tip is
// at (64, 8) and the first notch near (79, 47).
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double r = i % 2 == 0 ? outer : inner;
    if (i == 0) {
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    } else {
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
  }
  cairo_close_path(cr);
}

class FrameworkRender : public pf::test::RenderTest {
 protected:
  // GoogleTest builds a new fixture object for each test, so files written by one test go through
  // a different DataRoot object than those of another.
  pf::test::zvh::DataRoot data_;
};

TEST_F(FrameworkRender, MeshSpriteDrawsOnlyItsMeshInOneCall) {
  // The colour is read as red, green, blue, alpha: this value is opaque red, as the pixel check
  // below expects.
  data_.Png("G/Clips/ClipFolder1/Clip1.png", 64, 64, 0xff0000ff);
  pf::formats::MeshFile mesh;
  pf::formats::MeshBlock triangle;
  triangle.width = triangle.height = 64;
  triangle.vertices = {{0, 0}, {64, 0}, {0, 64}};  // the lower-left half
  triangle.indices = {0, 1, 2};
  mesh.blocks.push_back(triangle);
  pf::formats::WriteMeshFile(data_.path("G/Clips/ClipFolder1/ZVClip1"), mesh);

  eng::Scene* scene = eng::Scene::create();
  scene->addChild(eng::LayerColor::create({0, 0, 0, 255}));
  ZVHSprite* sprite = ZVHSprite::create();
  ASSERT_TRUE(sprite->initWithFile("G/Clips/ClipFolder1/Clip1.png", "G/Clips/ClipFolder1/ZVClip1"));
  sprite->setPosition(320, 480);
  sprite->setScale(2);  // covers 256..384 x 416..544
  scene->addChild(sprite);
  // Shares the texture but is given no mesh, so it must add neither pixels nor a draw call to the
  // count below.
  ZVHSprite* empty = ZVHSprite::createWithTexture(sprite->getTexture());
  empty->setPosition(100, 100);
  scene->addChild(empty);
  render(scene, 2);
  // Undoing the scale of 2 and the corner at (256, 416), this pixel is mesh point (7, 7), inside
  // the triangle because 7 + 7 is below 64. The next one is (57, 57), well outside it.
  EXPECT_RGB_NEAR(at(270, 430), (Rgb{255, 0, 0}), 8);
  EXPECT_RGB_NEAR(at(370, 530), (Rgb{0, 0, 0}), 8);  // the upper-right half is not in the mesh
  EXPECT_RGB_NEAR(at(100, 100), (Rgb{0, 0, 0}), 8) << "an empty mesh draws nothing";
  EXPECT_EQ(eng::gl::drawCallsLastFrame(), 2u) << "the colour layer and the one mesh";
}

TEST_F(FrameworkRender, LabelDrawsAllItsCharactersInOneCall) {
  pf::zvhtools::FontBakeOptions options;
  options.fontFile = kBoldFont;
  options.characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  options.size = 40;
  // Plain white fill lets the pixel count below look for bright letters with one threshold on all
  // three channels.
  options.fillTop = options.fillBottom = 0xFFFFFFFF;
  pf::zvhtools::BakedFont baked;
  std::string error;
  ASSERT_TRUE(pf::zvhtools::BakeFont(options, baked, error)) << error;
  ASSERT_TRUE(pf::zvhtools::WriteFontFolder(data_.path("Fonts/Font_Test"), baked, error)) << error;
  std::unique_ptr<ZVFont> font = ZVFont::create("Fonts/Font_Test");
  eng::Scene* scene = eng::Scene::create();
  ZVLabelFont* label =
      ZVLabelFont::create(font.get(), "HELLO WORLD\nTHIS IS ONE BATCH", 600.f, ZVLabelFont::kAlignCenter);
  label->setPosition(320, 480);
  scene->addChild(label);
  render(scene, 2);
  // This scene has no colour layer, so the single call is the label itself, both of its lines
  // included.
  EXPECT_EQ(eng::gl::drawCallsLastFrame(), 1u);
  const int lit = count(0, 380, 640, 580, [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; });
  EXPECT_GT(lit, 2000) << "the letters are drawn";
  font.reset();
}

// The sample screen: a backdrop and a panel (mesh sprites), a title in the bitmap font, wrapped
// and centred on the panel, and three stars flying in, caught mid-way.
TEST_F(FrameworkRender, SampleAssetMidAnimation) {
  Picture(data_, "Menu_HD/Clips/ClipFolder1/Clip1.png", 640, 960, [](cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 960);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.16, 0.55, 0.85);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.05, 0.20, 0.45);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // The context holds its own reference to the source pattern, so the local one can be dropped
    // as soon as painting is done.
    cairo_pattern_destroy(sky);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
    // Nine faint rays share an apex 200 pixels above the picture. Their feet are 80 wide and 180
    // apart, from -400 to 1120, so the outer ones run off both sides.
    for (int i = 0; i < 9; ++i) {
      cairo_move_to(cr, 320, -200);
      cairo_line_to(cr, -400 + i * 180, 960);
      cairo_line_to(cr, -320 + i * 180, 960);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
  });
  Picture(data_, "Menu_HD/Clips/ClipFolder1/Clip2.png", 520, 360, [](cairo_t* cr) {
    // The shadow goes down first, 4 right of and 8 below the wooden panel that then covers most of
    // it. Its far corner is at (510, 350), which still fits the 520 x 360 picture.
    RoundedRect(cr, 10, 14, 500, 336, 36);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    RoundedRect(cr, 6, 6, 500, 336, 36);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 6, 0, 342);
    cairo_pattern_add_color_stop_rgb(wood, 0, 0.72, 0.44, 0.22);
    cairo_pattern_add_color_stop_rgb(wood, 1, 0.50, 0.28, 0.12);
    cairo_set_source(cr, wood);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);
    RoundedRect(cr, 24, 24, 464, 300, 24);
    cairo_pattern_t* cream = cairo_pattern_create_linear(0, 24, 0, 324);
    cairo_pattern_add_color_stop_rgb(cream, 0, 1.0, 0.97, 0.86);
    cairo_pattern_add_color_stop_rgb(cream, 1, 0.98, 0.88, 0.68);
    cairo_set_source(cr, cream);
    cairo_fill(cr);
    cairo_pattern_destroy(cream);
  });
  Picture(data_, "Menu_HD/Clips/ClipFolder1/Clip3.png", 128, 128, [](cairo_t* cr) {
    StarPath(cr, 64, 68, 60, 26);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 6);
    cairo_set_source_rgb(cr, 0.55, 0.30, 0.02);
    // Keeps the path for the fill that follows. The fill covers the inner half of the 6 pixel
    // stroke, so 3 pixels of outline stay visible.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, 8, 0, 128);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.93, 0.35);
    cairo_pattern_add_color_stop_rgb(gold, 1, 1.0, 0.62, 0.05);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
  });
  std::string error;
  // Backdrop and panel get a mesh as large as their picture. The star's mesh is instead derived
  // from its PNG further down, so that picture must already be written by then.
  for (int clip = 1; clip <= 2; ++clip) {
    pf::formats::MeshFile mesh;
    const int w = clip == 1 ? 640 : 520, h = clip == 1 ? 960 : 360;
    mesh.blocks.push_back(pf::formats::RectangleMesh(static_cast<int16_t>(w), static_cast<int16_t>(h)));
    pf::formats::WriteMeshFile(data_.path("Menu_HD/Clips/ClipFolder1/ZVClip" + std::to_string(clip)), mesh);
  }
  pf::formats::MeshFile starMesh;
  starMesh.blocks.emplace_back();
  ASSERT_TRUE(pf::zvhtools::MeshFromPng(data_.path("Menu_HD/Clips/ClipFolder1/Clip3.png"), 0, 64, true,
                                        starMesh.blocks[0], error))
      << error;
  pf::formats::WriteMeshFile(data_.path("Menu_HD/Clips/ClipFolder1/ZVClip3"), starMesh);

  // In the frame the panel is listed before the backdrop and ends up in front of it, since
  // z-orders descend. The empty keys only delay the second and third star, and the closing keys
  // shrink to match: 18 + 60, 8 + 18 + 52 and 16 + 18 + 44 all make 78 ticks, or 2.6 s at 30 fps.
  data_.Asset(kGroup, "/Sprites/Sample/Sample/ZVSample", R"(
frame size=640,960 pos=320,480 {
  image folder=1 clip=2 pos=320,470
  image folder=1 clip=1 pos=320,480
}
anim end=last fps=30 {
  track {
    tween ticks=18 pos=320,60 scale=0.3,0.3 rot=-160 {
      image folder=1 clip=3
    }
    key ticks=60 pos=200,690 scale=0.8,0.8 rot=-12 {
      image folder=1 clip=3
    }
  }
  track {
    key ticks=8
    tween ticks=18 pos=320,60 scale=0.3,0.3 rot=-160 {
      image folder=1 clip=3
    }
    key ticks=52 pos=320,720 scale=1.1,1.1 {
      image folder=1 clip=3
    }
  }
  track {
    key ticks=16
    tween ticks=18 pos=320,60 scale=0.3,0.3 rot=-160 {
      image folder=1 clip=3
    }
    key ticks=44 pos=440,690 scale=0.8,0.8 rot=12 {
      image folder=1 clip=3
    }
  }
}
)");
  std::unique_ptr<zvhAsset> asset =
      zvhResourceManager::getInstance()->LoadZVHAsset(kGroup, "/Sprites/Sample/Sample/ZVSample");
  ASSERT_NE(asset, nullptr);

  pf::zvhtools::FontBakeOptions options;
  options.fontFile = kBoldFont;
  options.characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!.,";
  options.size = 42;
  options.fillTop = 0xFFF27AFF;
  options.fillBottom = 0xFFA81FFF;
  options.outline = 0x5A2A00FF;
  options.outlineWidth = 3;
  options.shadow = 0x00000066;
  options.shadowOffset = 3;
  pf::zvhtools::BakedFont baked;
  ASSERT_TRUE(pf::zvhtools::BakeFont(options, baked, error)) << error;
  ASSERT_TRUE(pf::zvhtools::WriteFontFolder(data_.path("Fonts/Font_PopUp"), baked, error)) << error;
  std::unique_ptr<ZVFont> font = ZVFont::create("Fonts/Font_PopUp");

  // Frame nodes carry the asset's descending z-orders (500, 499, ...), so the screen keeps them on
  // a layer of their own below the title and the animation.
  eng::Scene* scene = eng::Scene::create();
  eng::Node* back = eng::Node::create();
  scene->addChild(back, 0);
  back->addChild(asset->getZVHFrame(0)->getNode());
  eng::Node* layer = eng::Node::create();
  scene->addChild(layer, 1);
  // The wrap width of 420 leaves the text some margin inside the panel's cream area, which is 464
  // wide.
  ZVLabelFont* title =
      ZVLabelFont::create(font.get(), "Level Mastered! You cleared the board with cuts to spare", 420.f,
                          ZVLabelFont::kAlignCenter);
  title->setPosition(320, 470);
  layer->addChild(title);
  // One frame is rendered before the animation starts, so the 45 frames after it are the
  // animation's whole running time: 22.5 ticks, past the first star's landing at 18 but short of
  // the second's at 26.
  render(scene, 1);
  asset->getZVHAnim(0)->runAnim(layer, false);
  renderMore(45);  // 0.75 s: the first star has landed, the second and third are in flight
  // Saved ahead of the checks, so the picture is there to look at even when one of them fails.
  savePng(std::string(PF_SAMPLE_SCREENSHOT));

  // The text passed in has no line breaks, so those found here come from wrapping; two of them
  // mean at least three lines.
  EXPECT_GE(std::count(title->getCharacters().begin(), title->getCharacters().end(), '\n'), 2);
  // Gold letters on the cream panel.
  const int gold =
      count(130, 380, 510, 560, [](const Rgb& c) { return c.r > 220 && c.g > 130 && c.g < 220 && c.b < 90; });
  // Only the lower part of the gradient counts, because its top colour has green 242 and blue 122,
  // both over the limits. The cream panel cannot count: its blue stays above 170.
  EXPECT_GT(gold, 1500);
  // The first star has landed at (200, 690); the third, a third of the way, is near (280, 290).
  const Rgb landed = at(200, 690);
  // This point lies above the panel, whose top edge is at 650. The blue backdrop has far too
  // little red to pass, so the star itself must be there.
  EXPECT_GT(landed.r, 200) << landed;
  EXPECT_LT(landed.b, 120) << landed;
  zvhAnim* anim = asset->getZVHAnim(0);
  // Index 2 is the third track, and index 1 its tween, since index 0 is the empty key that delays
  // it.
  const eng::Node* third = anim->getAction(2)->getAFrame(1)->getNode();
  ASSERT_EQ(third->getParent(), anim->getRunningNode());
  // The third track starts at tick 16 (0.533 s) and moves 120 points from x = 320 in 0.6 s:
  // at 0.75 s it is 0.217 s (36 %) along, at x = 363.3.
  EXPECT_NEAR(third->getPositionX(), 363.3f, 2.f);
  // Left to themselves the locals would be destroyed in reverse order, font first; these calls
  // release the asset before the font.
  asset.reset();
  font.reset();
}

}  // namespace
