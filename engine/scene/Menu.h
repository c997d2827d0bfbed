#pragma once

// A layer of menu items that takes touches as a targeted, swallowing delegate (default priority
// -128). A touch is ignored when the menu is disabled, or it or any ancestor is hidden. The item
// under the finger is selected; lifting the finger on it activates it.

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace eng {

inline constexpr int kMenuHandlerPriority = -128;

class Menu : public Layer {
 public:
  static Menu* create();
  static Menu* create(std::initializer_list<MenuItem*> items);
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  static Menu* createWithItem(MenuItem* item);
  bool init() override;
  virtual bool initWithArray(const std::vector<MenuItem*>& items);

  void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const { return m_enabled; }
  // Re-prioritises a registered menu at once (deferred while a touch is being dispatched).
  void setHandlerPriority(int priority);
  int getHandlerPriority() const { return m_touchPriority; }

  void registerWithTouchDispatcher() override;
  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  // Called when a touch begins on a visible item that is disabled: the press is
  // swallowed, and the screen can answer it (a shake, a line of text). Empty by default,
  // when such a touch passes on as before.
  void setDisabledPressHandler(std::function<void(MenuItem*)> handler) {
    m_onDisabledPress = std::move(handler);
  }

  MenuItem* getSelectedItem() const { return m_selectedItem; }
  bool isTrackingTouch() const { return m_tracking; }

 protected:
  Menu() = default;
  // The topmost visible, enabled item under the touch.
  virtual MenuItem* itemForTouch(Touch* touch);
  // The topmost visible item under the touch, enabled or not.
  MenuItem* anyItemForTouch(Touch* touch);

  bool m_enabled = true;
  bool m_tracking = false;
  MenuItem* m_selectedItem = nullptr;  // a child
  std::function<void(MenuItem*)> m_onDisabledPress;
};

}  // namespace eng
