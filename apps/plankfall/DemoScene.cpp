/*
 * Builds the demo screen and runs it. At launch the application sets the design size, then asks
 * for the scene, whose layer paints its shared textures first and adds backdrop, stack, title,
 * button and trail on top of them. From then on actions and particle systems move things by
 * themselves, and the layer only reacts to input: one finger at a time steers the trail, the
 * button starts a burst and a hop, and back ends the director. The raw node pointers it keeps are
 * filled in while building and used by those handlers, so building must be complete before input
 * arrives.
 */
#include "DemoScene.h"

#include <random>

#include "DemoArt.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/Log.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace demo {

using eng::Color3B;
using eng::Color4F;
using eng::Director;
using eng::LabelTTF;
using eng::ParticleSystemQuad;
using eng::Sprite;
using eng::Vec2;

namespace {

constexpr const char* kBold = "Fonts/LiberationSans-Bold.ttf";
constexpr int kTagStack = 10;

// Takes over the one reference a DemoArt factory hands out.
eng::RefPtr<eng::Texture2D> own(eng::Texture2D* t) {
  // The smart pointer takes its own reference before the factory's is released, so the count does
  // not reach zero in between.
  eng::RefPtr<eng::Texture2D> p(t);
  t->release();
  return p;
}

Sprite* spriteOf(eng::Texture2D* t) {
  // Holds the texture while the sprite is being made; after the return only the sprite is left to
  // keep it alive.
  eng::RefPtr<eng::Texture2D> keep = own(t);
  return Sprite::createWithTexture(keep);
}

// Swings between two absolute angles, so it can start from any rotation. One full swing takes
// twice the given seconds, 3.4 s for 1.7, and it repeats until the action is stopped.
eng::ActionInterval* sway(float degrees, float seconds) {
  return eng::RepeatForever::create(
      eng::Sequence::create({eng::EaseInOut::create(eng::RotateTo::create(seconds, degrees), 2.f),
                             eng::EaseInOut::create(eng::RotateTo::create(seconds, -degrees), 2.f)}));
}

}  // namespace

eng::Scene* DemoLayer::scene() {
  eng::Scene* s = eng::Scene::create();
  DemoLayer* layer = create();
  // If the layer could not be made, the scene still comes back, just empty.
  if (s && layer) s->addChild(layer);
  return s;
}

DemoLayer* DemoLayer::create() {
  auto* l = new DemoLayer();
  if (!l->init()) {
    l->release();
    return nullptr;
  }
  // The layer is handed out without an owning reference, so the caller has to add it to a parent
  // or retain it.
  l->autorelease();
  return l;
}

bool DemoLayer::init() {
  if (!Layer::init()) return false;
  // These come before the add calls, which use them: the soft dot in the backdrop and under the
  // stack, the plank in the batch, the spark and streak in the trail.
  m_softDot = own(makeSoftDot());
  m_spark = own(makeSpark());
  m_streakTexture = own(makeStreak());
  m_plank = own(makePlank());
  addBackdrop();
  addStack();
  addTitle();
  addButton();
  addTrail();
  setTouchEnabled(true);
  setKeypadEnabled(true);
  return true;
}

