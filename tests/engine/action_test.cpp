/*
 * Drives engine actions through director steps and checks what they did to their nodes, how often
 * they started and stopped, and when they left. The tests count time in frames: a plain step is
 * 1/60 s, so an action of 0.25 s needs 15 steps and is expected to have finished after the last of
 * them. Probe actions record the progress values and life-cycle calls that carriers such as
 * Sequence and Repeat hand to them, while real moves, fades and blinks are judged by the state of
 * the node. Expected values are mostly exact, because an action must end on t = 1 and not merely
 * near it.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/NodeRGBA.h"
#include "tests/support/ReleaseChecks.h"

namespace {

using namespace eng;

// An interval action that writes what happens to it into a shared log.
struct Probe : ActionInterval {
  // The log may be null when a test needs just the counters; otherwise it must outlive the probe.
  // The new object's own reference goes to autorelease, so a test that reads the probe after its
  // action has ended has to hold it in a RefPtr.
  static Probe* make(float duration, std::vector<std::string>* log, std::string name) {
    auto* p = new Probe;
    p->initWithDuration(duration);
    p->log = log;
    p->name = std::move(name);
    p->autorelease();
    return p;
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    ++starts;
    if (log) log->push_back(name + ".start");
  }
  // Each progress value goes into ts, but only t == 1 reaches the log, which keeps the expected
  // log independent of the number of frames. The comparison is exact: an action ending on 0.9999
  // would leave no line.
  void update(float t) override {
    ts.push_back(t);
    if (log && t == 1.f) log->push_back(name + ".update(1)");
  }
  // The base call comes last, so the stop is counted and logged before the base class does its own
  // part of stopping.
  void stop() override {
    ++stops;
    if (log) log->push_back(name + ".stop");
    ActionInterval::stop();
  }
  std::vector<std::string>* log = nullptr;
  std::string name;
  std::vector<float> ts;
  int starts = 0;
  int stops = 0;
};

// Gives each test a node already on a running scene, since actions on a node off the stage do not
// advance.
class ActionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = runScene();
    node = NodeRGBA::create();
    scene->addChild(node);
  }
  Scene* scene = nullptr;
  NodeRGBA* node = nullptr;
};

TEST_F(ActionTest, LastStepIsExactlyOneForEveryDurationUsed) {
  for (float d : {0.1f, 0.2f, 0.25f, 0.3f, 0.35f, 0.5f, 0.75f, 1.f, 1.5f, 2.f, 3.f}) {
    RefPtr<Probe> p(Probe::make(d, nullptr, "p"));
    node->runAction(p);
    int frames = 0;
    // The cap of 1000 frames turns an action that never ends into a failed frame count instead of
    // a hang.
    while (node->numberOfRunningActions() > 0 && frames < 1000) {
      director()->step();
      ++frames;
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number is not cut
    // down: 0.35 s must give 21 frames, not 20.
    EXPECT_EQ(frames, static_cast<int>(d * 60.f + 0.5f)) << d;
    ASSERT_FALSE(p->ts.empty());
    EXPECT_EQ(p->ts.back(), 1.f) << d;
    // Progress must never go backwards, and 1 must arrive exactly once: a second final update
    // would repeat the end effect of an action.
    EXPECT_TRUE(std::is_sorted(p->ts.begin(), p->ts.end())) << d;
    EXPECT_EQ(std::count(p->ts.begin(), p->ts.end(), 1.f), 1) << d;
    EXPECT_EQ(p->stops, 1) << d;
  }
}

// With no duration to divide by, progress goes straight to 1 in a single update, and the action is
// gone after that same step.
TEST_F(ActionTest, ZeroDurationCompletesInOneStep) {
  RefPtr<Probe> p(Probe::make(0.f, nullptr, "p"));
  node->runAction(p);
  director()->step();
  EXPECT_EQ(p->ts, std::vector<float>{1.f});
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceFinishesEachActionBeforeStartingTheNext) {
  std::vector<std::string> log;
  RefPtr<Probe> a(Probe::make(0.25f, &log, "a"));
  RefPtr<Probe> b(Probe::make(0.25f, &log, "b"));
  Sequence* seq = Sequence::create({a, CallFunc::create([&] { log.push_back("call"); }), b});
  ASSERT_NE(seq, nullptr);
  EXPECT_FLOAT_EQ(seq->getDuration(), 0.5f);
  // The sequence keeps the very actions it was given.
  EXPECT_EQ(seq->getActions()[0], a);
  EXPECT_EQ(seq->getActions()[2], b);
  node->runAction(seq);
  // Two actions of 15 frames each; the instant callback between them takes no frame of its own.
  steps(30);
  // The order matters as much as the content: a has its final update and its stop before the
  // callback runs, and b starts only after it.
  EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.update(1)", "a.stop", "call", "b.start",
                                           "b.update(1)", "b.stop"}));
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_EQ(a->ts.back(), 1.f);
  EXPECT_EQ(b->ts.back(), 1.f);
  EXPECT_FALSE(b->ts.empty());
}

TEST_F(ActionTest, SequenceOfOneAndRefusedSequences) {
  // Without this the refused calls would abort the test; with it they log and return null, which
  // is what gets checked.
  pf::test::ReleaseChecks release;
  captureErrors();
  int calls = 0;
  node->runAction(Sequence::create({CallFunc::create([&] { ++calls; })}));
  director()->step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Sequence::create({}), nullptr);
  EXPECT_EQ(Sequence::create({DelayTime::create(1.f), nullptr}), nullptr);
  EXPECT_EQ(errors().size(), 4u);  // each refusal with its assert
}

TEST_F(ActionTest, RepeatForeverCarriesTheLeftoverTimeIntoTheNextRun) {
  RefPtr<Probe> p(Probe::make(0.1f, nullptr, "p"));
  RepeatForever* forever = RepeatForever::create(p);
  EXPECT_EQ(forever->getInnerAction(), p);
  node->runAction(forever);
  // One long step crosses the end of a 0.1 s run: the first run gets t = 1, and the 0.05 s left
  // over puts the second at 0.05 / 0.1 = 0.5. Dropping the remainder would make repeated actions
  // drift behind the clock.
  director()->step(0.15f);
  EXPECT_EQ(p->starts, 2);
  EXPECT_EQ(p->stops, 1);
  ASSERT_GE(p->ts.size(), 2u);
  EXPECT_EQ(p->ts[0], 1.f);
  EXPECT_NEAR(p->ts.back(), 0.5f, 1e-4f);
  steps(600);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

// Both carriers need 18 frames: three runs of 0.1 s for the Repeat, and the longest member, 0.3 s,
// for the Spawn. The check after 6 frames shows that a short member is finished and stopped
// without waiting for the long one.
TEST_F(ActionTest, RepeatAndSpawnRunTheirActionsTheRightNumberOfTimes) {
  RefPtr<Probe> r(Probe::make(0.1f, nullptr, "r"));
  node->runAction(Repeat::create(r, 3));
  RefPtr<Probe> shortOne(Probe::make(0.1f, nullptr, "short"));
  RefPtr<Probe> longOne(Probe::make(0.3f, nullptr, "long"));
  Spawn* spawn = Spawn::create({shortOne, longOne});
  EXPECT_FLOAT_EQ(spawn->getDuration(), 0.3f);
  node->runAction(spawn);
  steps(6);
  EXPECT_EQ(shortOne->stops, 1);
  EXPECT_EQ(shortOne->ts.back(), 1.f);
  EXPECT_EQ(longOne->stops, 0);
  steps(12);
  EXPECT_EQ(r->starts, 3);
  EXPECT_EQ(r->stops, 3);
  EXPECT_EQ(std::count(r->ts.begin(), r->ts.end(), 1.f), 3);
  EXPECT_EQ(longOne->stops, 1);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, OneInstanceCanBeRunAgainAndMovedWithoutComplaint) {
  captureErrors();
  RefPtr<MoveBy> move(MoveBy::create(1.f, {60, 0}));
  node->runAction(move);
  steps(30);
  // The restart takes the current position, 30, as its new origin, so a full run of 60 more ends
  // at 90. The action is still listed once, not twice.
  node->runAction(move);  // restart from here
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  steps(60);
  EXPECT_FLOAT_EQ(node->getPositionX(), 90.f);

  Node* other = Node::create();
  scene->addChild(other);
  node->runAction(move);
  steps(10);
  // An action has one target at a time, so running it on another node takes it off the first.
  other->runAction(move);  // moved over
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_EQ(other->numberOfRunningActions(), 1u);
  // Driven by a carrier while also running on its node.
  move->update(0.5f);
  // The other node started from 0 and no frame has passed since, so half of the 60 points is 30.
  EXPECT_FLOAT_EQ(other->getPositionX(), 30.f);
  EXPECT_TRUE(errors().empty());
}

TEST_F(ActionTest, NodeRemovesItselfFromItsOwnSequenceCallback) {
  struct Self : Node {
    int* deaths;
    ~Self() override { ++*deaths; }
    void removeMe(Node* n) { n->removeFromParentAndCleanup(true); }
  };
  int deaths = 0;
  // The counter is set before the node joins the scene, because the destructor writes through it.
  auto* self = new Self;
  self->init();
  self->deaths = &deaths;
  scene->addChild(self);
  self->release();  // the scene is the only owner
  // Held here so that its record can still be read after the node and the sequence are gone.
  RefPtr<Probe> after(Probe::make(0.5f, nullptr, "after"));
  self->runAction(
      Sequence::create({DelayTime::create(0.1f), CallFuncN::create(self, &Self::removeMe), after}));
  // The delay of 0.1 s ends on the sixth frame, so five steps leave the node alive.
  steps(5);
  EXPECT_EQ(deaths, 0);
  steps(3);  // removed at 0.1 s from inside its own sequence
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(scene->getChildrenCount(), 1u);  // only `node`
  EXPECT_TRUE(after->ts.empty());            // the clean-up stopped the sequence
}

// The callback stops the sequence it is called from. That sequence must not go on to start its
// next action, and the sibling must be stopped once.
TEST_F(ActionTest, StoppingAllActionsFromACallbackOfTheRunningSequence) {
  RefPtr<Probe> next(Probe::make(0.1f, nullptr, "next"));
  RefPtr<Probe> sibling(Probe::make(1.f, nullptr, "sibling"));
  node->runAction(sibling);
  node->runAction(Sequence::create({CallFunc::create([this] { node->stopAllActions(); }), next}));
  steps(3);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_EQ(next->starts, 0);
  EXPECT_EQ(sibling->stops, 1);
}

TEST_F(ActionTest, ActionsOfAnOffStageNodeWaitForOnEnter) {
  NodeRGBA* off = NodeRGBA::create();
  off->runAction(MoveTo::create(0.5f, {50, 0}));
  steps(20);
  EXPECT_EQ(off->getPositionX(), 0.f);
  scene->addChild(off);
  // The 30 frames of the whole move are needed after entering; the 20 spent off stage count for
  // nothing.
  steps(30);
  EXPECT_FLOAT_EQ(off->getPositionX(), 50.f);
}

TEST_F(ActionTest, BlinkGivesBackTheVisibilityItStartedWith) {
  std::vector<bool> seen;
  // Records each call to setVisible, including those that repeat the current value, so the test
  // counts changes between neighbours and not calls.
  struct Watch : Node {
    std::vector<bool>* seen;
    void setVisible(bool v) override {
      Node::setVisible(v);
      seen->push_back(v);
    }
  };
  auto* w = new Watch;
  w->init();
  w->seen = &seen;
  scene->addChild(w);
  w->release();
  w->runAction(Blink::create(1.f, 4));
  steps(60);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), false) > 0, true);
  // Toggled 4 times on, 4 times off (plus the restore at the end).
  int changes = 0;
  for (std::size_t i = 1; i < seen.size(); ++i) changes += seen[i] != seen[i - 1];
  // Four hidden and four visible phases in turn make eight states, with seven changes between
  // them.
  EXPECT_GE(changes, 7);

  // Stopped while hidden inside a RepeatForever: visible again.
  w->runAction(RepeatForever::create(Blink::create(3.f, 2)));
  steps(10);  // first quarter of a slice: hidden
  EXPECT_FALSE(w->isVisible());
  w->stopAllActions();
  EXPECT_TRUE(w->isVisible());

  // A hidden node stays hidden at the end.
  w->setVisible(false);
  // Ending on visible would be wrong here: the blink has to restore what it found, not simply show
  // the node.
  w->runAction(Blink::create(0.5f, 2));
  steps(30);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(ActionTest, MovesRotationsScalesAndFadesEndOnTheirTargets) {
  node->setPosition(10, 10);
  node->setRotation(350.f);
  node->setOpacity(0);
  node->runAction(MoveTo::create(0.5f, {100, 40}));
  node->runAction(RotateTo::create(0.5f, 10.f));
  node->runAction(ScaleTo::create(0.5f, 2.f, 0.5f));
  node->runAction(FadeIn::create(0.5f));
  steps(15);
  // From 350 to 10 the short way is +20 degrees, so halfway is 360 and the end is 370. The angle
  // is not wrapped back to 10.
  EXPECT_NEAR(node->getRotation(), 360.f, 1e-3f);  // the short way round
  EXPECT_NEAR(node->getOpacity(), 127, 1);
  steps(15);
  EXPECT_EQ(node->getPosition(), Vec2(100, 40));
  EXPECT_FLOAT_EQ(node->getRotation(), 370.f);
  EXPECT_EQ(node->getScaleX(), 2.f);
  EXPECT_EQ(node->getScaleY(), 0.5f);
  EXPECT_EQ(node->getOpacity(), 255);

  MoveBy* by = MoveBy::create(0.25f, {0, 15});
  // The reversed move is relative too: it goes from 55 back down by 15, to 40.
  node->runAction(Sequence::create({by, by->reverse()}));
  steps(15);
  EXPECT_EQ(node->getPosition(), Vec2(100, 55));
  steps(15);
  EXPECT_EQ(node->getPosition(), Vec2(100, 40));
  node->runAction(FadeTo::create(0.25f, 100));
  steps(15);
  EXPECT_EQ(node->getOpacity(), 100);
}

TEST_F(ActionTest, FadesTalkToAnyOpacityImplementation) {
  // Implements the protocol directly on a Node, without NodeRGBA, so a fade that relied on that
  // class would fail here.
  struct OwnOpacity : Node, RGBAProtocol {
    Color3B color;
    uint8_t opacity = 0;
    void setColor(const Color3B& c) override { color = c; }
    const Color3B& getColor() const override { return color; }
    void setOpacity(uint8_t o) override { opacity = o; }
    uint8_t getOpacity() const override { return opacity; }
  };
  auto* own = new OwnOpacity;
  own->init();
  scene->addChild(own);
  own->release();
  own->runAction(FadeIn::create(1.f));
  steps(60);
  EXPECT_EQ(own->opacity, 255);
  own->runAction(RepeatForever::create(Sequence::create({FadeOut::create(0.75f), FadeIn::create(0.75f)})));
  // Stops at 0.75 s, exactly where the fade-out ends and before the fade-in has raised the opacity
  // again.
  steps(45);
  EXPECT_EQ(own->opacity, 0);
}

TEST_F(ActionTest, EaseBackOutOvershootsAndSettles) {
  node->setScale(0.f);
  ScaleTo* scale = ScaleTo::create(0.25f, 0.5f);
  EaseBackOut* ease = EaseBackOut::create(scale);
  EXPECT_EQ(ease->getInnerAction(), scale);
  node->runAction(ease);
  float peak = 0.f;
  // The peak is sampled on each frame because the overshoot lies between start and end; the last
  // frame must still land exactly on 0.5.
  for (int i = 0; i < 15; ++i) {
    director()->step();
    peak = std::max(peak, node->getScale());
  }
  EXPECT_GT(peak, 0.5f);
  EXPECT_EQ(node->getScale(), 0.5f);
}

TEST_F(ActionTest, BezierFollowsTheCubicCurve) {
  // A coin flying from the left edge into its slot.
  node->setPosition(-40, 0);
  // The end point comes first, then the two control points; the start is the node's own position.
  // At half time this gives x = (-40 - 120 + 0 + 200) / 8 = 5 and y = (0 + 0 + 480 + 300) / 8 =
  // 97.5.
  BezierConfig c{{200, 300}, {-40, 0}, {0, 160}};
  node->runAction(BezierTo::create(0.5f, c));
  steps(15);
  // B(0.5) = (P0 + 3 P1 + 3 P2 + P3) / 8
  Vec2 mid = (Vec2{-40, 0} + Vec2{-40, 0} * 3.f + Vec2{0, 160} * 3.f + Vec2{200, 300}) / 8.f;
  EXPECT_TRUE(node->getPosition().fuzzyEquals(mid, 1e-3f));
  steps(15);
  EXPECT_EQ(node->getPosition(), Vec2(200, 300));
}

TEST_F(ActionTest, InstantActionsAndCallbackKinds) {
  struct Target : Ref {
    std::vector<std::string> calls;
    void plain() { calls.push_back("plain"); }
    void withNode(Node* n) { calls.push_back(n ? "node" : "null"); }
    void withData(Node*, void* d) { calls.push_back(*static_cast<std::string*>(d)); }
    void withObject(Ref* o) { calls.push_back(o ? "object" : "none"); }
  };
  auto* target = new Target;
  std::string data = "data";
  Ref* object = Node::create();
  node->runAction(Sequence::create(
      {Place::create({7, 8}), Hide::create(), CallFunc::create(target, &Target::plain),
       CallFuncN::create(target, &Target::withNode), CallFuncND::create(target, &Target::withData, &data),
       CallFuncO::create(target, &Target::withObject, object), Show::create()}));
  // One reference from new and one from each of the four callbacks.
  EXPECT_EQ(target->getReferenceCount(), 5u);  // each call-back keeps its target
  // None of these actions has a duration, so the whole sequence runs within this one step, and
  // Show undoes Hide before the check.
  director()->step();
  EXPECT_EQ(node->getPosition(), Vec2(7, 8));
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(target->calls, (std::vector<std::string>{"plain", "node", "data", "object"}));
  director()->step();  // the sequence is gone: the references with it
  EXPECT_EQ(target->getReferenceCount(), 1u);
  target->release();
}

TEST_F(ActionTest, CopiesAreIndependent) {
  RefPtr<MoveBy> move(MoveBy::create(0.25f, {10, 0}));
  Sequence* seq = Sequence::create({move, DelayTime::create(0.25f)});
  Sequence* copy = seq->copy();
  ASSERT_NE(copy, nullptr);
  // The copy is deep: it holds its own move, so running it leaves the original without a target.
  EXPECT_NE(copy->getActions()[0], move);
  node->runAction(copy);
  steps(30);
  EXPECT_EQ(node->getPositionX(), 10.f);
  EXPECT_EQ(move->getTarget(), nullptr);  // the original never ran
}

}  // namespace
