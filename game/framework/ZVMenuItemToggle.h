#pragma once

// The studio's toggle item: shows one of its sub-items and moves to the next one on each
// activation, then reports through its menu (the menu's selectedIndex becomes the toggle's group
// index and its toggleIndex the sub-item now shown) and calls the menu's call-back. A disabled
// toggle does not move but still reports.

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/MenuItem.h"

class ZVMenu;

class ZVMenuItemToggle : public eng::MenuItem {
 public:
  using Callback = std::function<void(eng::Ref*)>;
  static constexpr unsigned kNoSelection = 0xFFFFFFFFu;

  static ZVMenuItemToggle* create(eng::MenuItem* item);
  static ZVMenuItemToggle* create();

  // A menu group creates its toggles with `new` and init().
  ZVMenuItemToggle() = default;
  bool init() override { return initWithItem(nullptr); }
  // May be called again: the toggle then starts over with `item` as its only sub-item.
  bool initWithItem(eng::MenuItem* item);

  void addSubItem(eng::MenuItem* item);
  const eng::RefVector<eng::MenuItem>& getSubItems() const { return m_subItems; }
  void setSubItems(const std::vector<eng::MenuItem*>& items);
  unsigned getSelectedIndex() const { return m_selectedIndex; }
  void setSelectedIndex(unsigned index);
  eng::MenuItem* getSelectedItem() const;

  void setMenu(ZVMenu* menu) { m_menu = menu; }
  ZVMenu* getMenu() const { return m_menu; }
  int getGroupIndex() const { return m_groupIndex; }
  void setGroupIndex(int index) { m_groupIndex = index; }

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

  void setColor(const eng::Color3B& color) override;
  const eng::Color3B& getColor() const override { return m_colour; }
  void setOpacity(uint8_t opacity) override;
  uint8_t getOpacity() const override { return m_opacity; }
  void setOpacityModifyRGB(bool modify) override;
  bool isOpacityModifyRGB() const override;

  // Called on every activation, before the menu is told.
  template <class T>
  void setCallback(T* target, void (T::*selector)(eng::Ref*)) {
    m_activationCallback = bindHandler(target, selector);
  }
  void setCallback(Callback callback) { m_activationCallback = std::move(callback); }
  void ActivateCallBack();
  // Kept for the menu group; activation does not call it.
  template <class T>
  void setTarget(T* target, void (T::*selector)(eng::Ref*)) {
    m_releaseTarget = bindHandler(target, selector);
  }
  const Callback& getTarget() const { return m_releaseTarget; }

  // 0 or 1, set by a screen before the group runs the menu: which item of a toggle pair becomes
  // sub-item 0.
  int initialIndex = 0;

 private:
  uint8_t m_opacity = 255;
  eng::Color3B m_colour = eng::Color3B::WHITE;
  unsigned m_selectedIndex = kNoSelection;
  eng::RefVector<eng::MenuItem> m_subItems;
  ZVMenu* m_menu = nullptr;  // not retained
  Callback m_activationCallback;
  Callback m_releaseTarget;
  int m_groupIndex = 0;
};
