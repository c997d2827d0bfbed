/*
 * Rebuilds a menu's children from the item list and moves them from state to state. Children are
 * found by tag, which is the item index. The state changes are made in prepare; the ends of appear
 * and released actions and the items' touches lead back into it, and stop_action_callback closes
 * an activation by telling the screen. m_shownState records what a child is animating, and
 * m_activatedIndex carries the chosen item across its released animation. The item list must be
 * created before items are put in, and a menu must be set before touches can change a state.
 */
#include "framework/zvhMenuGroup.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "framework/NodeAttach.h"
#include "framework/OwnedSlots.h"
#include "framework/ZVMenu.h"
#include "framework/ZVMenuItemSprite.h"
#include "framework/ZVMenuItemToggle.h"
#include "framework/zvhAnim.h"
#include "framework/zvhAsset.h"
#include "framework/zvhMenuAnim.h"
#include "framework/zvhMenuFrame.h"

namespace {

enum State { kAppear = 0, kIdle = 1, kPressed = 2, kReleased = 3 };

// The visuals an animated state left on a menu child go, and its actions stop.
void clearChild(eng::Node* child) {
  child->stopAllActions();
  child->removeAllChildrenWithCleanup(false);
}

}  // namespace

zvhMenuGroup::zvhMenuGroup() = default;

zvhMenuGroup::~zvhMenuGroup() {
  // The items go first, while the nodes in their containers still have their assets; the assets
  // are deleted last.
  m_items.clear();
  m_menu = nullptr;
  m_ownedAssets.clear();
}

void zvhMenuGroup::CreateMenuAnim() {
  m_items.clear();
  m_items.resize(m_itemCount);
}

zvhMenuAnim* zvhMenuGroup::getMenuAnim(int index) const {
  return pf::zvhslots::At(m_items, index);
}

void zvhMenuGroup::setMenuAnim(int index, zvhMenuAnim* item) {
  pf::zvhslots::Put(m_items, index, item);
}

void zvhMenuGroup::adoptAsset(std::unique_ptr<zvhAsset> asset) {
  if (asset) m_ownedAssets.push_back(std::move(asset));
}

int zvhMenuGroup::getSavedToggleIndex(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_savedToggleIndexes.size()) return 0;
  return m_savedToggleIndexes[static_cast<size_t>(index)];
}

int zvhMenuGroup::getShownState(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_shownState.size()) return -1;
  return m_shownState[static_cast<size_t>(index)];
}

// The flag on the last item, or on one followed by an empty slot, forms no pair, so that item is
// handled as a plain image item.
bool zvhMenuGroup::isPair(int index) const {
  const zvhMenuAnim* item = getMenuAnim(index);
  return item && item->toggle && getMenuAnim(index + 1) != nullptr;
}

int zvhMenuGroup::indexOf(const eng::Node* node) const {
  if (!node) return -1;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const zvhMenuAnim* item = m_items[i].get();
    if (item && (item->getMenuItemSprite() == node || item->getMenuItemToggle() == node))
      return static_cast<int>(i);
  }
  return -1;
}

// Both tests are needed: the recorded state says which animation was started, the action count
// whether it is still running.
bool zvhMenuGroup::isAnimating(int index, int state, const eng::Node* child) const {
  return getShownState(index) == state && child && child->numberOfRunningActions() > 0;
}

void zvhMenuGroup::hideItem(int index) {
  zvhMenuAnim* item = getMenuAnim(index);
  if (!item) return;
  clearChild(item->getMenuItemSprite());
  if (static_cast<size_t>(index) < m_shownState.size()) m_shownState[static_cast<size_t>(index)] = -1;
}

ZVMenu* zvhMenuGroup::getPreparedMenu(ZVMenu* menu) {
  if (!menu) return nullptr;
  menu->removeAllChildrenWithCleanup(false);
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (!m_items[i]) continue;
    ZVMenuItemSprite* image = m_items[i]->getMenuItemSprite();
    image->removeAllChildrenWithCleanup(false);
    pf::zvhnodes::Attach(menu, image, 0, static_cast<int>(i));
  }
  m_menu = menu;
  m_shownState.assign(m_items.size(), -1);
  return menu;
}

