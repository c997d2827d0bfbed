#pragma once

// The studio's menu layer: takes one touch at a time as a targeted, swallowing receiver (priority
// -128 unless the screen sets its own), hit-tests the whole subtree of each item, and reports to
// the screen through one call-back, with selectedIndex holding the tag of the item chosen (and
// toggleIndex the sub-item a toggle now shows).
//
// Image items (ZVMenuItemSprite) fire their selected call-back whenever the finger is found on
// them and their unselected call-back when it leaves them; the animated menus (zvhMenuGroup) hang
// their pressed and idle states on these.

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Menu.h"
#include "engine/scene/NodeRGBA.h"

class ZVMenu : public eng::Menu, public eng::RGBAProtocol {
 public:
  using Callback = std::function<void(eng::Ref*)>;

  static ZVMenu* create();
  static ZVMenu* createWithItem(eng::MenuItem* item);
  // The items up to the first null one.
  static ZVMenu* create(std::initializer_list<eng::MenuItem*> items);
  static ZVMenu* createWithItems(eng::MenuItem* first, std::initializer_list<eng::MenuItem*> rest);
  static ZVMenu* createWithArray(const std::vector<eng::MenuItem*>& items);

  // Screens construct a menu themselves and call init().
  ZVMenu() = default;
  bool init() override { return initWithArray({}); }
  bool initWithArray(const std::vector<eng::MenuItem*>& items) override;

  // Stored and passed to every child that takes colour and opacity.
  void setColor(const eng::Color3B& color) override;
  const eng::Color3B& getColor() const override { return m_colour; }
  void setOpacity(uint8_t opacity) override;
  uint8_t getOpacity() const override { return m_opacity; }
  void setOpacityModifyRGB(bool) override {}
  bool isOpacityModifyRGB() const override { return false; }

  // The screen's handler, called with the menu as sender.
  template <class T>
  void setCallback(T* target, void (T::*selector)(eng::Ref*)) {
    static_assert(std::is_base_of_v<eng::Ref, T>, "call-back target must be a Ref");
    if (target && selector)
      m_callback = [target, selector](eng::Ref* sender) { (target->*selector)(sender); };
    else
      m_callback = nullptr;
  }
  void setCallback(Callback callback) { m_callback = std::move(callback); }
  void ActivateCallBack();

  // Centred column or row of the children, `padding` points apart.
  void alignItemsVertically() { alignItemsVerticallyWithPadding(5.f); }
  void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.f); }
  void alignItemsVerticallyWithPadding(float padding);
  void alignItemsHorizontallyWithPadding(float padding);

  // The first visible image item or toggle, in child order, whose subtree holds the world point;
  // an image item found there fires its selected call-back. Enabling is not looked at.
  eng::MenuItem* itemForTouch(eng::Touch* touch, const eng::Vec2& point);

  bool onTouchBegan(eng::Touch* touch) override;
  void onTouchMoved(eng::Touch* touch) override;
  void onTouchEnded(eng::Touch* touch) override;
  void onTouchCancelled(eng::Touch* touch) override;
  void onExit() override;
  void removeChild(eng::Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  // The item the tracked touch last entered (kept after the touch ends, until another touch).
  eng::MenuItem* getLastItem() const { return m_lastItem; }

  int selectedIndex = 0;
  int toggleIndex = 0;

 protected:
  eng::MenuItem* itemForTouch(eng::Touch* touch) override;

 private:
  // An image item under a finger that goes away without activating it is told it is left.
  static void leave(eng::MenuItem* item);

  eng::Color3B m_colour = eng::Color3B::WHITE;
  uint8_t m_opacity = 255;
  eng::MenuItem* m_lastItem = nullptr;  // a child, or null
  Callback m_callback;
};
