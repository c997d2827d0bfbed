#pragma once

// The first-level tutorial as one state: the hand demonstrates the swipe until the
// first cut, then the world freezes while the cut counter is explained, then the target
// is explained when the level is won. The game layer asks what to do at each event and
// carries out the returned action; the state itself knows no nodes.

namespace pf {

enum class TutorialStep {
  Off = 0,
  DemonstrateSwipe = 1,
  ExplainCuts = 2,
  ExplainTarget = 3,
};

enum class TutorialAction {
  None,
  StopDemonstration,    // stop the end marker and remove the overlay; the step stays
  ResumeWorld,          // remove the overlay, restore the time step and touches
  End,                  // remove the overlay; the tutorial is over
  ShowCutsExplanation,  // build the next overlay a second later
};

class Tutorial {
 public:
  TutorialStep step() const { return current; }
  bool isRunning() const { return current != TutorialStep::Off; }

  void start() { current = TutorialStep::DemonstrateSwipe; }
  void reset() { current = TutorialStep::Off; }

  // A finger touched the board.
  TutorialAction onTouchBegan();
  // The gesture was cancelled (back key, power-ups, result hand-overs).
  TutorialAction onGestureCancelled();
  // A cut split a box.
  TutorialAction onCut();
  // The level-complete screen takes over.
  TutorialAction onLevelCompleteShown();

 private:
  TutorialStep current = TutorialStep::Off;
};

}  // namespace pf
