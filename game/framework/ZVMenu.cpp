/*
 * Builds menus from lists of items and follows one touch across them. A touch that begins on an
 * item turns m_tracking on; moves change the selected item, the end of the touch activates the
 * item still selected, and a cancel only unselects it. Looking up an item is not neutral, since
 * itemForTouch fires the selected call-back of an image item. Handlers may take the menu down, so
 * the touch methods hold a reference to it while they run.
 */
#include "framework/ZVMenu.h"

#include <utility>

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "framework/ZVMenuItemSprite.h"
#include "framework/ZVMenuItemToggle.h"
#include "framework/ZVNode.h"

ZVMenu* ZVMenu::create() {
  return createWithArray({});
}

ZVMenu* ZVMenu::createWithItem(eng::MenuItem* item) {
  return create({item});
}

ZVMenu* ZVMenu::create(std::initializer_list<eng::MenuItem*> items) {
  std::vector<eng::MenuItem*> list;
  for (eng::MenuItem* item : items) {
    if (!item) break;
    list.push_back(item);
  }
  return createWithArray(list);
}

ZVMenu* ZVMenu::createWithItems(eng::MenuItem* first, std::initializer_list<eng::MenuItem*> rest) {
  std::vector<eng::MenuItem*> list;
  // A null first item gives an empty menu, even when the rest holds items.
  if (first) {
    list.push_back(first);
    for (eng::MenuItem* item : rest) {
      if (!item) break;
      list.push_back(item);
    }
  }
  return createWithArray(list);
}

ZVMenu* ZVMenu::createWithArray(const std::vector<eng::MenuItem*>& items) {
  auto* menu = new ZVMenu();
  return eng::autoreleased(menu, menu->initWithArray(items));
}

bool ZVMenu::initWithArray(const std::vector<eng::MenuItem*>& items) {
  if (!eng::Menu::initWithArray(items)) return false;
  ignoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(eng::Director::getInstance()->getWinSize());
  m_lastItem = nullptr;
  m_selectedItem = nullptr;
  m_tracking = false;
  return true;
}

void ZVMenu::setColor(const eng::Color3B& color) {
  m_colour = color;
  for (eng::Node* child : m_children) {
    if (auto* c = dynamic_cast<eng::RGBAProtocol*>(child)) c->setColor(color);
  }
}

void ZVMenu::setOpacity(uint8_t opacity) {
  m_opacity = opacity;
  for (eng::Node* child : m_children) {
    if (auto* c = dynamic_cast<eng::RGBAProtocol*>(child)) c->setOpacity(opacity);
  }
}

void ZVMenu::ActivateCallBack() {
  if (!m_callback) return;
  eng::RefPtr<ZVMenu> keep(this);  // the screen may take the menu down in its handler
  // The copy keeps the running function alive if the handler sets another call-back.
  const Callback copy = m_callback;
  copy(this);
}

void ZVMenu::alignItemsVerticallyWithPadding(float padding) {
  // Starting at minus one padding cancels the extra one added after the last child. Two children
  // 20 high with padding 5 total 45, so their centres lie at 12.5 and -12.5.
  float total = -padding;
  for (const eng::Node* child : m_children)
    total += child->getContentSize().height * child->getScaleY() + padding;
  float y = total / 2.f;
  for (eng::Node* child : m_children) {
    const float h = child->getContentSize().height * child->getScaleY();
    child->setPosition({0.f, y - h / 2.f});
    y -= h + padding;
  }
}

void ZVMenu::alignItemsHorizontallyWithPadding(float padding) {
  float total = -padding;
  for (const eng::Node* child : m_children)
    total += child->getContentSize().width * child->getScaleX() + padding;
  // The row runs from its left edge to the right: widths 10 and 30 with padding 5 total 45 and put
  // the centres at -17.5 and 7.5.
  float x = -total / 2.f;
  for (eng::Node* child : m_children) {
    const float w = child->getContentSize().width * child->getScaleX();
    child->setPosition({x + w / 2.f, 0.f});
    x += w + padding;
  }
}

eng::MenuItem* ZVMenu::itemForTouch(eng::Touch* touch) {
  return itemForTouch(touch, touch ? touch->getLocation() : eng::Vec2{});
}

