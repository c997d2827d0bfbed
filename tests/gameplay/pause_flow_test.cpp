/*
 * Checks backKeyStep, which maps the screen state and three flags to what a back-key press does.
 * It is a plain function of its context, so a table of rows covers it.
 */
#include "gameplay/PauseFlow.h"

#include <gtest/gtest.h>

#include <vector>

#include "services/GameEngine.h"

namespace {

TEST(PauseFlow, BackKeyByScreenState) {
  struct Row {
    pf::BackKeyContext context;
    pf::BackKeyStep step;
  };
  // The flags are, in order: buttons take input, hint replay running, level over. In these rows
  // the last one turns Pause into StopAtLevelOver.
  const std::vector<Row> rows = {
      {{STATE_GAMESCENE, true, false, false}, pf::BackKeyStep::Pause},
      {{STATE_GAMESCENE, true, false, true}, pf::BackKeyStep::StopAtLevelOver},
      {{STATE_PAUSESCENE, true, false, false}, pf::BackKeyStep::Resume},
      {{STATE_HINTPOPUPLAYER, true, false, false}, pf::BackKeyStep::CloseShop},
      {{STATE_HINTLAYER, true, false, false}, pf::BackKeyStep::CancelOnly},
      {{STATE_LEVELOVER, true, false, false}, pf::BackKeyStep::CancelOnly},
      // Buttons that take no input, or the hint replay, swallow the press whatever the state.
      {{STATE_GAMESCENE, false, false, false}, pf::BackKeyStep::Ignore},
      {{STATE_PAUSESCENE, true, true, false}, pf::BackKeyStep::Ignore},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(pf::backKeyStep(r.context), r.step) << r.context.screenState;
  }
}

}  // namespace
