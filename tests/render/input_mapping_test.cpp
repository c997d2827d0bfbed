// Window events through the desktop host into the director: pixels to design points, fingers,
// keys and lifecycle. No window is needed: the host maps events against the director's frame.

#include <cmath>
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/UserDefault.h"
#include "tests/support/TempDir.h"

using eng::DesktopHost;
using eng::Director;
using eng::Touch;
using eng::TouchList;
using eng::Vec2;

namespace {

// Stands in for the game at the far end of the dispatchers: it writes down touches in order of
// arrival and counts back presses, so a test can feed the host and then read what came out.
struct Recorder : eng::TouchDelegate, eng::KeypadDelegate {
  struct Event {
    char phase;  // b m e c
    int id;
    Vec2 at;
  };
  std::vector<Event> events;
  int backs = 0;
  void add(char phase, const TouchList& ts) {
    // The id and point are copied while the event is delivered, so a later move of the same touch
    // can't change an entry already recorded.
    for (Touch* t : ts) events.push_back({phase, t->getID(), t->getLocation()});
  }
  void onTouchesBegan(const TouchList& ts) override { add('b', ts); }
  void onTouchesMoved(const TouchList& ts) override { add('m', ts); }
  void onTouchesEnded(const TouchList& ts) override { add('e', ts); }
  void onTouchesCancelled(const TouchList& ts) override { add('c', ts); }
  void keyBackClicked() override { ++backs; }
};

// Counts how often the host reports going away and coming back, which shows a doubled or missing
// notice that a plain flag would hide.
struct App : eng::Application {
  App() : eng::Application("Input test") {}
  int background = 0, foreground = 0;
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { ++background; }
  void applicationWillEnterForeground() override { ++foreground; }
};

// SDL_Event is a union, so only the member that belongs to the type may be filled in: motion for
// moves, button for presses and releases.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.which = which;
    // Moves claim a held left button even when the test sent no press. The hovering case therefore
    // shows that the host goes by the press it saw, not by this mask.
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
  }
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse's pixels.
SDL_Event finger(Uint32 type, long long id, float nx, float ny) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = nx, e.tfinger.y = ny;
  return e;
}

SDL_Event key(SDL_Keycode k, Uint16 mod = 0, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Ties one recorder and one host to the shared director. The dispatchers get the recorder's
// address, so TearDown must unregister it before the fixture is destroyed.
class InputMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->reset();
    Director::getInstance()->getTouchDispatcher()->addStandardDelegate(&rec, 0);
    Director::getInstance()->getKeypadDispatcher()->addDelegate(&rec);
  }
  void TearDown() override {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(&rec);
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(&rec);
    Director::getInstance()->reset();
  }
  Recorder rec;
  DesktopHost host{eng::HostOptions{}};
};

// Windows up to 3:4 are covered (no border); wider ones show the design at full height, centred.
bool pillarboxed(float w, float h) {
  // Compares w / h with 3 / 4 without dividing. 1536 x 2048 gives 6144 on both sides and counts as
  // covered; 500 x 500 gives 2000 against 1500 and gets borders.
  return w * 4.f > h * 3.f;
}
float scaleOf(float w, float h) {
  // The larger ratio fills both axes and crops the other: 1080 x 1920 gives max(1.6875, 2) = 2, so
  // the 640 wide design takes 1280 pixels and loses 100 at each side.
  return pillarboxed(w, h) ? h / 960.f : std::max(w / 640.f, h / 960.f);
}

// Design point of a window pixel, worked out from the rule directly.
Vec2 expectedDesign(float w, float h, float x, float y) {
  float s = scaleOf(w, h);
  // The offsets are positive for a border and negative for a crop, so one formula serves both.
  float ox = (w - 640.f * s) / 2.f, oy = (h - 960.f * s) / 2.f;
  // Window y runs down and design y runs up, hence h - y. With 1080 x 1920, pixel (0, 0) becomes
  // ((0 + 100) / 2, 1920 / 2) = (50, 960).
  return {(x - ox) / s, (h - y - oy) / s};
}

