#pragma once

// Menu items: a node that a Menu selects while a finger is on it and activates when the finger
// lifts on it. The call-back target is not retained (it is usually the layer owning the menu).

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/NodeRGBA.h"

namespace eng {

using SEL_MenuHandler = void (Ref::*)(Ref*);

class MenuItem : public NodeRGBA {
 public:
  static MenuItem* create();
  template <class T>
  static MenuItem* create(T* target, void (T::*selector)(Ref*)) {
    MenuItem* item = create();
    if (item) item->setTarget(target, selector);
    return item;
  }

  // Calls the call-back with this item as sender, if enabled.
  virtual void activate();
  virtual void selected() { m_selected = true; }
  virtual void unselected() { m_selected = false; }
  bool isSelected() const { return m_selected; }
  virtual void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const { return m_enabled; }

  template <class T>
  void setTarget(T* target, void (T::*selector)(Ref*)) {
    m_callback = bindHandler(target, selector);
  }
  void setCallback(std::function<void(Ref*)> callback) { m_callback = std::move(callback); }

  // The item's area in its parent's space (position and anchor applied; scale and rotation not).
  Rect rect() const;

 protected:
  MenuItem() = default;
  // The selector called on the (not retained) target; empty when either is missing.
  template <class T>
  static std::function<void(Ref*)> bindHandler(T* target, void (T::*selector)(Ref*)) {
    static_assert(std::is_base_of_v<Ref, T>, "menu call-back target must be a Ref");
    if (!target || !selector) return nullptr;
    return [target, selector](Ref* sender) { (target->*selector)(sender); };
  }
  std::function<void(Ref*)> m_callback;
  bool m_selected = false;
  bool m_enabled = true;
};

// An item shown by up to three nodes (normal, selected, disabled); any node will do. The nodes
// become children of the item; a replaced one is removed with clean-up.
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
  template <class T>
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, T* target,
                                void (T::*selector)(Ref*)) {
    MenuItemSprite* item = create(normal, selected, disabled);
    if (item) item->setTarget(target, selector);
    return item;
  }
  virtual bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled);

  virtual void setNormalImage(Node* image);
  Node* getNormalImage() const { return m_normal; }
  virtual void setSelectedImage(Node* image);
  Node* getSelectedImage() const { return m_selectedImage; }
  virtual void setDisabledImage(Node* image);
  Node* getDisabledImage() const { return m_disabled; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  // Passed on to the images that take colour and opacity.
  void setColor(const Color3B& color) override;
  void setOpacity(uint8_t opacity) override;

 protected:
  MenuItemSprite() = default;
  void replaceImage(Node*& slot, Node* image, int tag);
  void updateImagesVisibility();

  Node* m_normal = nullptr;  // children
  Node* m_selectedImage = nullptr;
  Node* m_disabled = nullptr;
};

// MenuItemSprite over sprites made from picture files.
class MenuItemImage : public MenuItemSprite {
 public:
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile = "");
  template <class T>
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile, T* target, void (T::*selector)(Ref*)) {
    MenuItemImage* item = create(normalFile, selectedFile, disabledFile);
    if (item) item->setTarget(target, selector);
    return item;
  }
  virtual bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                             const std::string& disabledFile);

 protected:
  MenuItemImage() = default;
};

// Cycles through its sub-items on each activation, then calls the call-back.
class MenuItemToggle : public MenuItem {
 public:
  static MenuItemToggle* createWithItems(const std::vector<MenuItem*>& items);
  template <class T>
  static MenuItemToggle* create(T* target, void (T::*selector)(Ref*), const std::vector<MenuItem*>& items) {
    MenuItemToggle* item = createWithItems(items);
    if (item) item->setTarget(target, selector);
    return item;
  }
  virtual bool initWithItems(const std::vector<MenuItem*>& items);

  void setSelectedIndex(unsigned index);
  unsigned getSelectedIndex() const { return m_selectedIndex; }
  MenuItem* getSelectedItem() const;
  const RefVector<MenuItem>& getSubItems() const { return m_subItems; }

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  MenuItemToggle() = default;
  RefVector<MenuItem> m_subItems;
  unsigned m_selectedIndex = 0;
};

}  // namespace eng
