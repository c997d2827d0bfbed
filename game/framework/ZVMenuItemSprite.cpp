/*
 * Shows one of up to three child images to match the enabled and pressed state. Each image setter
 * attaches the new node, drops the one its slot held and lets updateImagesVisibility choose what
 * is seen, while selected() and unselected() switch the images directly. A node fills at most one
 * slot at a time. Colour and opacity go to all the images but are read back from the normal one.
 */
#include "framework/ZVMenuItemSprite.h"

#include "framework/NodeAttach.h"

namespace {
constexpr int kNormalTag = 1;
constexpr int kSelectedTag = 2;
constexpr int kDisabledTag = 3;

// Gives null for an empty slot as well as for a node without colour support, so callers need only
// one test.
eng::RGBAProtocol* rgba(eng::Node* node) {
  return dynamic_cast<eng::RGBAProtocol*>(node);
}
}  // namespace

ZVMenuItemSprite* ZVMenuItemSprite::create(eng::Node* normal, eng::Node* selected, eng::Node* disabled) {
  auto* item = new ZVMenuItemSprite();
  return eng::autoreleased(item, item->initWithNormalSprite(normal, selected, disabled));
}

bool ZVMenuItemSprite::initWithNormalSprite(eng::Node* normal, eng::Node* selected, eng::Node* disabled) {
  if (!eng::NodeRGBA::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  // The normal image goes first because the other two setters refuse a node that is already the
  // normal image; passing one node for both leaves the second slot empty.
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  if (m_normalImage) setContentSize(m_normalImage->getContentSize());
  return true;
}

void ZVMenuItemSprite::dropImage(eng::Node*& slot) {
  eng::Node* old = slot;
  slot = nullptr;
  // The node may have been moved to another parent meanwhile, and then it is not this item's to
  // remove.
  if (old && old->getParent() == this) removeChild(old, true);
}

void ZVMenuItemSprite::setNormalImage(eng::Node* image) {
  // An image that was taken away from the item (its children cleared) is put back.
  if (image == m_normalImage && (!image || image->getParent() == this)) return;
  if (image) {
    // An image moving from another slot of this item leaves that slot.
    if (image == m_selectedImage) m_selectedImage = nullptr;
    if (image == m_disabledImage) m_disabledImage = nullptr;
    if (!pf::zvhnodes::Attach(this, image, 0, kNormalTag)) return;
  }
  // When the slot's own image is being put back, dropping it would remove the child just attached.
  if (m_normalImage != image) dropImage(m_normalImage);
  m_normalImage = image;
  if (image) setContentSize(image->getContentSize());
  updateImagesVisibility();
}

void ZVMenuItemSprite::setSelectedImage(eng::Node* image) {
  // Null is let through, since it is how the slot is emptied.
  if (image && (image == m_normalImage || image == m_selectedImage)) return;
  if (image) {
    if (image == m_disabledImage) m_disabledImage = nullptr;
    if (!pf::zvhnodes::Attach(this, image, 0, kSelectedTag)) return;
    image->setAnchorPoint({0.f, 0.f});
  }
  // The slot's current image returned early above, so this cannot remove the node just attached.
  dropImage(m_selectedImage);
  m_selectedImage = image;
  updateImagesVisibility();
}

void ZVMenuItemSprite::setDisabledImage(eng::Node* image) {
  if (image && (image == m_normalImage || image == m_disabledImage)) return;
  if (image) {
    if (image == m_selectedImage) m_selectedImage = nullptr;
    if (!pf::zvhnodes::Attach(this, image, 0, kDisabledTag)) return;
    image->setAnchorPoint({0.f, 0.f});
  }
  dropImage(m_disabledImage);
  m_disabledImage = image;
  updateImagesVisibility();
}

void ZVMenuItemSprite::updateImagesVisibility() {
  // A disabled item without a disabled image goes on showing its normal one. The selected image is
  // hidden in either case, so a change of image or of enabling also ends the pressed look.
  const bool showDisabled = !m_enabled && m_disabledImage;
  if (m_normalImage) m_normalImage->setVisible(!showDisabled);
  if (m_selectedImage) m_selectedImage->setVisible(false);
  if (m_disabledImage) m_disabledImage->setVisible(showDisabled);
}

void ZVMenuItemSprite::selected() {
  eng::MenuItem::selected();
  // Without a normal image nothing is switched. Without a selected image, the normal one also
  // serves as the pressed look.
  if (!m_normalImage) return;
  if (m_disabledImage) m_disabledImage->setVisible(false);
  if (m_selectedImage) {
    m_normalImage->setVisible(false);
    m_selectedImage->setVisible(true);
  } else {
    m_normalImage->setVisible(true);
  }
}

void ZVMenuItemSprite::unselected() {
  eng::MenuItem::unselected();
  if (m_normalImage) m_normalImage->setVisible(true);
  if (m_selectedImage) m_selectedImage->setVisible(false);
  if (m_disabledImage) m_disabledImage->setVisible(false);
}

void ZVMenuItemSprite::setEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  eng::MenuItem::setEnabled(enabled);
  // Must follow the base call, because the choice of image reads m_enabled.
  updateImagesVisibility();
}

