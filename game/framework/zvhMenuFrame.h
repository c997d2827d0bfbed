#pragma once

// One state visual of an animated menu item (appear, idle, pressed or released): a static frame or
// an animation of a zvh asset, shown through a container node of its own, and the item's position
// in that state. The frame, animation and asset belong to the asset's owner.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class zvhAnim;
class zvhAsset;
class zvhFrame;

struct STranslation {
  float x = 0.f;
  float y = 0.f;
};

class zvhMenuFrame {
 public:
  enum Kind { kNone = -1, kFrame = 1, kAnim = 2 };

  zvhMenuFrame();
  ~zvhMenuFrame();
  zvhMenuFrame(const zvhMenuFrame&) = delete;
  zvhMenuFrame& operator=(const zvhMenuFrame&) = delete;

  eng::Node* getContainer() const { return m_container.get(); }

  // Puts the visual back into the container (taking it from wherever it is shown): kind 1 the
  // frame's node at its stored place with anchor (0.5, 0.5), kind 2 the animation's display node.
  // The container goes to (0, 0). Other kinds leave the container empty.
  void setChildObject();
  // The same; the translation is not used.
  void Update(STranslation translation);

  float x = 0.f;  // the item's position in this state
  float y = 0.f;
  int kind = kNone;
  int value4 = 0;  // the file's uninterpreted values, kept as read
  int frameIndex = 0;
  int frameValue61 = 0;
  int value62 = 0;
  int value63 = 0;
  int animIndex = 0;
  int animValue61 = 0;
  zvhFrame* frame = nullptr;  // kind 1; not owned
  zvhAnim* anim = nullptr;    // kind 2; not owned
  zvhAsset* asset = nullptr;  // not owned

 private:
  eng::RefPtr<eng::Node> m_container;
};