eng::MenuItem* ZVMenu::itemForTouch(eng::Touch*, const eng::Vec2& point) {
  for (eng::Node* child : m_children) {
    if (!child) break;
    if (auto* image = dynamic_cast<ZVMenuItemSprite*>(child)) {
      if (image->isVisible() && ZVNode::ContainsPoint(image, point)) {
        image->ActivateSelectedCallback(true);
        return image;
      }
    } else if (auto* toggle = dynamic_cast<ZVMenuItemToggle*>(child)) {
      if (toggle->isVisible() && ZVNode::ContainsPoint(toggle, point)) return toggle;
    }
  }
  return nullptr;
}

void ZVMenu::leave(eng::MenuItem* item) {
  // Toggles and null fail the cast, so callers need not check what the finger was on.
  if (auto* image = dynamic_cast<ZVMenuItemSprite*>(item)) image->ActivateSelectedCallback(false);
}

bool ZVMenu::onTouchBegan(eng::Touch* touch) {
  // While one touch is tracked a second is refused, so m_selectedItem belongs to a single finger.
  if (m_tracking || !isVisible() || !m_enabled || !isVisibleInHierarchy()) return false;
  eng::RefPtr<ZVMenu> keep(this);
  eng::MenuItem* item = itemForTouch(touch);
  m_selectedItem = item;
  m_lastItem = item;
  if (!item) return false;
  m_tracking = true;
  item->selected();
  return true;
}

void ZVMenu::onTouchMoved(eng::Touch* touch) {
  if (!m_tracking) return;
  eng::RefPtr<ZVMenu> keep(this);
  // The lookup comes first, so a newly entered image item fires its selected call-back before the
  // old one fires its unselected call-back. It also fires again on each move that stays on the
  // same image item.
  eng::MenuItem* item = itemForTouch(touch);
  if (item == m_selectedItem) return;
  leave(m_lastItem);
  if (m_selectedItem) m_selectedItem->unselected();
  // May become null when the finger is off the items; tracking goes on, so sliding back onto an
  // item selects it again.
  m_selectedItem = item;
  m_lastItem = item;
  if (item) item->selected();
}

void ZVMenu::onTouchEnded(eng::Touch*) {
  if (!m_tracking) return;
  m_tracking = false;
  // The selection is cleared before any handler runs, so a handler finds no touch in progress.
  eng::MenuItem* item = std::exchange(m_selectedItem, nullptr);
  if (!item) return;
  eng::RefPtr<ZVMenu> keep(this);
  eng::RefPtr<eng::MenuItem> keepItem(item);
  // Read before unselected(), so that the state at the moment of release decides.
  const bool enabled = item->isEnabled();
  item->unselected();
  // A disabled image item is not activated (a disabled toggle still reports); without this its
  // pressed state would stay on.
  if (!enabled && dynamic_cast<ZVMenuItemSprite*>(item)) {
    leave(item);
    return;
  }
  item->activate();
}

void ZVMenu::onTouchCancelled(eng::Touch*) {
  if (!m_tracking) return;
  m_tracking = false;
  eng::MenuItem* item = std::exchange(m_selectedItem, nullptr);
  if (!item) return;
  eng::RefPtr<ZVMenu> keep(this);
  eng::RefPtr<eng::MenuItem> keepItem(item);
  item->unselected();
  leave(item);
}

void ZVMenu::onExit() {
  if (m_tracking && m_selectedItem) m_selectedItem->unselected();
  m_selectedItem = nullptr;
  // Later moves or the end of the same touch then return at once.
  m_tracking = false;
  eng::Layer::onExit();
}

void ZVMenu::removeChild(eng::Node* child, bool cleanup) {
  // These pointers own nothing, so they are cleared before the base class can release the child.
  // Tracking stays on, and the finger can still move to another item.
  if (child && child == m_selectedItem) m_selectedItem = nullptr;
  if (child && child == m_lastItem) m_lastItem = nullptr;
  eng::Layer::removeChild(child, cleanup);
}

void ZVMenu::removeAllChildrenWithCleanup(bool cleanup) {
  m_selectedItem = nullptr;
  m_lastItem = nullptr;
  eng::Layer::removeAllChildrenWithCleanup(cleanup);
}
