#pragma once

// The animated menu of a zvh menu file: fills a ZVMenu with one item per item record (a toggle for
// each toggle pair) and drives their states: the appear animations when the menu starts, idle
// (static, or looped) while waiting, pressed while a finger is on an item, released when it is
// activated; only when the released state is over is the screen's call-back called (with the
// menu's selectedIndex set to the item's index), and the menu goes back to idle.
//
// A group is loaded by zvhResourceManager::LoadZVHMenu; the caller holds the one reference and
// gives it up with release() when its scene goes. The group keeps the menu it runs alive.
//
// Each menu child shows one state at a time: starting an animated state stops the one it showed,
// and asking again for the looping state it already shows leaves it running. Pressing and leaving
// an item changes that item only; the others keep what they show.

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class ZVMenu;
class zvhAsset;
class zvhMenuAnim;

class zvhMenuGroup : public eng::Ref {
 public:
  zvhMenuGroup();
  ~zvhMenuGroup() override;

  unsigned getItemCount() const { return m_itemCount; }
  void setItemCount(unsigned count) { m_itemCount = count; }
  void CreateMenuAnim();
  zvhMenuAnim* getMenuAnim(int index) const;
  // Takes ownership; an index outside the list is ignored (and the item deleted).
  void setMenuAnim(int index, zvhMenuAnim* item);

  // Fills `menu` and starts the appear state; `returnToIdle` 1 brings the menu back to idle after
  // each activation (every screen passes 1).
  void runMenu(ZVMenu* menu, int returnToIdle);
  // The menu's children replaced by the image items, tagged by index; no state is prepared.
  ZVMenu* getPreparedMenu(ZVMenu* menu);
  // Prepares `state` for every item (`only` = -1), or for item `only` with the others hidden.
  void PrepareState(ZVMenu* menu, int state, int only);

  // Call-backs of the items and of the state actions.
  void menu_selected_callback(eng::Ref* sender);
  void menu_unselected_callback(eng::Ref* sender);
  void menu_release_callback(eng::Ref* sender);
  void action_finish_callback(eng::Node* node);
  void action_finish_callback(eng::Node* node, int state);
  void stop_action_callback();

  ZVMenu* getMenu() const { return m_menu.get(); }
  int getReturnToIdle() const { return m_returnToIdle; }
  int getLastIndex() const { return m_lastIndex; }
  int getSavedToggleIndex(int index) const;
  // The state an item's menu child is animating (-1: none).
  int getShownState(int index) const;

  // An asset the reader had to load for this menu (nobody else held it); deleted with the group.
  void adoptAsset(std::unique_ptr<zvhAsset> asset);

  bool releaseAll = false;  // the released state is played by all items

 private:
  void prepare(ZVMenu* menu, int state, int only, bool hideOthers);
  // Item `index` reacting to a finger on it (pressed) or leaving it (idle).
  void touchState(eng::Ref* sender, int state);
  // Empties the item's menu child of its visuals and stops them.
  void hideItem(int index);
  int indexOf(const eng::Node* node) const;
  bool isPair(int index) const;
  bool isAnimating(int index, int state, const eng::Node* child) const;

  unsigned m_itemCount = 0;
  std::vector<std::unique_ptr<zvhMenuAnim>> m_items;
  eng::RefPtr<ZVMenu> m_menu;
  int m_returnToIdle = 0;
  std::vector<int> m_savedToggleIndexes;
  int m_lastIndex = 0;
  std::vector<int> m_shownState;
  int m_activatedIndex = -1;  // the item whose released state is playing
  std::vector<std::unique_ptr<zvhAsset>> m_ownedAssets;
};