void ZVMenuItemSprite::setColor(const eng::Color3B& color) {
  eng::MenuItem::setColor(color);
  for (eng::Node* image : {m_normalImage, m_selectedImage, m_disabledImage}) {
    if (auto* c = rgba(image)) c->setColor(color);
  }
}

const eng::Color3B& ZVMenuItemSprite::getColor() const {
  // The normal image's own colour wins over the stored one, so a colour set directly on that image
  // is what callers see.
  if (auto* c = rgba(m_normalImage)) return c->getColor();
  return eng::MenuItem::getColor();
}

void ZVMenuItemSprite::setOpacity(uint8_t opacity) {
  eng::MenuItem::setOpacity(opacity);
  for (eng::Node* image : {m_normalImage, m_selectedImage, m_disabledImage}) {
    if (auto* c = rgba(image)) c->setOpacity(opacity);
  }
}

uint8_t ZVMenuItemSprite::getOpacity() const {
  if (auto* c = rgba(m_normalImage)) return c->getOpacity();
  return eng::MenuItem::getOpacity();
}

void ZVMenuItemSprite::setOpacityModifyRGB(bool modify) {
  eng::MenuItem::setOpacityModifyRGB(modify);
  for (eng::Node* image : {m_normalImage, m_selectedImage, m_disabledImage}) {
    if (auto* c = rgba(image)) c->setOpacityModifyRGB(modify);
  }
}

bool ZVMenuItemSprite::isOpacityModifyRGB() const {
  if (auto* c = rgba(m_normalImage)) return c->isOpacityModifyRGB();
  return eng::MenuItem::isOpacityModifyRGB();
}

void ZVMenuItemSprite::invoke(const Callback& callback) {
  if (!callback) return;
  // Keeps the item alive until the call-back returns, as the handler may remove it from its menu.
  eng::RefPtr<ZVMenuItemSprite> keep(this);
  const Callback copy = callback;  // the call-back may replace itself
  copy(this);
}

void ZVMenuItemSprite::ActivateSelectedCallback(bool selected) {
  // ZVMenu passes true when it finds the finger on the item and false when the finger leaves or
  // the touch is cancelled.
  invoke(selected ? m_selectedCallback : m_unselectedCallback);
}

void ZVMenuItemSprite::ActivateCallBack() {
  invoke(m_activationCallback);
}

void ZVMenuItemSprite::ShowallImages() {
  for (eng::Node* image : {m_normalImage, m_selectedImage, m_disabledImage}) {
    // Ignores the enabled and pressed state; the images stay visible together until a later call
    // such as unselected() or updateImagesVisibility() sets them again.
    if (image) image->setVisible(true);
  }
}