void zvhMenuGroup::runMenu(ZVMenu* menu, int returnToIdle) {
  if (!menu) return;
  eng::RefPtr<zvhMenuGroup> keep(this);
  m_returnToIdle = returnToIdle;
  m_lastIndex = 0;
  m_activatedIndex = -1;
  menu->removeAllChildrenWithCleanup(false);
  const int count = static_cast<int>(m_items.size());
  for (int i = 0; i < count; ++i) {
    zvhMenuAnim* item = getMenuAnim(i);
    if (!item) continue;
    // The menu is rebuilt from scratch: nothing of an earlier run stays on the items.
    clearChild(item->getMenuItemSprite());
    // If item 0 of three starts a pair, the menu gets children with tags 0 and 2 and none with tag
    // 1.
    if (isPair(i)) {
      ZVMenuItemToggle* toggle = item->getMenuItemToggle();
      clearChild(toggle);
      // With the sub-items gone, prepare finds no selection to carry over, and the toggle starts
      // from the saved index 0 set below.
      toggle->setSubItems({});
      pf::zvhnodes::Attach(menu, toggle, 0, i);
      toggle->setGroupIndex(i);
      ++i;  // the pair's second item becomes the toggle's second state
      if (zvhMenuAnim* second = getMenuAnim(i)) clearChild(second->getMenuItemSprite());
    } else {
      pf::zvhnodes::Attach(menu, item->getMenuItemSprite(), 0, i);
    }
  }
  m_savedToggleIndexes.assign(m_items.size(), 0);
  m_shownState.assign(m_items.size(), -1);
  m_menu = menu;
  PrepareState(menu, kAppear, -1);
}

void zvhMenuGroup::PrepareState(ZVMenu* menu, int state, int only) {
  prepare(menu, state, only, true);
}

namespace {

// The image item of a static state: normal image the idle visual, selected image the pressed one,
// activation the group's release call-back.
void setUpImage(zvhMenuGroup* group, ZVMenuItemSprite* image, zvhMenuAnim* item) {
  zvhMenuFrame* idle = item->getMenuFrame(kIdle);
  image->setEnabled(true);
  // Both images are cleared first, so a missing idle or pressed record leaves none rather than the
  // image of an earlier preparation.
  image->setSelectedImage(nullptr);
  image->setNormalImage(nullptr);
  if (idle) {
    idle->Update({});
    idle->getContainer()->setVisible(true);
    image->setNormalImage(idle->getContainer());
  }
  if (zvhMenuFrame* pressed = item->getMenuFrame(kPressed)) {
    pressed->Update({});
    pressed->getContainer()->setVisible(true);
    image->setSelectedImage(pressed->getContainer());
  }
  image->setTarget(group, &zvhMenuGroup::menu_release_callback);
}

}  // namespace

