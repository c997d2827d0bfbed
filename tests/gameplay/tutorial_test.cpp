/*
 * Checks the tutorial's steps as a table: each row brings a new Tutorial to its starting step,
 * sends one event, and compares both the returned action and the step that follows. Because no
 * object is shared, a row can't disturb the next one. The last test instead sends a chain of
 * events through a single object, from start to end.
 */
#include "gameplay/Tutorial.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pf::Tutorial;
using pf::TutorialAction;
using pf::TutorialStep;

enum class Event { TouchBegan, GestureCancelled, Cut, LevelCompleteShown };

TutorialAction send(Tutorial& t, Event e) {
  switch (e) {
    case Event::TouchBegan:
      return t.onTouchBegan();
    case Event::GestureCancelled:
      return t.onGestureCancelled();
    case Event::Cut:
      return t.onCut();
    case Event::LevelCompleteShown:
      return t.onLevelCompleteShown();
  }
  return TutorialAction::None;
}

// Reaches a step through the same calls the game events use, so it depends on some of the
// transitions under test. For ExplainTarget the calls are start(), onCut(), onTouchBegan().
Tutorial at(TutorialStep step) {
  Tutorial t;
  t.start();
  if (step == TutorialStep::Off) t.reset();
  // The comparison needs DemonstrateSwipe declared before ExplainCuts, and ExplainTarget after it.
  if (step >= TutorialStep::ExplainCuts) t.onCut();
  if (step == TutorialStep::ExplainTarget) t.onTouchBegan();
  return t;
}

TEST(Tutorial, Transitions) {
  struct Row {
    TutorialStep from;
    Event event;
    TutorialStep to;
    TutorialAction action;
  };
  const std::vector<Row> rows = {
      {TutorialStep::Off, Event::TouchBegan, TutorialStep::Off, TutorialAction::None},
      {TutorialStep::Off, Event::Cut, TutorialStep::Off, TutorialAction::None},
      {TutorialStep::Off, Event::GestureCancelled, TutorialStep::Off, TutorialAction::None},
      // The demonstration stops at a touch but stays until the first cut.
      {TutorialStep::DemonstrateSwipe, Event::TouchBegan, TutorialStep::DemonstrateSwipe,
       TutorialAction::StopDemonstration},
      {TutorialStep::DemonstrateSwipe, Event::GestureCancelled, TutorialStep::DemonstrateSwipe,
       TutorialAction::StopDemonstration},
      {TutorialStep::DemonstrateSwipe, Event::Cut, TutorialStep::ExplainCuts,
       TutorialAction::ShowCutsExplanation},
      {TutorialStep::DemonstrateSwipe, Event::LevelCompleteShown, TutorialStep::DemonstrateSwipe,
       TutorialAction::None},
      // The frozen world runs again at the next touch.
      {TutorialStep::ExplainCuts, Event::TouchBegan, TutorialStep::ExplainTarget,
       TutorialAction::ResumeWorld},
      {TutorialStep::ExplainCuts, Event::GestureCancelled, TutorialStep::ExplainTarget,
       TutorialAction::ResumeWorld},
      {TutorialStep::ExplainCuts, Event::Cut, TutorialStep::ExplainCuts, TutorialAction::None},
      {TutorialStep::ExplainTarget, Event::TouchBegan, TutorialStep::ExplainTarget, TutorialAction::None},
      {TutorialStep::ExplainTarget, Event::GestureCancelled, TutorialStep::Off, TutorialAction::End},
      {TutorialStep::ExplainTarget, Event::LevelCompleteShown, TutorialStep::Off, TutorialAction::End},
  };
  for (const Row& r : rows) {
    Tutorial t = at(r.from);
    // Stops the test when at() missed the step, since the checks below would then judge a
    // different transition.
    ASSERT_EQ(t.step(), r.from);
    EXPECT_EQ(send(t, r.event), r.action) << static_cast<int>(r.from) << " / " << static_cast<int>(r.event);
    EXPECT_EQ(t.step(), r.to) << static_cast<int>(r.from) << " / " << static_cast<int>(r.event);
  }
}

TEST(Tutorial, AWholeRunEndsOff) {
  Tutorial t;
  t.start();
  EXPECT_TRUE(t.isRunning());
  // By the table above, the steps after each event are DemonstrateSwipe, ExplainCuts,
  // ExplainTarget and Off.
  for (Event e : {Event::TouchBegan, Event::Cut, Event::TouchBegan, Event::LevelCompleteShown}) send(t, e);
  EXPECT_FALSE(t.isRunning());
}

}  // namespace
