/*
 * Steps the director frame by frame and compares the exact frames on which scheduled timers and
 * updates ran. Nodes of one helper type append entries such as "a.update@2" to a vector owned by
 * the test, so both the set of calls and their order can be checked. The scene's start counts as
 * frame 1, so the first step after it is frame 2. The nodes hold a bare pointer to that vector,
 * which must outlive their callbacks.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/scene/Node.h"
#include "tests/support/ReleaseChecks.h"

namespace {

using namespace eng;

// Timers and updates that log their calls with the frame they came on.
struct Timed : Node {
  static Timed* make(std::vector<std::string>* log, std::string name) {
    auto* t = new Timed;
    t->init();
    t->log = log;
    t->name = std::move(name);
    // The caller gets no reference of its own: the node has to be added to a parent or held in a
    // RefPtr to live on.
    t->autorelease();
    return t;
  }
  void note(const char* what) {
    // The director's count does not yet include the frame being run, hence the + 1: it stands at 1
    // after the scene has started, and a callback in the next step is logged as @2.
    log->push_back(name + "." + what + "@" + std::to_string(Director::getInstance()->getTotalFrames() + 1));
  }
  void update(float) override { note("update"); }
  void tick(float dt) {
    note("tick");
    lastDt = dt;
  }
  void once(float) { note("once"); }
  void selfUnschedule(float) {
    note("self");
    unschedule(&Timed::selfUnschedule);
  }
  void selfRemove(float) {
    note("remove");
    removeFromParentAndCleanup(true);
  }
  void addsTimer(float) {
    note("adds");
    unschedule(&Timed::addsTimer);
    schedule(&Timed::tick);
  }
  std::vector<std::string>* log = nullptr;
  std::string name;
  float lastDt = 0.f;
};

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, IntervalsDelaysAndRepeatsFireOnTheExpectedFrames) {
  Scene* scene = runScene();  // frame 1
  std::vector<std::string> log;
  Timed* every = Timed::make(&log, "every");
  Timed* second = Timed::make(&log, "second");
  Timed* delayed = Timed::make(&log, "delayed");
  Timed* thrice = Timed::make(&log, "thrice");
  for (Node* n : {static_cast<Node*>(every), static_cast<Node*>(second), static_cast<Node*>(delayed),
                  static_cast<Node*>(thrice)})
    scene->addChild(n);
  every->schedule(&Timed::tick);
  second->schedule(&Timed::tick, 1.f);
  delayed->scheduleOnce(&Timed::once, 0.5f);
  // Two repeats after the first call make three calls. At 60 frames a second 0.25 s is 15 frames,
  // so counting from frame 1 they fall on 16, 31 and 46.
  thrice->schedule(&Timed::tick, 0.25f, 2);
  steps(130);  // frames 2..131

  auto framesOf = [&](const std::string& prefix) {
    std::vector<int> frames;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the digits after '@' are the frame.
    for (const std::string& e : log)
      if (e.rfind(prefix, 0) == 0) frames.push_back(std::stoi(e.substr(e.find('@') + 1)));
    return frames;
  };
  EXPECT_EQ(framesOf("every.tick").size(), 130u);
  EXPECT_EQ(framesOf("second.tick"), (std::vector<int>{61, 121}));
  EXPECT_EQ(framesOf("delayed.once"), std::vector<int>{31});
  EXPECT_EQ(framesOf("thrice.tick"), (std::vector<int>{16, 31, 46}));
  // A timer with an interval is passed the whole time since its last call, while one without gets
  // the length of a single frame.
  EXPECT_NEAR(second->lastDt, 1.f, 1e-4f);
  EXPECT_NEAR(every->lastDt, kFrame, 1e-6f);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInOrderOfScheduling) {
  Scene* scene = runScene();
  std::vector<std::string> log;
  Timed* a = Timed::make(&log, "a");
  Timed* b = Timed::make(&log, "b");
  Timed* c = Timed::make(&log, "c");
  Timed* d = Timed::make(&log, "d");
  for (Timed* t : {a, b, c, d}) scene->addChild(t);
  a->scheduleUpdateWithPriority(5);
  b->scheduleUpdate();
  c->scheduleUpdateWithPriority(-1);
  d->scheduleUpdate();
  director()->step();
  // The lowest priority runs first, so c (-1) leads and a (5) comes last although it was scheduled
  // first. b and d share the default between them and keep their order of scheduling.
  EXPECT_EQ(log, (std::vector<std::string>{"c.update@2", "b.update@2", "d.update@2", "a.update@2"}));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleOrRemoveTheirOwnNode) {
  Scene* scene = runScene();
  std::vector<std::string> log;
  Timed* self = Timed::make(&log, "self");
  scene->addChild(self);
  self->schedule(&Timed::selfUnschedule);

  // Counts destructions through a pointer to the test's own variable, which must be set before the
  // node can die.
  struct Counted : Timed {
    int* deaths;
    ~Counted() override { ++*deaths; }
  };
  int deaths = 0;
  auto* doomed = new Counted;
  doomed->init();
  doomed->log = &log;
  doomed->name = "doomed";
  doomed->deaths = &deaths;
  scene->addChild(doomed);
  doomed->release();  // owned by the scene alone
  // 0.5 s is 30 frames, so the removal falls on frame 31 and drops the scene's reference while
  // this node's own timer is being called.
  doomed->schedule(&Timed::selfRemove, 0.5f);
  doomed->scheduleUpdate();

  Timed* adder = Timed::make(&log, "adder");
  scene->addChild(adder);
  adder->schedule(&Timed::addsTimer);

  steps(40);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "self.self@2"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "doomed.remove@31"), 1);
  // Removal with cleanup has to take the per-frame update along with the timer.
  EXPECT_EQ(std::count(log.begin(), log.end(), "doomed.update@32"), 0);
  // A timer scheduled from a callback starts on the next frame.
  EXPECT_EQ(std::count(log.begin(), log.end(), "adder.tick@2"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "adder.tick@3"), 1);
  // The other three timers have taken themselves off from inside their own callbacks by now.
  EXPECT_EQ(director()->getScheduler()->getTimerCount(), 1u);  // adder.tick
}

TEST_F(SchedulerTest, TimersFollowTheStageAndReschedulingReplaces) {
  Scene* scene = runScene();
  std::vector<std::string> log;
  RefPtr<Timed> t(Timed::make(&log, "t"));  // kept while off stage
  t->schedule(&Timed::tick, 0.5f);
  steps(40);
  EXPECT_TRUE(log.empty());  // off stage: paused

  scene->addChild(t.get());
  // These 20 frames bring the timer two thirds of the way to its 30. The count must survive the
  // next stay off stage, or the tick below would come 20 frames later.
  steps(20);
  // Passing true here would clean the node up and discard its timers.
  t->removeFromParentAndCleanup(false);  // off stage again, timer kept and paused
  steps(40);
  EXPECT_TRUE(log.empty());
  scene->addChild(t.get());
  steps(10);  // 20 + 10 frames on stage = 0.5 s
  // 1 + 40 + 20 + 40 + 10 = 111; the 80 frames spent off stage add nothing to the interval.
  EXPECT_EQ(log, std::vector<std::string>{"t.tick@111"});

  // Scheduling again replaces the interval and restarts the count.
  t->schedule(&Timed::tick, 0.1f);
  // 0.1 s is 6 frames, so the second tick comes on the last of these, frame 117.
  steps(6);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(director()->getScheduler()->getTimerCount(), 1u);

  t->unscheduleAllSelectors();
  t->scheduleUpdate();
  steps(1);
  EXPECT_EQ(log.back(), "t.update@118");
  t->cleanup();
  EXPECT_EQ(director()->getScheduler()->getUpdateCount(), 0u);
}

TEST_F(SchedulerTest, SelectorOfAnotherClassIsRefused) {
  // The refusal also trips an assert; with this object in scope the test carries on and can read
  // the captured errors.
  pf::test::ReleaseChecks release;
  captureErrors();
  struct Other : Node {
    void tick(float) {}
  };
  Node* plain = Node::create();
  // The selector converts to one of Node, so this compiles, but plain is not an Other and calling
  // the method on it would be undefined. The check therefore has to happen at run time.
  plain->schedule(&Other::tick, 1.f);
  EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
  EXPECT_EQ(errors().size(), 2u);  // the refusal and its assert
}

}  // namespace
