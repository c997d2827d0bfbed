/*
 * Implements the items a menu selects and activates, from the bare call-back holder to items shown
 * by images and a toggle. An image item keeps up to three child nodes and, after each change of
 * state or image, recomputes which one is visible. A toggle holds a list of sub-items but has only
 * the current one as its child, swapping it on activation before the call-back runs. The overrides
 * call the MenuItem version first, since the flags it sets decide what is shown.
 */
#include "engine/scene/MenuItem.h"

#include "engine/actions/Action.h"
#include "engine/base/Assert.h"
#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {
constexpr int kNormalTag = 1;
constexpr int kSelectedTag = 2;
constexpr int kDisabledTag = 3;
// The toggle's shown sub-item; callers look it up by this tag.
constexpr int kCurrentItemTag = static_cast<int>(0xc0c05001u);
}  // namespace

// --- MenuItem ----------------------------------------------------------------------------------

MenuItem* MenuItem::create() {
  auto* item = new MenuItem;
  bool ok = item->init();
  if (ok) item->setAnchorPoint({0.5f, 0.5f});
  return autoreleased(item, ok);
}

void MenuItem::activate() {
  if (!m_enabled || !m_callback) return;
  // The call-back may remove this item (or its whole menu).
  RefPtr<MenuItem> keep(this);
  // Calls a copy, because the call-back may itself set a new one on this item, which would destroy
  // the function object while it is running.
  auto callback = m_callback;
  callback(this);
}

// The anchor is a fraction of the size: an item of 40 x 20 at (100, 50) with anchor (0.5, 0.5)
// gives the rectangle at (80, 40), 40 x 20.
Rect MenuItem::rect() const {
  return {m_position.x - m_contentSize.width * m_anchorPoint.x,
          m_position.y - m_contentSize.height * m_anchorPoint.y, m_contentSize.width, m_contentSize.height};
}

// --- MenuItemSprite ----------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
  auto* item = new MenuItemSprite;
  return autoreleased(item, item->initWithNormalSprite(normal, selected, disabled));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled) {
  if (!NodeRGBA::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

// Puts a node into one of the three slots, which is passed by reference so that the member itself
// changes. A null image empties the slot. A node that already has a parent is refused and the slot
// keeps its old node; this includes passing the same node for two states, since the first slot has
// already made it a child.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
  if (image == slot) return;
  if (image) {
    if (image->getParent()) {
      logError("menu item image already has a parent");
      PF_ASSERT(image->getParent() == nullptr, "give each menu item its own image node");
      return;
    }
    addChild(image, 0, tag);
    // Lines up the image's bottom-left corner with the item's origin, where the touch area also
    // starts.
    image->setAnchorPoint({0, 0});
  }
  if (slot) removeChild(slot, true);
  // The slot must be updated before the visibility pass, which would otherwise touch the removed
  // node.
  slot = image;
  updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(m_normal, image, kNormalTag);
  // Only the normal image sets the item's size and thus its touch area; larger selected or
  // disabled images don't extend it. Emptying the slot leaves the old size.
  if (m_normal) setContentSize(m_normal->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
  replaceImage(m_selectedImage, image, kSelectedTag);
}

void MenuItemSprite::setDisabledImage(Node* image) {
  replaceImage(m_disabled, image, kDisabledTag);
}

// Picks one node and hides the others. The normal image stands in for a missing one: a disabled
// item without a disabled image shows the normal one, even while selected.
void MenuItemSprite::updateImagesVisibility() {
  Node* shown = m_normal;
  if (!m_enabled && m_disabled)
    shown = m_disabled;
  else if (m_enabled && m_selected && m_selectedImage)
    shown = m_selectedImage;
  for (Node* image : {m_normal, m_selectedImage, m_disabled})
    if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

void MenuItemSprite::setColor(const Color3B& color) {
  MenuItem::setColor(color);
  // The cast yields null for empty slots as well as for nodes without colour, so both are skipped.
  for (Node* image : {m_normal, m_selectedImage, m_disabled})
    if (auto* c = dynamic_cast<RGBAProtocol*>(image)) c->setColor(color);
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
  MenuItem::setOpacity(opacity);
  for (Node* image : {m_normal, m_selectedImage, m_disabled})
    if (auto* c = dynamic_cast<RGBAProtocol*>(image)) c->setOpacity(opacity);
}

// --- MenuItemImage -----------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile) {
  auto* item = new MenuItemImage;
  return autoreleased(item, item->initWithFiles(normalFile, selectedFile, disabledFile));
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile) {
  Sprite* normal = Sprite::create(normalFile);
  // Only the normal picture is required. If another one can't be made, its slot stays empty and
  // the normal picture is shown for that state.
  if (!normal) return false;
  Sprite* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
  Sprite* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
  return initWithNormalSprite(normal, selected, disabled);
}

// --- MenuItemToggle ----------------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::createWithItems(const std::vector<MenuItem*>& items) {
  auto* item = new MenuItemToggle;
  return autoreleased(item, item->initWithItems(items));
}

bool MenuItemToggle::initWithItems(const std::vector<MenuItem*>& items) {
  if (items.empty() || std::find(items.begin(), items.end(), nullptr) != items.end()) {
    logError("MenuItemToggle: needs at least one item and no null ones");
    return false;
  }
  if (!NodeRGBA::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  m_subItems.assign(items.begin(), items.end());
  // An index no item can have. With the default 0, setSelectedIndex(0) would see no change and
  // return without adding the first sub-item.
  m_selectedIndex = UINT32_MAX;
  setSelectedIndex(0);
  return true;
}

MenuItem* MenuItemToggle::getSelectedItem() const {
  // The range check returns null for the starting index UINT32_MAX, so the first setSelectedIndex
  // has no old item to remove.
  return m_selectedIndex < m_subItems.size() ? m_subItems[m_selectedIndex].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
  if (index >= m_subItems.size() || index == m_selectedIndex) return;
  // Removed without clean-up, since the sub-item remains in the list and will be shown again.
  if (MenuItem* old = getSelectedItem()) removeChild(old, false);
  m_selectedIndex = index;
  MenuItem* item = m_subItems[index].get();
  // Frees the sub-item from whatever parent it has, as addChild below needs a node without one.
  if (item->getParent()) item->removeFromParentAndCleanup(false);
  addChild(item, 0, kCurrentItemTag);
  Size s = item->getContentSize();
  setContentSize(s);
  // Centres a sub-item whose anchor is its middle: for a size of 80 x 30 it goes to (40, 15).
  item->setPosition({s.width / 2.f, s.height / 2.f});
}

void MenuItemToggle::activate() {
  if (!m_enabled) return;
  // Steps first, so the call-back already reads the new index; with three items, index 2 wraps to
  // 0. The step happens even when no call-back is set.
  setSelectedIndex((m_selectedIndex + 1) % static_cast<unsigned>(m_subItems.size()));
  MenuItem::activate();
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  if (MenuItem* item = getSelectedItem()) item->selected();
}

// Menu calls this before activate, so the outgoing sub-item loses its selected look before it is
// swapped out.
void MenuItemToggle::unselected() {
  MenuItem::unselected();
  if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  // Reaches the sub-items not shown as well, so that the next one swapped in has the right state.
  for (auto& item : m_subItems) item->setEnabled(enabled);
}

}  // namespace eng