TEST_F(InputMapping, WindowPixelsBecomeDesignPointsForEveryWindowShape) {
  struct Case {
    float w, h;
  } sizes[] = {{640, 960}, {1080, 1920}, {1536, 2048}, {720, 1280}, {1280, 720}, {320, 480}, {500, 500}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
    Director::getInstance()->setFrameSize(w, h);
    rec.events.clear();
    // Points on the game: for a wide window, inside its centred viewport.
    const float s = scaleOf(w, h);
    // Rounded up so that the first point is inside the picture. At 500 x 500 the picture runs from
    // 83.33 to 416.67: left is 84, width is 332, and the last column tested is 415.
    const int left = pillarboxed(w, h) ? static_cast<int>(std::ceil((w - 640.f * s) / 2.f)) : 0;
    const int width = pillarboxed(w, h) ? static_cast<int>(640.f * s) - 1 : static_cast<int>(w);
    const int pts[][2] = {{left, 0},
                          {static_cast<int>(w) / 2, static_cast<int>(h) / 2},
                          {left + width - 1, static_cast<int>(h) - 1},
                          {left + width / 3, 7}};
    // One press, three moves and a release at the last point make the five events checked below.
    host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, pts[0][0], pts[0][1]));
    for (int i = 1; i < 4; ++i) host.handleEvent(mouse(SDL_MOUSEMOTION, pts[i][0], pts[i][1]));
    host.handleEvent(mouse(SDL_MOUSEBUTTONUP, pts[3][0], pts[3][1]));
    ASSERT_EQ(rec.events.size(), 5u);
    const char phases[] = {'b', 'm', 'm', 'm', 'e'};
    for (size_t i = 0; i < 5; ++i) {
      // The release has no point of its own; event 4 reuses point 3.
      const int* p = pts[i < 4 ? i : 3];
      Vec2 want = expectedDesign(w, h, static_cast<float>(p[0]), static_cast<float>(p[1]));
      EXPECT_EQ(rec.events[i].phase, phases[i]);
      // The mouse has touch id 0; the finger test below expects ids from 1.
      EXPECT_EQ(rec.events[i].id, 0);
      EXPECT_NEAR(rec.events[i].at.x, want.x, 1e-3) << i;
      EXPECT_NEAR(rec.events[i].at.y, want.y, 1e-3) << i;
    }
    Vec2 origin = Director::getInstance()->getVisibleOrigin();
    eng::Size visible = Director::getInstance()->getVisibleSize();
    if (pillarboxed(w, h)) {
      // The whole design area is on screen, never stretched: its left edge is the viewport's.
      EXPECT_NEAR(visible.width, 640.f, 1e-3);
      EXPECT_NEAR(visible.height, 960.f, 1e-3);
      EXPECT_NEAR(expectedDesign(w, h, (w - 640.f * s) / 2.f, h).x, 0.f, 1e-3);
      continue;
    }
    // The window's corners are the visible area's corners.
    Vec2 bottomLeft = expectedDesign(w, h, 0, h);
    EXPECT_NEAR(bottomLeft.x, origin.x, 1e-3);
    EXPECT_NEAR(bottomLeft.y, origin.y, 1e-3);
    EXPECT_NEAR(visible.width / visible.height, w / h, 1e-4);  // cropped, never stretched
  }
}

TEST_F(InputMapping, OnlyALeftDragIsATouch) {
  host.handleEvent(mouse(SDL_MOUSEMOTION, 10, 10));  // hovering
  host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  host.handleEvent(mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT));
  // SDL also sends mouse events made up from touches, marked with this id. Taking them as well
  // would report one finger twice.
  host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // from a finger
  host.handleEvent(mouse(SDL_MOUSEBUTTONUP, 10, 10));  // never went down
  EXPECT_TRUE(rec.events.empty());
}

TEST_F(InputMapping, FingersAreSeparateTouchesWithStableIds) {
  Director::getInstance()->setFrameSize(720, 1280);
  host.handleEvent(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
  host.handleEvent(finger(SDL_FINGERDOWN, 9002, 0.75f, 0.5f));
  host.handleEvent(finger(SDL_FINGERMOTION, 9001, 0.5f, 0.25f));
  host.handleEvent(finger(SDL_FINGERUP, 9002, 0.75f, 0.5f));
  // Finger 9002 has just lifted, so its touch id 2 is free while 9001 still holds 1.
  host.handleEvent(finger(SDL_FINGERDOWN, 9003, 0.1f, 0.1f));    // reuses the freed id
  host.handleEvent(finger(SDL_FINGERMOTION, 4242, 0.1f, 0.1f));  // unknown finger
  ASSERT_EQ(rec.events.size(), 5u);
  EXPECT_EQ(rec.events[0].id, 1);
  EXPECT_EQ(rec.events[1].id, 2);
  EXPECT_EQ(rec.events[2].phase, 'm');
  EXPECT_EQ(rec.events[2].id, 1);
  EXPECT_EQ(rec.events[3].phase, 'e');
  EXPECT_EQ(rec.events[3].id, 2);
  EXPECT_EQ(rec.events[4].id, 2);
  // Fractions are scaled by the frame first: (0.5, 0.25) is pixel (360, 320), which at scale 1.333
  // is design point (320, 720).
  Vec2 want = expectedDesign(720, 1280, 0.5f * 720, 0.25f * 1280);
  EXPECT_NEAR(rec.events[2].at.x, want.x, 1e-3);
  EXPECT_NEAR(rec.events[2].at.y, want.y, 1e-3);
  // Focus loss cancels every finger still down, at its last position.
  host.handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_EQ(Director::getInstance()->getActiveTouchCount(), 0u);
  // Fingers 9001 and 9003 were still down, so two cancels follow the five earlier events.
  ASSERT_EQ(rec.events.size(), 7u);
  EXPECT_EQ(rec.events[5].phase, 'c');
  EXPECT_EQ(rec.events[6].phase, 'c');
}

TEST_F(InputMapping, BackKeys) {
  // Each of the three keys counts as one back press. The repeat, the letter and Return below must
  // add nothing, or holding Escape would go back several times.
  for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) host.handleEvent(key(k));
  host.handleEvent(key(SDLK_ESCAPE, 0, true));  // auto-repeat
  host.handleEvent(key(SDLK_a));
  host.handleEvent(key(SDLK_RETURN));
  EXPECT_EQ(rec.backs, 3);
}

