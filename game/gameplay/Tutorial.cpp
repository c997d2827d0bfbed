/*
 * Advances the tutorial from swipe to cuts on a cut, to target on the next touch and to off on
 * level completion, ignoring events that do not fit the current step.
 */
#include "gameplay/Tutorial.h"

namespace pf {

TutorialAction Tutorial::onTouchBegan() {
  switch (current) {
    case TutorialStep::DemonstrateSwipe:
      // The demonstration stays until the player's first cut.
      return TutorialAction::StopDemonstration;
    case TutorialStep::ExplainCuts:
      current = TutorialStep::ExplainTarget;
      return TutorialAction::ResumeWorld;
    default:
      return TutorialAction::None;
  }
}

// Outside ExplainTarget a cancellation counts as a touch, so in ExplainCuts it still resumes the
// world.
TutorialAction Tutorial::onGestureCancelled() {
  if (current == TutorialStep::ExplainTarget) {
    current = TutorialStep::Off;
    return TutorialAction::End;
  }
  return onTouchBegan();
}

TutorialAction Tutorial::onCut() {
  if (current != TutorialStep::DemonstrateSwipe) return TutorialAction::None;
  current = TutorialStep::ExplainCuts;
  return TutorialAction::ShowCutsExplanation;
}

TutorialAction Tutorial::onLevelCompleteShown() {
  if (current != TutorialStep::ExplainTarget) return TutorialAction::None;
  current = TutorialStep::Off;
  return TutorialAction::End;
}

}  // namespace pf
