#pragma once

// The studio's image menu item: normal, selected and disabled images like the engine's image item,
// plus what the animated menus need: separate selected, unselected and activation call-backs, and
// images that may come from anywhere (an image is taken away from its previous parent first).
// ZVMenu hit-tests the item's whole subtree, so the images need not fill the item's content size.

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/MenuItem.h"

class ZVMenuItemSprite : public eng::MenuItem {
 public:
  using Callback = std::function<void(eng::Ref*)>;

  static ZVMenuItemSprite* create(eng::Node* normal, eng::Node* selected, eng::Node* disabled = nullptr);
  template <class T>
  static ZVMenuItemSprite* create(eng::Node* normal, eng::Node* selected, eng::Node* disabled, T* target,
                                  void (T::*selector)(eng::Ref*)) {
    ZVMenuItemSprite* item = create(normal, selected, disabled);
    if (item) item->setTarget(target, selector);
    return item;
  }
  template <class T>
  static ZVMenuItemSprite* create(eng::Node* normal, eng::Node* selected, T* target,
                                  void (T::*selector)(eng::Ref*)) {
    return create(normal, selected, nullptr, target, selector);
  }

  // A menu group creates its items with `new` and init().
  ZVMenuItemSprite() = default;
  bool init() override { return initWithNormalSprite(nullptr, nullptr, nullptr); }
  virtual bool initWithNormalSprite(eng::Node* normal, eng::Node* selected, eng::Node* disabled);

  eng::Node* getNormalImage() const { return m_normalImage; }
  virtual void setNormalImage(eng::Node* image);
  eng::Node* getSelectedImage() const { return m_selectedImage; }
  virtual void setSelectedImage(eng::Node* image);
  eng::Node* getDisabledImage() const { return m_disabledImage; }
  virtual void setDisabledImage(eng::Node* image);
  virtual void updateImagesVisibility();

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

  // Passed to the three images; read from the normal image.
  void setColor(const eng::Color3B& color) override;
  const eng::Color3B& getColor() const override;
  void setOpacity(uint8_t opacity) override;
  uint8_t getOpacity() const override;
  void setOpacityModifyRGB(bool modify) override;
  bool isOpacityModifyRGB() const override;

  template <class T>
  void setSelectedCallback(T* target, void (T::*selector)(eng::Ref*)) {
    m_selectedCallback = bindHandler(target, selector);
  }
  template <class T>
  void setUnSelectedCallback(T* target, void (T::*selector)(eng::Ref*)) {
    m_unselectedCallback = bindHandler(target, selector);
  }
  // The item's own activation call-back (ActivateCallBack); activate() itself calls the target
  // given at creation or by setTarget.
  template <class T>
  void setCallback(T* target, void (T::*selector)(eng::Ref*)) {
    m_activationCallback = bindHandler(target, selector);
  }
  void setSelectedCallback(Callback callback) { m_selectedCallback = std::move(callback); }
  void setUnSelectedCallback(Callback callback) { m_unselectedCallback = std::move(callback); }
  void setCallback(Callback callback) { m_activationCallback = std::move(callback); }

  // true: the selected call-back, false: the unselected one; with this item as sender, when set.
  void ActivateSelectedCallback(bool selected);
  void ActivateCallBack();

  void ShowallImages();

  void setTouchNode(eng::Node* node) { m_touchNode = node; }
  eng::Node* getTouchNode() const { return m_touchNode; }
  void setType(int type) { m_type = type; }
  int getType() const { return m_type; }
  void setNormalImageRect(const eng::Rect& rect) { m_normalImageRect = rect; }
  const eng::Rect& getNormalImageRect() const { return m_normalImageRect; }
  void setInitialState(eng::ActionInterval* action) { m_initialState = action; }
  eng::ActionInterval* getInitialState() const { return m_initialState.get(); }

 private:
  // Calls a call-back while keeping this item alive (the call-back may rebuild the menu).
  void invoke(const Callback& callback);
  // Takes the image out of the slot; the old one leaves (with clean-up) when it still is a child.
  void dropImage(eng::Node*& slot);

  eng::Node* m_normalImage = nullptr;  // children
  eng::Node* m_selectedImage = nullptr;
  eng::Node* m_disabledImage = nullptr;
  eng::Rect m_normalImageRect;
  eng::Node* m_touchNode = nullptr;  // stored only
  Callback m_selectedCallback;
  Callback m_unselectedCallback;
  Callback m_activationCallback;
  eng::RefPtr<eng::ActionInterval> m_initialState;
  int m_type = -1;
};