void DemoLayer::addBackdrop() {
  Director* d = Director::getInstance();
  // Fixed positions are in the 640 x 960 design space. NoBorder can crop that space, so whatever
  // must hug a screen edge is placed from the visible rectangle instead.
  Vec2 origin = d->getVisibleOrigin();
  eng::Size visible = d->getVisibleSize();

  Sprite* sky = spriteOf(makeSky());
  sky->setAnchorPoint({0, 0});
  sky->setPosition(0, 0);
  // Stretches the 1 x 256 picture over the whole 640 x 960 design area.
  sky->setScale(640.f, 960.f / 256.f);
  addChild(sky, -10);

  // Stars in the upper sky, some twinkling. A fixed sequence keeps every start the same.
  std::mt19937 rng(1337);
  // Each star takes its numbers from this one sequence, so an added, removed or reordered draw
  // changes every star after it.
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  for (int i = 0; i < 34; ++i) {
    Sprite* star = Sprite::createWithTexture(m_softDot);
    float y = 560.f + unit(rng) * (origin.y + visible.height - 560.f);
    star->setPosition(origin.x + unit(rng) * visible.width, y);
    star->setScale(0.08f + unit(rng) * 0.12f);
    // Higher stars can be brighter: at y = 560 the value is 120, and at y = 960 it ranges from 120
    // to just under 255, which still fits the byte.
    auto bright = static_cast<uint8_t>(120 + unit(rng) * 135 * (y - 560.f) / 400.f);
    star->setOpacity(bright);
    star->setColor({255, 246, 230});
    star->setBlendFunc(eng::BlendFunc::ADDITIVE);
    // Every third star twinkles, 12 of the 34, fading to a quarter of its own brightness and back.
    if (i % 3 == 0) {
      float t = 0.8f + unit(rng) * 1.6f;
      star->runAction(eng::RepeatForever::create(eng::Sequence::create(
          {eng::FadeTo::create(t, static_cast<uint8_t>(bright / 4)), eng::FadeTo::create(t, bright)})));
    }
    addChild(star, -9);
  }

  // A low sun behind the hills.
  Sprite* sun = Sprite::createWithTexture(m_softDot);
  sun->setPosition(470, 330);
  sun->setScale(7.f);
  sun->setColor({255, 214, 150});
  sun->setOpacity(170);
  sun->setBlendFunc(eng::BlendFunc::ADDITIVE);
  addChild(sun, -9);

  Sprite* hills = spriteOf(makeHills());
  hills->setAnchorPoint({0.5f, 0});
  hills->setPosition(320, origin.y);
  // At least as wide as the design area plus 5 %: for 640 that is a scale of 1.3125, or 672
  // pixels.
  hills->setScale(std::max(visible.width, 640.f) / 512.f * 1.05f, 1.6f);
  addChild(hills, -8);

  // Glow drifting up, already under way when the scene opens.
  ParticleSystemQuad* glow = ParticleSystemQuad::create(36);
  glow->setTexture(m_softDot);
  glow->setBlendAdditive(true);
  glow->setPosition(320, origin.y - 40);
  glow->setPosVar({visible.width / 2 + 40, 0});
  glow->setAngle(90);
  glow->setAngleVar(25);
  glow->setSpeed(45);
  glow->setSpeedVar(20);
  glow->setLife(12);
  glow->setLifeVar(3);
  glow->setStartSize(70);
  glow->setStartSizeVar(40);
  glow->setEndSize(110);
  glow->setEndSizeVar(40);
  glow->setStartColor({1.f, 0.78f, 0.55f, 0.26f});
  glow->setStartColorVar({0.f, 0.15f, 0.25f, 0.08f});
  glow->setEndColor({1.f, 0.6f, 0.8f, 0.f});
  // 36 particles living 12 s on average need 3 new ones a second to keep the pool steadily filled.
  glow->setEmissionRate(36.f / 12.f);
  glow->setRandomSeed(2024);
  // Runs 10 s of simulation up front, enough to emit about 30 particles. It has to follow the
  // settings and the seed, since particles take their values when they are born.
  for (int i = 0; i < 600; ++i) glow->update(1.f / 60.f);
  addChild(glow, -7);
}

void DemoLayer::addStack() {
  Sprite* shadow = Sprite::createWithTexture(m_softDot);
  shadow->setPosition(320, 250);
  shadow->setScale(8.f, 1.2f);
  shadow->setColor({0, 0, 0});
  shadow->setOpacity(130);
  addChild(shadow, -1);

  Sprite* ledge = spriteOf(makePlatform());
  ledge->setPosition(320, 276);
  ledge->setScale(0.94f, 1.f);
  addChild(ledge, 0);

  // All planks share one texture: one batch, one draw call.
  eng::SpriteBatchNode* batch = eng::SpriteBatchNode::createWithTexture(m_plank, 8);
  addChild(batch, 1, kTagStack);
  struct Piece {
    float x, y, rotation, scale;
    Color3B tint;
  } pieces[] = {
      {320, 328, 0, 1.f, {255, 250, 240}},    // floor plank
      {226, 484, 90, 1.f, {236, 214, 188}},   // left post
      {414, 484, -90, 1.f, {255, 232, 205}},  // right post
      {320, 640, 0, 1.08f, {248, 226, 196}},  // lintel
  };
  // The heights fit together: the ledge ends at 276 + 24 = 300, where the floor plank starts; that
  // one ends at 328 + 28 = 356, where the upright 256-long posts start. They reach 612, just
  // behind the lintel's lower edge.
  for (const Piece& p : pieces) {
    Sprite* s = Sprite::createWithTexture(m_plank);
    s->setPosition(p.x, p.y);
    s->setRotation(p.rotation);
    s->setScale(p.scale);
    s->setColor(p.tint);
    batch->addChild(s);
  }
  // A short plank balancing on top, swaying.
  Sprite* top = Sprite::createWithTexture(m_plank);
  top->setPosition(330, 684);
  top->setScale(0.55f, 0.8f);
  top->setColor({255, 214, 170});
  // One end of the sway, so the first swing covers the full arc.
  top->setRotation(-4);
  top->runAction(sway(4.f, 1.7f));
  batch->addChild(top);
  m_top = top;
}

