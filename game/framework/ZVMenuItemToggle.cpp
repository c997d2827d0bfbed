/*
 * Shows one of several menu items as the child tagged kCurrentItemTag and swaps it when the index
 * changes. setSelectedIndex does the swap both for set-up and for activate(), which steps on, runs
 * the toggle's own call-back and then hands the result to the menu. Press states go to the shown
 * sub-item, while enabling, colour and opacity go to all of them.
 */
#include "framework/ZVMenuItemToggle.h"

#include "engine/actions/Action.h"
#include "framework/NodeAttach.h"
#include "framework/ZVMenu.h"

namespace {
// The shown sub-item's tag.
constexpr int kCurrentItemTag = static_cast<int>(0xc0c05001u);
}  // namespace

ZVMenuItemToggle* ZVMenuItemToggle::create(eng::MenuItem* item) {
  auto* toggle = new ZVMenuItemToggle();
  return eng::autoreleased(toggle, toggle->initWithItem(item));
}

ZVMenuItemToggle* ZVMenuItemToggle::create() {
  return create(nullptr);
}

bool ZVMenuItemToggle::initWithItem(eng::MenuItem* item) {
  if (!eng::NodeRGBA::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  if (eng::Node* shown = getChildByTag(kCurrentItemTag)) removeChild(shown, false);
  setSubItems({});
  if (item) m_subItems.emplace_back(item);
  // setSelectedIndex ignores an index equal to the current one, so without this reset a second
  // init would leave the new item 0 unattached.
  m_selectedIndex = kNoSelection;
  setSelectedIndex(0);
  return true;
}

void ZVMenuItemToggle::addSubItem(eng::MenuItem* item) {
  if (item) m_subItems.emplace_back(item);
}

void ZVMenuItemToggle::setSubItems(const std::vector<eng::MenuItem*>& items) {
  // Built aside first, so an item in both the old and the new list stays referenced while the old
  // list is dropped.
  eng::RefVector<eng::MenuItem> next;
  for (eng::MenuItem* item : items) {
    if (item) next.emplace_back(item);
  }
  m_subItems = std::move(next);
}

eng::MenuItem* ZVMenuItemToggle::getSelectedItem() const {
  return m_selectedIndex < m_subItems.size() ? m_subItems[m_selectedIndex].get() : nullptr;
}

void ZVMenuItemToggle::setSelectedIndex(unsigned index) {
  if (index == m_selectedIndex || m_subItems.empty() || index >= m_subItems.size()) return;
  m_selectedIndex = index;
  if (eng::Node* shown = getChildByTag(kCurrentItemTag)) removeChild(shown, false);
  eng::MenuItem* item = m_subItems[index].get();
  pf::zvhnodes::Attach(this, item, 0, kCurrentItemTag);
  const eng::Size size = item->getContentSize();
  setContentSize(size);
  item->setPosition({size.width / 2.f, size.height / 2.f});
}

void ZVMenuItemToggle::activate() {
  eng::RefPtr<ZVMenuItemToggle> keep(this);  // the call-backs may rebuild the menu
  if (m_enabled && !m_subItems.empty()) {
    // With three sub-items, index 2 goes back to 0. kNoSelection plus 1 wraps to 0, so the first
    // activation shows sub-item 0 when nothing was shown yet.
    setSelectedIndex((m_selectedIndex + 1) % static_cast<unsigned>(m_subItems.size()));
  }
  ActivateCallBack();
  if (m_menu) {
    eng::RefPtr<ZVMenu> keepMenu(m_menu);
    // Both indices are written before the menu's call-back, which can then read them.
    m_menu->selectedIndex = m_groupIndex;
    m_menu->toggleIndex = static_cast<int>(getSelectedIndex());
    m_menu->ActivateCallBack();
  }
}

void ZVMenuItemToggle::ActivateCallBack() {
  if (!m_activationCallback) return;
  // The call-back may replace m_activationCallback while it runs; the copy stays valid until it
  // returns.
  const Callback copy = m_activationCallback;
  copy(this);
}

void ZVMenuItemToggle::selected() {
  eng::MenuItem::selected();
  if (eng::MenuItem* item = getSelectedItem()) item->selected();
}

void ZVMenuItemToggle::unselected() {
  eng::MenuItem::unselected();
  if (eng::MenuItem* item = getSelectedItem()) item->unselected();
}

void ZVMenuItemToggle::setEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  eng::MenuItem::setEnabled(enabled);
  for (auto& item : m_subItems) item->setEnabled(enabled);
}

void ZVMenuItemToggle::setColor(const eng::Color3B& color) {
  m_colour = color;
  for (auto& item : m_subItems) item->setColor(color);
}

void ZVMenuItemToggle::setOpacity(uint8_t opacity) {
  m_opacity = opacity;
  for (auto& item : m_subItems) item->setOpacity(opacity);
}

void ZVMenuItemToggle::setOpacityModifyRGB(bool modify) {
  for (auto& item : m_subItems) item->setOpacityModifyRGB(modify);
}

bool ZVMenuItemToggle::isOpacityModifyRGB() const {
  return !m_subItems.empty() && m_subItems.front()->isOpacityModifyRGB();
}
