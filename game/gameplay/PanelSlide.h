#pragma once

// The power-up panel as the game layer sees it: closed, sliding out, out, or sliding back.
// The HUD's power button opens a closed panel and closes an open one; a press while it slides
// does nothing (the slide's end gives the button back); a touch on the board or a cancelled
// gesture sends an open or opening panel back.

namespace pf {

enum class PanelState { Closed, Opening, Open, Closing };

class PanelSlide {
 public:
  enum class Move { None, Show, Hide };

  PanelState state() const { return current; }
  bool isClosed() const { return current == PanelState::Closed; }

  // The power button.
  Move press() {
    if (current == PanelState::Closed) {
      current = PanelState::Opening;
      return Move::Show;
    }
    if (current == PanelState::Open) {
      current = PanelState::Closing;
      return Move::Hide;
    }
    return Move::None;
  }
  // The panel is being sent back by something other than the button.
  void dismissed() {
    if (current == PanelState::Open || current == PanelState::Opening) current = PanelState::Closing;
  }
  // The slides' ends.
  void slidOut() { current = PanelState::Open; }
  void slidBack() { current = PanelState::Closed; }
  void reset() { current = PanelState::Closed; }

 private:
  PanelState current = PanelState::Closed;
};

}  // namespace pf
