#pragma once

// One item of an animated menu: its state visuals (appear, idle, pressed, released, in that order)
// and the two menu items it can appear as: an image item, or, when it starts a toggle pair, a
// toggle holding its own image item and the next item's.

#include <memory>
#include <vector>

#include "engine/base/Ref.h"

class ZVMenuItemSprite;
class ZVMenuItemToggle;
class zvhMenuFrame;

class zvhMenuAnim {
 public:
  zvhMenuAnim();
  ~zvhMenuAnim();
  zvhMenuAnim(const zvhMenuAnim&) = delete;
  zvhMenuAnim& operator=(const zvhMenuAnim&) = delete;

  int getStateCount() const { return m_stateCount; }
  void setStateCount(int count) { m_stateCount = count; }
  void CreateAFrames();
  // Null outside 0 to state count - 1.
  zvhMenuFrame* getMenuFrame(int state) const;
  // Takes ownership; an index outside the list is ignored (and the record deleted).
  void setMenuFrame(int state, zvhMenuFrame* frame);

  // The flag is not used.
  ZVMenuItemSprite* getMenuItemSprite(bool = false) const { return m_imageItem.get(); }
  ZVMenuItemToggle* getMenuItemToggle(bool = false) const { return m_toggleItem.get(); }

  bool toggle = false;  // this item and the next one form a toggle

 private:
  int m_stateCount = 0;
  eng::RefPtr<ZVMenuItemSprite> m_imageItem;
  eng::RefPtr<ZVMenuItemToggle> m_toggleItem;
  std::vector<std::unique_ptr<zvhMenuFrame>> m_states;
};
