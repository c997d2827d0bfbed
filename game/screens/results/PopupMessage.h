#pragma once

// The desktop's message box, drawn as one of the game's popups: the dimmed screen, the
// economy panel, the title, the message and an OK button. It swallows every touch below
// it until OK is pressed, then removes itself.

#include <memory>

#include "engine/scene/Layer.h"
#include "framework/zvhAsset.h"
#include "services/ScreenKit.h"

class PopupMessage : public eng::LayerColor {
 public:
  static constexpr int kTouchPriority = kit::kMessagePriority;
  static constexpr int kMenuPriority = kit::kMessageMenuPriority;
  static constexpr int kTag = 4242;

  // Opens the box on `parent` (replacing one already open there). Null when it cannot be
  // built; the message is then logged.
  static PopupMessage* show(eng::Node* parent, const char* title, const char* message);

  bool onTouchBegan(eng::Touch*) override { return true; }
  void okCallback(eng::Ref*);
  ~PopupMessage() override;

 private:
  PopupMessage() = default;
  bool build(const char* title, const char* message);
  std::unique_ptr<zvhAsset> economyAsset;
};