// Goes through the items once, taking a pair as one step under its first index. A static record
// changes the child in the idle state only; an animated one replaces what the child shows and is
// noted in m_shownState. The two local references keep the group and the menu alive until the pass
// ends.
void zvhMenuGroup::prepare(ZVMenu* menu, int state, int only, bool hideOthers) {
  if (!menu) return;
  eng::RefPtr<zvhMenuGroup> keep(this);
  eng::RefPtr<ZVMenu> keepMenu(menu);
  bool appearStarted = false;
  bool releasedStarted = false;
  const int count = static_cast<int>(m_items.size());
  if (m_shownState.size() != m_items.size()) m_shownState.assign(m_items.size(), -1);
  for (int i = 0; i < count; ++i) {
    zvhMenuAnim* item = getMenuAnim(i);
    if (!item) continue;
    const bool pair = isPair(i);
    if (only != -1 && i != only) {
      // A touch passes false, so the neighbours keep playing. The released state of a single item
      // passes true, which clears the visuals of the other image items.
      if (hideOthers) {
        hideItem(i);
        if (pair) hideItem(i + 1);
      }
      if (pair) ++i;
      continue;
    }
    zvhMenuFrame* record = item->getMenuFrame(state);
    eng::Node* child = menu->getChildByTag(i);
    const int kind = record ? record->kind : zvhMenuFrame::kNone;
    // A pair shows its visuals through the toggle, as static ones.
    const bool isStatic = kind == zvhMenuFrame::kFrame || (pair && kind == zvhMenuFrame::kAnim);
    if (kind != zvhMenuFrame::kFrame && kind != zvhMenuFrame::kAnim) {
      if (pair) ++i;
      continue;  // no visual for this state, or no such state record
    }
    if (!child) return;
    // An item still playing its appear animation goes idle when that animation ends.
    if (state == kIdle && only == -1 && isAnimating(i, kAppear, child)) {
      if (pair) ++i;
      continue;
    }

    // A pair with a visual ends here, so it counts neither as an appear nor as a released
    // animation after the loop.
    if (isStatic) {
      if (state == kIdle && pair) {
        auto* toggle = dynamic_cast<ZVMenuItemToggle*>(child);
        zvhMenuAnim* second = getMenuAnim(i + 1);
        if (!toggle) return;
        toggle->setPosition(record->x, record->y);
        toggle->setMenu(menu);
        // A toggle prepared again keeps the sub-item it shows.
        if (!toggle->getSubItems().empty() && static_cast<size_t>(i) < m_savedToggleIndexes.size()) {
          m_savedToggleIndexes[static_cast<size_t>(i)] = static_cast<int>(toggle->getSelectedIndex());
        }
        setUpImage(this, item->getMenuItemSprite(), item);
        toggle->setTarget(this, &zvhMenuGroup::menu_release_callback);
        setUpImage(this, second->getMenuItemSprite(), second);
        ZVMenuItemSprite* first = item->getMenuItemSprite();
        ZVMenuItemSprite* other = second->getMenuItemSprite();
        // A non-zero initialIndex puts the second item's image first, so index 0 of the toggle
        // then stands for item i + 1, and saved indexes count in that order.
        if (toggle->initialIndex != 0) std::swap(first, other);
        toggle->initWithItem(first);
        toggle->addSubItem(other);
        if (getSavedToggleIndex(i) == 1) toggle->setSelectedIndex(1);
      } else if (state == kIdle) {
        auto* image = dynamic_cast<ZVMenuItemSprite*>(child);
        if (!image) return;
        image->setPosition(record->x, record->y);
        setUpImage(this, image, item);
      }
      if (pair) ++i;
      continue;
    }

    // Animated state of an image item.
    auto* image = dynamic_cast<ZVMenuItemSprite*>(child);
    if (!image) return;
    image->setPosition(record->x, record->y);
    image->onEnter();
    zvhAnim* anim = record->anim;
    eng::ActionInterval* action = anim ? anim->getStoredAction() : nullptr;
    int& shown = m_shownState[static_cast<size_t>(i)];
    switch (state) {
      case kAppear:
        clearChild(image);
        shown = -1;
        if (!action) break;
        anim->ResetAnim();
        image->runAction(eng::Sequence::create(
            {action, eng::CallFunc::createWithNode([this](eng::Node* node) { action_finish_callback(node); },
                                                   this)}));
        shown = kAppear;
        appearStarted = true;
        break;
      case kIdle:
        image->setEnabled(true);
        if (!isAnimating(i, kIdle, image)) {
          clearChild(image);
          shown = -1;
          if (action) {
            anim->ResetAnim();
            image->runAction(eng::RepeatForever::create(action));
            shown = kIdle;
          }
        }
        image->setTarget(this, &zvhMenuGroup::menu_release_callback);
        image->setSelectedCallback(this, &zvhMenuGroup::menu_selected_callback);
        image->setUnSelectedCallback(this, &zvhMenuGroup::menu_unselected_callback);
        break;
      case kPressed:
        if (isAnimating(i, kPressed, image)) break;
        clearChild(image);
        shown = -1;
        if (!action) break;
        image->runAction(eng::RepeatForever::create(action));
        shown = kPressed;
        break;
      case kReleased:
        if (eng::Node* normal = image->getNormalImage()) normal->setVisible(false);
        clearChild(image);
        shown = -1;
        if (!action) break;
        anim->ResetAnim();
        // When releaseAll starts several of these, the first to end calls stop_action_callback,
        // which stops the actions of the other children, so the screen is told once.
        image->runAction(eng::Sequence::create(
            {action, eng::CallFunc::create(this, &zvhMenuGroup::stop_action_callback)}));
        shown = kReleased;
        releasedStarted = true;
        break;
      default:
        break;
    }
  }
  // Without an appear animation the menu goes idle at once, and without a released one the
  // activation is reported at once, since no action is there to end and call back. A menu of
  // static frames thus passes from runMenu straight to idle.
  if (state == kAppear && !appearStarted) prepare(menu, kIdle, -1, true);
  if (state == kReleased && !releasedStarted) stop_action_callback();
}

