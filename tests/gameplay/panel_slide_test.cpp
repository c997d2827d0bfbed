/*
 * Drives a PanelSlide by hand through its four states: a press starts a slide and returns the move
 * to play, while slidOut() and slidBack() report that the slide has ended.
 */
#include "gameplay/PanelSlide.h"

#include <gtest/gtest.h>

namespace {

using pf::PanelSlide;
using pf::PanelState;
using Move = PanelSlide::Move;

TEST(PanelSlide, TheButtonOpensAClosedPanelClosesAnOpenOneAndIsIgnoredMidSlide) {
  PanelSlide panel;
  EXPECT_EQ(panel.state(), PanelState::Closed);
  EXPECT_EQ(panel.press(), Move::Show);
  EXPECT_EQ(panel.state(), PanelState::Opening);
  EXPECT_EQ(panel.press(), Move::None) << "sliding out";
  panel.slidOut();
  EXPECT_EQ(panel.state(), PanelState::Open);
  EXPECT_EQ(panel.press(), Move::Hide);
  EXPECT_EQ(panel.state(), PanelState::Closing);
  EXPECT_EQ(panel.press(), Move::None) << "sliding back";
  panel.slidBack();
  EXPECT_TRUE(panel.isClosed());
  EXPECT_EQ(panel.press(), Move::Show);
}

TEST(PanelSlide, ADismissSendsAnOpenOrOpeningPanelBackAndLeavesAClosedOneClosed) {
  PanelSlide panel;
  panel.dismissed();
  EXPECT_EQ(panel.state(), PanelState::Closed);
  panel.press();
  // No slidOut() followed the press, so this dismiss arrives while the panel is still Opening.
  panel.dismissed();
  EXPECT_EQ(panel.state(), PanelState::Closing);
  panel.slidBack();
  panel.press();
  panel.slidOut();
  panel.dismissed();
  EXPECT_EQ(panel.state(), PanelState::Closing);
  // The panel is still Closing here, so reset() has to reach Closed without a slidBack().
  panel.reset();
  EXPECT_EQ(panel.state(), PanelState::Closed) << "a new level starts with the panel in";
}

}  // namespace