// The application is away while the window is unfocused or minimised, and back only when neither
// holds. Notices go out only when that combined state changes, so the counts rise by one per trip
// however many window events it takes.
TEST_F(InputMapping, LifecycleFollowsFocusAndMinimising) {
  App app;
  DesktopHost h(eng::HostOptions{});
  h.setApplication(&app);
  h.handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(h.isInBackground());
  h.handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));     // already away: not told twice
  h.handleEvent(window(SDL_WINDOWEVENT_FOCUS_GAINED));  // still minimised
  EXPECT_TRUE(h.isInBackground());
  EXPECT_EQ(app.background, 1);
  EXPECT_EQ(app.foreground, 0);
  h.handleEvent(window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(h.isInBackground());
  h.handleEvent(window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_EQ(app.foreground, 1);
  // Minimising without a focus event is enough by itself to go to the background.
  h.handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));
  h.handleEvent(window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_EQ(app.background, 2);
  EXPECT_EQ(app.foreground, 2);
  // The application is detached first, so the quit request below is recorded by the host alone.
  h.setApplication(nullptr);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  h.handleEvent(quit);
  EXPECT_TRUE(h.isQuitRequested());
}

TEST(HostOptions, ParsesTheFlags) {
  const char* argv[] = {"plankfall",  "--data",       "d",        "--save-dir", "s",  "--mute", "--verbose",
                        "--headless", "--screenshot", "shot.png", "--frames",   "30", "--size", "360x640"};
  // The count passed to the parser must match argv: 14 entries, the program name included.
  eng::HostOptions o;
  std::string error;
  ASSERT_TRUE(eng::parseHostOptions(14, argv, o, error)) << error;
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.saveDir, "s");
  EXPECT_TRUE(o.mute && o.verbose && o.headless);
  EXPECT_EQ(o.screenshotPath, "shot.png");
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.width, 360);
  EXPECT_EQ(o.height, 640);

  // Covers a flag without its value, a frame count that is zero or no number, a size without a
  // second side or with a zero one, an unknown flag, and empty folder names. Each must fail with a
  // message.
  const std::vector<std::vector<const char*>> bad = {
      {"plankfall", "--data"},         {"plankfall", "--frames", "0"}, {"plankfall", "--frames", "x"},
      {"plankfall", "--size", "640"},  {"plankfall", "--size", "0x5"}, {"plankfall", "--fly"},
      {"plankfall", "--save-dir", ""}, {"plankfall", "--data", ""}};  // an empty save folder meant the
                                                                      // player's own
  for (const auto& args : bad) {
    eng::HostOptions b;
    std::string e;
    EXPECT_FALSE(eng::parseHostOptions(static_cast<int>(args.size()), args.data(), b, e)) << args.back();
    EXPECT_FALSE(e.empty());
  }
  eng::HostOptions shot;
  const char* one[] = {"plankfall", "--screenshot", "a.png"};
  ASSERT_TRUE(eng::parseHostOptions(3, one, shot, error));
  // A screenshot without --frames sets the count to 1, while the explicit 30 above is kept.
  EXPECT_EQ(shot.frames, 1);
}