void zvhMenuGroup::touchState(eng::Ref* sender, int state) {
  auto* node = dynamic_cast<eng::Node*>(sender);
  const int i = indexOf(node);
  if (i < 0 || !m_menu || static_cast<size_t>(i) >= m_shownState.size()) return;
  if (isAnimating(i, state, node)) return;  // the finger moved inside the item: keep playing
  eng::RefPtr<zvhMenuGroup> keep(this);
  clearChild(node);
  m_shownState[static_cast<size_t>(i)] = -1;
  prepare(m_menu.get(), state, i, false);
}

void zvhMenuGroup::menu_selected_callback(eng::Ref* sender) {
  touchState(sender, kPressed);
}

void zvhMenuGroup::menu_unselected_callback(eng::Ref* sender) {
  touchState(sender, kIdle);
}

void zvhMenuGroup::menu_release_callback(eng::Ref* sender) {
  auto* node = dynamic_cast<eng::Node*>(sender);
  const int i = indexOf(node);
  if (i < 0) return;
  // Kept here because stop_action_callback receives no node when the released animation ends.
  m_activatedIndex = i;
  action_finish_callback(node, kReleased);
}

void zvhMenuGroup::action_finish_callback(eng::Node* node) {
  action_finish_callback(node, kIdle);
}

void zvhMenuGroup::action_finish_callback(eng::Node* node, int state) {
  const int i = indexOf(node);
  if (i < 0 || !m_menu) return;
  eng::RefPtr<zvhMenuGroup> keep(this);
  clearChild(node);
  if (static_cast<size_t>(i) < m_shownState.size()) m_shownState[static_cast<size_t>(i)] = -1;
  PrepareState(m_menu.get(), state, state == kReleased && !releaseAll ? i : -1);
}

void zvhMenuGroup::stop_action_callback() {
  if (!m_menu) return;
  // The screen's call-backs below may give up the group or start another menu on it, so both are
  // held until the function returns.
  eng::RefPtr<zvhMenuGroup> keep(this);
  eng::RefPtr<ZVMenu> menu(m_menu);
  const int count = static_cast<int>(m_items.size());
  for (int i = 0; i < count; ++i) {
    eng::Node* child = menu->getChildByTag(i);
    if (!child) continue;
    child->removeAllChildrenWithCleanup(false);
    if (auto* toggle = dynamic_cast<ZVMenuItemToggle*>(child)) {
      if (static_cast<size_t>(i) < m_savedToggleIndexes.size()) {
        // Saved before the sub-items are emptied, because prepare then finds an empty list and
        // restores the choice from this value.
        m_savedToggleIndexes[static_cast<size_t>(i)] = static_cast<int>(toggle->getSelectedIndex());
      }
      toggle->setSubItems({});
    } else if (auto* image = dynamic_cast<ZVMenuItemSprite*>(child)) {
      image->setSelectedImage(nullptr);
    }
    clearChild(child);
    if (static_cast<size_t>(i) < m_shownState.size()) m_shownState[static_cast<size_t>(i)] = -1;
  }

  // The item whose released state ended; without one, the item the last touch entered.
  int found = m_activatedIndex;
  m_activatedIndex = -1;
  // A pair's second item has an index but no child with that tag, so such an index falls back to
  // the menu's last item.
  if (found < 0 || !menu->getChildByTag(found)) {
    found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
      eng::Node* child = menu->getChildByTag(i);
      if (child && child == menu->getLastItem()) found = i;
    }
  }
  if (found >= 0) {
    eng::Node* child = menu->getChildByTag(found);
    if (auto* toggle = dynamic_cast<ZVMenuItemToggle*>(child))
      toggle->ActivateCallBack();
    else if (auto* image = dynamic_cast<ZVMenuItemSprite*>(child))
      image->ActivateCallBack();
    m_lastIndex = found;
  }
  // If no item was found, this is still the index of the previous activation, or 0 after runMenu.
  // It is set before the menu's call-back, which can then read it.
  menu->selectedIndex = m_lastIndex;
  menu->ActivateCallBack();
  // The call-back may have run the group on another menu; the old one is then left as it is.
  if (m_returnToIdle == 1 && m_menu == menu) PrepareState(menu.get(), kIdle, -1);
}