void DemoLayer::addTitle() {
  // An empty parent node, so that one scale action moves text and shadow together. It exists even
  // if the labels fail, and m_title is therefore set for the button handler.
  eng::Node* title = eng::Node::create();
  title->setPosition(320, 836);
  addChild(title, 5);
  m_title = title;
  LabelTTF* shadow = LabelTTF::create("Plankfall", kBold, 112);
  LabelTTF* text = LabelTTF::create("Plankfall", kBold, 112);
  if (shadow && text) {
    shadow->setColor({48, 16, 60});
    shadow->setOpacity(150);
    shadow->setPosition(3, -7);
    // Added before the text so that it is drawn underneath.
    title->addChild(shadow);
    text->setColor({255, 244, 226});
    title->addChild(text);
  }
  title->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::EaseInOut::create(eng::ScaleTo::create(1.4f, 1.035f), 2.f),
                             eng::EaseInOut::create(eng::ScaleTo::create(1.4f, 1.f), 2.f)})));

  if (LabelTTF* sub = LabelTTF::create("engine demonstration", "Arial", 30)) {
    sub->setColor({255, 212, 168});
    sub->setPosition(320, 760);
    addChild(sub, 5);
  }
  Director* d = Director::getInstance();
  if (LabelTTF* hint = LabelTTF::create("drag to draw a trail  \xC2\xB7  Esc quits", "Arial", 22)) {
    hint->setColor({255, 236, 220});
    hint->setOpacity(190);
    hint->setPosition(320, d->getVisibleOrigin().y + 38);
    addChild(hint, 5);
  }
}

void DemoLayer::addButton() {
  auto face = [&](bool pressed) {
    Sprite* s = spriteOf(makeButton(pressed));
    if (LabelTTF* label = LabelTTF::create("PLAY", kBold, 46)) {
      label->setColor({255, 255, 255});
      // The label follows the painted face. The 96-high face fills the top of the 104-high
      // picture, so its middle is 104 - 48 = 56 from the bottom, and 50 when pressed 6 lower.
      label->setPosition(160, pressed ? 50 : 56);
      LabelTTF* shade = LabelTTF::create("PLAY", kBold, 46);
      shade->setColor({20, 90, 36});
      shade->setOpacity(170);
      shade->setPosition(160, pressed ? 47 : 53);
      s->addChild(shade);
      s->addChild(label);
    }
    return s;
  };
  eng::MenuItemSprite* play =
      eng::MenuItemSprite::create(face(false), face(true), nullptr, this, &DemoLayer::playPressed);
  eng::Menu* menu = eng::Menu::create({play});
  menu->setPosition(320, Director::getInstance()->getVisibleOrigin().y + 140);
  addChild(menu, 6);
}

void DemoLayer::addTrail() {
  m_streak = eng::MotionStreak::create(0.35f, 3.f, 26.f, {255, 236, 196}, m_streakTexture);
  m_streak->setBlendFunc(eng::BlendFunc::ADDITIVE);
  addChild(m_streak, 8);

  ParticleSystemQuad* sparks = ParticleSystemQuad::create(160);
  sparks->setTexture(m_spark);
  sparks->setBlendAdditive(true);
  sparks->setAngle(90);
  // 90 plus or minus 180 covers the full circle, so sparks fly off in all directions.
  sparks->setAngleVar(180);
  sparks->setSpeed(110);
  sparks->setSpeedVar(60);
  sparks->setGravity({0, -260});
  sparks->setLife(0.55f);
  sparks->setLifeVar(0.2f);
  sparks->setStartSize(26);
  sparks->setStartSizeVar(10);
  sparks->setEndSize(4);
  sparks->setStartSpinVar(90);
  sparks->setEndSpinVar(180);
  sparks->setStartColor({1.f, 0.86f, 0.5f, 1.f});
  sparks->setEndColor({1.f, 0.38f, 0.12f, 0.f});
  // With lives of at most 0.75 s, 160 a second means about 120 alive at once, within the pool of
  // 160.
  sparks->setEmissionRate(160);
  // Nothing is emitted until a touch restarts the system in followFinger.
  sparks->stopSystem();
  addChild(sparks, 9);
  m_fingerSparks = sparks;
}

