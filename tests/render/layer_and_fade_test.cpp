/*
 * Draws flat colour layers and a fade between scenes, then reads pixels back and compares them
 * with colours worked out by hand. The tests build a scene, show it through the render fixture,
 * advance it frame by frame and sample it in design points. Draw call counts are checked too, so a
 * layer that costs a call without showing is noticed. The last test changes the size of the
 * fixture's window and has to put it back afterwards.
 */
#include <SDL.h>

#include "tests/support/RenderFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Transition.h"

using eng::Color3B;
using eng::Color4B;
using eng::Director;
using eng::LayerColor;
using eng::Scene;
using pf::test::Rgb;

namespace {

class LayerAndFade : public pf::test::RenderTest {
 protected:
  static Scene* solid(const Color4B& c) {
    Scene* s = Scene::create();
    s->addChild(LayerColor::create(c));
    return s;
  }
};

TEST_F(LayerAndFade, ColourLayerBlendsOverWhatIsBelow) {
  Scene* scene = solid({255, 255, 255, 255});
  LayerColor* panel = LayerColor::create({82, 0, 125, 220}, 300, 200);
  panel->setPosition(100, 300);
  scene->addChild(panel);
  render(scene);
  // Straight alpha: c * a + white * (1 - a), a = 220 / 255.
  const float a = 220.f / 255.f;
  // Adding 0.5 before the cast rounds instead of truncating. With a = 0.863 the result is (106,
  // 35, 143).
  Rgb expected{static_cast<int>(82 * a + 255 * (1 - a) + 0.5f), static_cast<int>(255 * (1 - a) + 0.5f),
               static_cast<int>(125 * a + 255 * (1 - a) + 0.5f)};
  EXPECT_RGB_NEAR(at(250, 400), expected, 2);
  // The panel spans 100 to 400 by 300 to 500. These samples sit half a point to either side of its
  // edges, so a shift of one pixel would show.
  EXPECT_RGB_NEAR(at(100.5f, 300.5f), expected, 2);
  EXPECT_RGB_NEAR(at(399.5f, 499.5f), expected, 2);
  EXPECT_RGB_NEAR(at(99.5f, 400), (Rgb{255, 255, 255}), 0);
  EXPECT_RGB_NEAR(at(400.5f, 400), (Rgb{255, 255, 255}), 0);
  EXPECT_RGB_NEAR(at(250, 500.5f), (Rgb{255, 255, 255}), 0);
  EXPECT_EQ(count(0, 0, 640, 960, [&](const Rgb& c) { return near(c, expected, 2); }), 300 * 200);
  EXPECT_EQ(eng::gl::drawCallsLastFrame(), 2u);

  // A transparent layer costs no draw call; colour and size changes show on the next frame.
  panel->setOpacity(0);
  renderMore(1);
  EXPECT_EQ(eng::gl::drawCallsLastFrame(), 1u);
  panel->setOpacity(255);
  panel->setColor({0, 200, 0});
  // The panel now ends at x = 150, between the two samples below.
  panel->changeWidth(50);
  renderMore(1);
  EXPECT_RGB_NEAR(at(120, 400), (Rgb{0, 200, 0}), 0);
  EXPECT_RGB_NEAR(at(160, 400), (Rgb{255, 255, 255}), 0);
}

TEST_F(LayerAndFade, FadeTransitionCoversHalfWayAndShowsTheNewSceneAfter) {
  render(solid({200, 40, 40, 255}));
  EXPECT_RGB_NEAR(at(320, 480), (Rgb{200, 40, 40}), 0);
  auto* fade = eng::TransitionFade::create(1.0f, solid({40, 40, 200, 255}));
  // The director lets go of the transition once the new scene takes over, but the loop still asks
  // it whether it has finished. The matching release is at the end.
  fade->retain();
  Director::getInstance()->replaceScene(fade);

  // The checks at these moments run only if a frame lands close enough; the flags keep the test
  // from passing without them.
  bool sawQuarter = false, sawHalf = false, sawThreeQuarters = false;
  for (int frame = 0; frame < 80; ++frame) {
    renderMore(1);
    if (fade->isFinished()) break;
    float t = fade->getElapsed();
    int cover = fade->getCoverOpacity();
    // What the frame shows: the scene of this half under the cover of the fade colour.
    Rgb scene = t * 2.f < 1.f ? Rgb{200, 40, 40} : Rgb{40, 40, 200};
    // The cover is black, so it only dims the scene. Half way through the first half cover is
    // about 128, keep 0.498, and (200, 40, 40) shows as (100, 20, 20).
    float keep = 1.f - cover / 255.f;
    Rgb expected{static_cast<int>(scene.r * keep + 0.5f), static_cast<int>(scene.g * keep + 0.5f),
                 static_cast<int>(scene.b * keep + 0.5f)};
    SCOPED_TRACE("elapsed " + std::to_string(t));
    EXPECT_RGB_NEAR(at(320, 480), expected, 3);
    EXPECT_RGB_NEAR(at(5, 955), expected, 3);
    if (std::abs(t - 0.25f) < 0.01f) {
      sawQuarter = true;
      EXPECT_NEAR(cover, 128, 3);
      EXPECT_RGB_NEAR(at(320, 480), (Rgb{100, 20, 20}), 4);
    }
    if (std::abs(t - 0.5f) < 0.01f) {
      sawHalf = true;
      EXPECT_RGB_NEAR(at(320, 480), (Rgb{0, 0, 0}), 4);
    }
    if (std::abs(t - 0.75f) < 0.01f) {
      sawThreeQuarters = true;
      EXPECT_RGB_NEAR(at(320, 480), (Rgb{20, 20, 100}), 4);
    }
  }
  EXPECT_TRUE(sawQuarter && sawHalf && sawThreeQuarters);
  renderMore(2);
  EXPECT_RGB_NEAR(at(320, 480), (Rgb{40, 40, 200}), 0);
  fade->release();
}

TEST_F(LayerAndFade, NoBorderCropsAndNeverStretches) {
  // A square window is wider than 3:4: the whole design area at the window's height, centred,
  // with side fills.
  SDL_SetWindowSize(s_host->getWindow(), 720, 720);
  SDL_Event e;
  // The new size reaches the director through window events, so they are handed to the host before
  // anything is drawn.
  SDL_PumpEvents();
  while (SDL_PollEvent(&e)) s_host->handleEvent(e);
  ASSERT_EQ(Director::getInstance()->getFrameSize(), eng::Size(720, 720));
  Scene* scene = solid({0, 0, 0, 255});
  LayerColor* square = LayerColor::create({255, 255, 255, 255}, 100, 100);
  square->setPosition(270, 430);  // centred in the design area
  scene->addChild(square);
  eng::Director::getInstance()->runWithScene(scene);
  s_host->drawFrame(true, true);
  std::vector<uint8_t> px = eng::gl::readPixels(0, 0, 720, 720);
  ASSERT_EQ(px.size(), 720u * 720u * 4u);
  // Scale = 720 / 960 = 0.75; the square is 75 px each way, centred.
  int minX = 720, maxX = -1, minY = 720, maxY = -1;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 720; ++x)
      if (px[(static_cast<size_t>(y) * 720 + x) * 4] > 128) {
        // The limits start inverted, so the first lit pixel sets all four. With nothing lit the
        // width would come out as -720 and fail the check.
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  EXPECT_NEAR(maxX - minX + 1, 75.0, 1.5);
  EXPECT_NEAR(maxY - minY + 1, 75.0, 1.5);
  // Pixels are numbered 0 to 719, so the middle is 359.5.
  EXPECT_NEAR((minX + maxX) / 2.0, 359.5, 1.0);
  EXPECT_NEAR((minY + maxY) / 2.0, 359.5, 1.0);
  SDL_SetWindowSize(s_host->getWindow(), kWidth, kHeight);
  SDL_PumpEvents();
  while (SDL_PollEvent(&e)) s_host->handleEvent(e);
}

}  // namespace
