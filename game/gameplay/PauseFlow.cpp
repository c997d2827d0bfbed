/*
 * Picks a back-key step from the context and changes nothing itself; blocked buttons or a running
 * hint are tested first and override every screen state.
 */
#include "gameplay/PauseFlow.h"

#include "services/GameEngine.h"

namespace pf {

BackKeyStep backKeyStep(const BackKeyContext& c) {
  if (!c.buttonsTakeInput || c.hintRunning) return BackKeyStep::Ignore;
  switch (c.screenState) {
    case STATE_GAMESCENE:
      return c.levelOver ? BackKeyStep::StopAtLevelOver : BackKeyStep::Pause;
    case STATE_PAUSESCENE:
      return BackKeyStep::Resume;
    case STATE_HINTPOPUPLAYER:
      return BackKeyStep::CloseShop;
    default:
      return BackKeyStep::CancelOnly;
  }
}

}  // namespace pf