void DemoLayer::followFinger(const Vec2& at, bool start) {
  // A new touch clears the old streak, which would otherwise be joined to the new position by a
  // long line, and restarts the sparks that the last lift stopped.
  if (start) {
    m_streak->reset();
    m_fingerSparks->resetSystem();
  }
  m_streak->setPosition(at);
  m_fingerSparks->setPosition(at);
}

void DemoLayer::onTouchesBegan(const eng::TouchList& touches) {
  // A negative id means no finger is followed. While one is, further fingers are ignored until it
  // lifts.
  if (m_fingerId >= 0 || touches.empty()) return;
  m_fingerId = touches[0]->getID();
  followFinger(touches[0]->getLocation(), true);
}

void DemoLayer::onTouchesMoved(const eng::TouchList& touches) {
  for (eng::Touch* t : touches)
    if (t->getID() == m_fingerId) followFinger(t->getLocation(), false);
}

void DemoLayer::onTouchesEnded(const eng::TouchList& touches) {
  for (eng::Touch* t : touches) {
    if (t->getID() != m_fingerId) continue;
    // Frees the trail for the next touch. Only emission stops, so sparks already in the air live
    // out their time.
    m_fingerId = -1;
    m_fingerSparks->stopSystem();
  }
}

void DemoLayer::onTouchesCancelled(const eng::TouchList& touches) {
  // A cancelled touch must also clear the id, or later touches would be turned away.
  onTouchesEnded(touches);
}

void DemoLayer::keyBackClicked() {
  eng::log("demo: back key, closing");
  Director::getInstance()->end();
}

void DemoLayer::playPressed(eng::Ref*) {
  ++m_plays;
  eng::log("demo: play pressed (%d)", m_plays);
  ParticleSystemQuad* burst = ParticleSystemQuad::create(90);
  burst->setTexture(m_spark);
  burst->setBlendAdditive(true);
  burst->setDuration(0.12f);
  // 900 a second for 0.12 s asks for 108 particles, more than the 90 the pool holds. None dies
  // before 0.7 s, so the burst is capped at 90.
  burst->setEmissionRate(900);
  burst->setPosition(320, 700);
  burst->setPosVar({60, 10});
  burst->setAngle(90);
  burst->setAngleVar(70);
  burst->setSpeed(300);
  burst->setSpeedVar(90);
  burst->setGravity({0, -520});
  burst->setLife(1.0f);
  burst->setLifeVar(0.3f);
  burst->setStartSize(34);
  burst->setStartSizeVar(12);
  burst->setEndSize(6);
  burst->setStartColor({1.f, 0.9f, 0.45f, 1.f});
  burst->setStartColorVar({0.f, 0.1f, 0.2f, 0.f});
  burst->setEndColor({1.f, 0.45f, 0.2f, 0.f});
  // The burst is not kept in a member; it leaves the layer by itself once its last particle is
  // gone.
  burst->setAutoRemoveOnFinish(true);
  addChild(burst, 9);

  // The top plank hops and the stack follows a moment later.
  m_top->stopAllActions();
  // The endless sway was stopped because it would fight the spin over the rotation. The last step
  // of the hop starts it again.
  m_top->runAction(
      eng::Sequence::create({eng::EaseOut::create(eng::MoveBy::create(0.22f, {0, 56}), 2.f),
                             eng::EaseIn::create(eng::MoveBy::create(0.22f, {0, -56}), 2.f),
                             eng::CallFunc::create([top = m_top]() { top->runAction(sway(4.f, 1.7f)); })}));
  // Runs beside the hop and lasts as long, 0.22 + 0.22 = 0.44 s, so the full turn is over when the
  // sway resumes.
  m_top->runAction(eng::RotateBy::create(0.44f, 360.f));
  m_title->runAction(
      eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.12f), eng::ScaleTo::create(0.25f, 1.f)}));
}

bool DemoApplication::applicationDidFinishLaunching() {
  Director* d = Director::getInstance();
  // Must come before the scene is built, because the layer reads the visible rectangle while
  // placing its parts.
  d->setDesignResolutionSize(640, 960, eng::ResolutionPolicy::NoBorder);
  d->setAnimationInterval(1.0 / 60.0);
  eng::Scene* scene = DemoLayer::scene();
  if (!scene) return false;
  d->runWithScene(scene);
  return true;
}

void DemoApplication::applicationDidEnterBackground() {
  // Pairs with applicationWillEnterForeground, which restarts the animation and the music in the
  // same order.
  Director::getInstance()->stopAnimation();
  eng::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void DemoApplication::applicationWillEnterForeground() {
  Director::getInstance()->startAnimation();
  eng::AudioEngine::getInstance()->resumeBackgroundMusic();
}

}  // namespace demo
