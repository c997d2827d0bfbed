// Where the 640 x 960 design lands in windows of every shape, and where touches go: phone and
// tablet shapes are covered and cropped, anything wider than 3:4 shows the whole design in a
// centred 2:3 viewport whose sides take no touches.
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/screens_front/FrontFixture.h"

namespace front_test {
namespace {

struct Window {
  const char* name;
  float width, height;
  bool pillarbox;
  eng::Rect viewport;  // window pixels, GL's bottom-left origin
  eng::Size visible;   // design points on screen
};

const std::vector<Window> kWindows = {
    {"landscape 1920x1080", 1920, 1080, true, {600, 0, 720, 1080}, {640, 960}},
    {"square 1000x1000", 1000, 1000, true, {166.667f, 0, 666.667f, 1000}, {640, 960}},
    {"just wider than 3:4", 760, 1000, true, {46.667f, 0, 666.667f, 1000}, {640, 960}},
    {"tablet 3:4", 768, 1024, false, {-0.0f, -64, 768, 1152}, {640, 853.333f}},
    {"design 2:3", 640, 960, false, {0, 0, 640, 960}, {640, 960}},
    {"phone 9:16", 1080, 1920, false, {-100, 0, 1280, 1920}, {540, 960}},
    {"tall phone 9:21", 900, 2100, false, {-250, 0, 1400, 2100}, {411.429f, 960}},
};

class Viewport : public FrontTest {};

TEST_F(Viewport, PicturesOfEveryWindowShape) {
  eng::Director* d = eng::Director::getInstance();
  for (const Window& w : kWindows) {
    SCOPED_TRACE(w.name);
    d->setFrameSize(w.width, w.height);
    EXPECT_EQ(d->isPillarboxed(), w.pillarbox);
    const eng::Rect vp = d->getViewportRect();
    EXPECT_NEAR(vp.origin.x, w.viewport.origin.x, 0.01f);
    EXPECT_NEAR(vp.origin.y, w.viewport.origin.y, 0.01f);
    EXPECT_NEAR(vp.size.width, w.viewport.size.width, 0.01f);
    EXPECT_NEAR(vp.size.height, w.viewport.size.height, 0.01f);
    EXPECT_NEAR(d->getVisibleSize().width, w.visible.width, 0.01f);
    EXPECT_NEAR(d->getVisibleSize().height, w.visible.height, 0.01f);
    // The design's corners and centre land where the viewport says, and come back.
    for (eng::Vec2 p : {eng::Vec2(0, 0), eng::Vec2(640, 960), eng::Vec2(320, 480)}) {
      const eng::Vec2 ui = d->convertToUI(p);
      const eng::Vec2 back = d->convertToGL(ui);
      EXPECT_NEAR(back.x, p.x, 0.01f);
      EXPECT_NEAR(back.y, p.y, 0.01f);
      EXPECT_NEAR(ui.x, vp.origin.x + p.x * vp.size.width / 640.0f, 0.01f);
    }
  }
}

// Records where the touches it gets land.
class Recorder : public eng::Layer {
 public:
  static Recorder* create() {
    auto* r = new Recorder();
    return eng::autoreleased(r, r->init());
  }
  bool onTouchBegan(eng::Touch* t) override {
    began.push_back(t->getLocation());
    return true;
  }
  void onTouchEnded(eng::Touch*) override { ++ended; }
  std::vector<eng::Vec2> began;
  int ended = 0;
};

TEST_F(Viewport, TouchesOnTheSideFillsGoNowhere) {
  struct Case {
    float width, height;
    float x, y;  // window pixels, y down
    bool lands;
    eng::Vec2 design;
  };
  const std::vector<Case> cases = {
      {1920, 1080, 960, 540, true, {320, 480}},  // the middle of a landscape window
      {1920, 1080, 610, 1070, true, {8.889f, 8.889f}},
      {1920, 1080, 300, 540, false, {}},   // left fill
      {1920, 1080, 1500, 100, false, {}},  // right fill
      {1000, 1000, 170, 500, true, {3.2f, 480}},
      {1000, 1000, 100, 500, false, {}},
      {1080, 1920, 10, 960, true, {55, 480}},  // a cropped phone: the whole window is the game
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
    eng::Director* d = eng::Director::getInstance();
    d->reset();
    d->setFrameSize(c.width, c.height);
    eng::Scene* scene = eng::Scene::create();
    Recorder* recorder = Recorder::create();
    recorder->setTouchMode(eng::TouchMode::OneByOne);
    recorder->setTouchEnabled(true);
    scene->addChild(recorder);
    d->runWithScene(scene);
    frames(1);
    d->handleTouchesBegin({{7, c.x, c.y}});
    d->handleTouchesMove({{7, c.x + 1, c.y}});
    d->handleTouchesEnd({{7, c.x, c.y}});
    frames(1);
    ASSERT_EQ(recorder->began.size(), c.lands ? 1u : 0u);
    EXPECT_EQ(recorder->ended, c.lands ? 1 : 0);
    EXPECT_EQ(d->getActiveTouchCount(), 0u);
    if (c.lands) {
      EXPECT_NEAR(recorder->began[0].x, c.design.x, 0.01f);
      EXPECT_NEAR(recorder->began[0].y, c.design.y, 0.01f);
    }
  }
}

}  // namespace
}  // namespace front_test
