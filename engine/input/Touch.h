#pragma once

// One finger. The director keeps the same Touch object from began to ended/cancelled, so a
// handler may use the pointer (or getID()) as the finger's identity.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Touch : public Ref {
 public:
  Touch() = default;

  int getID() const { return m_id; }
  // In design points (y up), as nodes see them.
  Vec2 getLocation() const { return m_location; }
  Vec2 getPreviousLocation() const { return m_previousLocation; }
  Vec2 getStartLocation() const { return m_startLocation; }
  Vec2 getDelta() const { return m_location - m_previousLocation; }
  // In window pixels (y down), as the platform reported it.
  Vec2 getLocationInView() const { return m_viewLocation; }

  // Used by the director when the platform reports the finger.
  void setTouchInfo(int id, const Vec2& viewLocation, const Vec2& location, bool began) {
    m_id = id;
    m_viewLocation = viewLocation;
    m_previousLocation = began ? location : m_location;
    if (began) m_startLocation = location;
    m_location = location;
  }

 private:
  int m_id = 0;
  Vec2 m_viewLocation;
  Vec2 m_location;
  Vec2 m_previousLocation;
  Vec2 m_startLocation;
};

using TouchList = std::vector<Touch*>;

}  // namespace eng