TEST(HostWindow, PortraitFitsTheDisplay) {
  // The results fit 90% of the display with the height capped at 960. 1024 x 768 allows 691.2
  // high, so 460.8 wide, both cut to whole pixels; 600 x 1000 is limited by width, 540, which
  // gives 810 high.
  struct Case {
    int dw, dh, w, h;
  } cases[] = {{1920, 1080, 640, 960}, {1024, 768, 460, 691}, {2560, 1600, 640, 960}, {600, 1000, 540, 810}};
  for (auto c : cases) {
    int w = 0, h = 0;
    DesktopHost::fitPortraitWindow(c.dw, c.dh, w, h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_LE(w, c.dw);
    EXPECT_LE(h, c.dh);
    EXPECT_NEAR(static_cast<float>(w) / h, 2.f / 3.f, 0.01f) << c.dw << "x" << c.dh;
    EXPECT_LE(h, 960);
  }
}

// A kept window place against the displays of the next run.
TEST(HostWindow, KeptPlaceFitsTheDisplays) {
  using Place = DesktopHost::WindowPlace;
  const std::vector<DesktopHost::Area> one = {{0, 0, 1920, 1040}};
  // The second display starts where the first ends and reaches 200 above it, so a negative y can
  // still be on screen.
  const std::vector<DesktopHost::Area> two = {{0, 0, 1920, 1040}, {1920, -200, 1280, 1024}};
  struct Case {
    const char* what;
    const std::vector<DesktopHost::Area>* displays;
    Place in;
    Place out;
    // The expected return value: false when the place had to be centred, true when it was kept,
    // even if its size was changed.
    bool onScreen;
  } cases[] = {
      {"on screen stays", &one, {100, 50, 600, 900}, {100, 50, 600, 900}, true},
      {"partly off, title bar grabbable, stays", &one, {1800, 1000, 600, 900}, {1800, 1000, 600, 900}, true},
      {"title bar above the screen: centred", &one, {100, -300, 600, 900}, {660, 70, 600, 900}, false},
      {"right of every screen: centred", &one, {4000, 100, 600, 900}, {660, 70, 600, 900}, false},
      {"on the second display stays", &two, {2100, -150, 600, 900}, {2100, -150, 600, 900}, true},
      {"second display unplugged: centred on the first",
       &one,
       {2100, -150, 600, 900},
       {660, 70, 600, 900},
       false},
      {"larger than its display shrinks", &one, {0, 0, 2500, 1500}, {0, 0, 1920, 1040}, true},
      {"too small grows to the minimum", &one, {10, 10, 20, 20}, {10, 10, 160, 240}, true},
  };
  for (const Case& c : cases) {
    // fitWindowPlace changes its argument, so it works on a copy. Centring 600 x 900 on 1920 x
    // 1040 gives ((1920 - 600) / 2, (1040 - 900) / 2) = (660, 70).
    Place p = c.in;
    EXPECT_EQ(DesktopHost::fitWindowPlace(p, *c.displays), c.onScreen) << c.what;
    EXPECT_EQ(p.x, c.out.x) << c.what;
    EXPECT_EQ(p.y, c.out.y) << c.what;
    EXPECT_EQ(p.width, c.out.width) << c.what;
    EXPECT_EQ(p.height, c.out.height) << c.what;
  }
}

// The place lives beside the game's keys in the settings store and leaves them alone.
TEST(HostWindow, KeptPlaceRoundTripsBesideTheGamesKeys) {
  pf::test::TempDir dir;
  eng::UserDefault::setStoreDirectory(dir.path());
  eng::UserDefault* store = eng::UserDefault::getInstance();
  DesktopHost::WindowPlace none;
  // A store without a saved place must say so, not hand back defaults as if they had been kept.
  EXPECT_FALSE(DesktopHost::loadWindowPlace(none));
  store->setIntegerForKey("TotalCoinsEarned", 1234);
  DesktopHost::WindowPlace p;
  // The negative x must survive storing: a window may stand partly left of the main display.
  p.x = -40, p.y = 25, p.width = 700, p.height = 1000, p.fullscreen = true;
  DesktopHost::storeWindowPlace(p);
  eng::UserDefault::setStoreDirectory(dir.path());  // reopen, as the next run does
  DesktopHost::WindowPlace back;
  ASSERT_TRUE(DesktopHost::loadWindowPlace(back));
  EXPECT_EQ(back.x, -40);
  EXPECT_EQ(back.y, 25);
  EXPECT_EQ(back.width, 700);
  EXPECT_EQ(back.height, 1000);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_FALSE(back.maximized);
  // Read through the pointer fetched before the reopening, so the test relies on setStoreDirectory
  // keeping the same store object.
  EXPECT_EQ(store->getIntegerForKey("TotalCoinsEarned"), 1234);
  EXPECT_EQ(store->getIntegerForKey("desktop.window.width"), 700);
  // A damaged size (hand-edited store) is no place at all.
  store->setIntegerForKey("desktop.window.height", -5);
  EXPECT_FALSE(DesktopHost::loadWindowPlace(back));
  store->close();
}

}  // namespace
