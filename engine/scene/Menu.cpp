/*
 * Turns one finger's press, drag and release into the selection and activation of a child item.
 * onTouchBegan picks the item and starts tracking, onTouchMoved shifts the selection, and
 * onTouchEnded activates what is still selected, while a cancel just deselects. m_selectedItem is
 * a plain pointer to a child, so both removal methods clear it before the child goes.
 */
#include "engine/scene/Menu.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"

namespace eng {

Menu* Menu::create() {
  return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
  return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItem(MenuItem* item) {
  return createWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  auto* menu = new Menu;
  return autoreleased(menu, menu->initWithArray(items));
}

bool Menu::init() {
  return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  m_touchMode = TouchMode::OneByOne;
  m_touchPriority = kMenuHandlerPriority;
  m_touchEnabled = true;
  m_enabled = true;
  // Items are placed relative to the screen centre.
  Size win = Director::getInstance()->getWinSize();
  setPosition({win.width / 2.f, win.height / 2.f});
  int z = 0;
  // Later items get a higher z (0, 1, 2...), so they draw on top and are hit first.
  for (MenuItem* item : items) addChild(item, z++);
  return true;
}

void Menu::registerWithTouchDispatcher() {
  Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
}

void Menu::setHandlerPriority(int priority) {
  m_touchPriority = priority;
  TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
  // An unregistered menu just stores the priority; registerWithTouchDispatcher reads it later.
  if (dispatcher->isRegistered(this)) dispatcher->setPriority(priority, this);
}

MenuItem* Menu::itemForTouch(Touch* touch) {
  const Vec2 location = touch->getLocation();
  // Children are sorted back to front, so the reverse walk meets the topmost first.
  for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    Vec2 local = item->convertToNodeSpace(location);
    // The test runs in item space, so scale and rotation count: at scale 2, a touch 150 from the
    // left edge becomes 75 and hits a 100-wide item.
    Rect r{{0, 0}, item->getContentSize()};
    if (r.containsPoint(local)) return item;
  }
  return nullptr;
}

MenuItem* Menu::anyItemForTouch(Touch* touch) {
  const Vec2 location = touch->getLocation();
  for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (!item || !item->isVisible()) continue;
    Vec2 local = item->convertToNodeSpace(location);
    Rect r{{0, 0}, item->getContentSize()};
    if (r.containsPoint(local)) return item;
  }
  return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
  if (m_tracking || !m_enabled || !isVisibleInHierarchy()) return false;
  MenuItem* item = itemForTouch(touch);
  if (!item && m_onDisabledPress) {
    if (MenuItem* refused = anyItemForTouch(touch)) {
      // The handler may remove the item, so hold it during the call.
      RefPtr<MenuItem> keep(refused);
      m_onDisabledPress(refused);
      // m_tracking stays false, so this touch's later events do nothing.
      return true;  // taken, so the board under it does not see the press
    }
  }
  if (!item) return false;
  m_tracking = true;
  m_selectedItem = item;
  item->selected();
  return true;
}

void Menu::onTouchMoved(Touch* touch) {
  if (!m_tracking) return;
  MenuItem* item = itemForTouch(touch);
  if (item == m_selectedItem) return;
  if (m_selectedItem) m_selectedItem->unselected();
  // This may be null: tracking goes on, and the finger can slide back onto an item.
  m_selectedItem = item;
  if (item) item->selected();
}

void Menu::onTouchEnded(Touch*) {
  if (!m_tracking) return;
  m_tracking = false;
  MenuItem* item = m_selectedItem;
  m_selectedItem = nullptr;
  if (!item) return;
  // The press state is already cleared and the item held, because the call-back may remove it.
  RefPtr<MenuItem> keep(item);
  item->unselected();
  item->activate();
}

void Menu::onTouchCancelled(Touch*) {
  if (!m_tracking) return;
  m_tracking = false;
  if (m_selectedItem) m_selectedItem->unselected();
  m_selectedItem = nullptr;
}

void Menu::onExit() {
  // End the press before Layer::onExit unregisters the touch, or the item would stay selected.
  if (m_tracking) onTouchCancelled(nullptr);
  Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
  if (child && child == m_selectedItem) {
    m_selectedItem->unselected();
    m_selectedItem = nullptr;
  }
  Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
  // The selected item goes with the others; a touch still down must not reach it.
  if (m_selectedItem) {
    m_selectedItem->unselected();
    m_selectedItem = nullptr;
  }
  Layer::removeAllChildrenWithCleanup(cleanup);
}

}  // namespace eng
