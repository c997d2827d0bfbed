#pragma once

// One placed element of a frame: a clip image (kind 0), a text (1), a top-level frame of the same
// asset (2), one frame of an animation track (3) or frame 0 of every track of an animation (4).
// Its node holds the content (child with tag 0 for kinds 0 to 3).

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class ZVHSprite;
class zvhAsset;

class zvhModule {
 public:
  enum Kind { kClip = 0, kText = 1, kFrame = 2, kAnimFrame = 3, kAnim = 4 };

  zvhModule() = default;
  ~zvhModule();
  zvhModule(const zvhModule&) = delete;
  zvhModule& operator=(const zvhModule&) = delete;

  // Position, anchor point, rotation and scales onto the node; for a clip image also its colour.
  void UpdateNode();
  // A new autoreleased node with a copy of the content, placed like this module's node.
  eng::Node* getClonedNode();
  // Kinds 0 and 1: the content's world rectangle; kind 2: the referenced frame's box; others: the
  // stored box. Stored and returned.
  eng::Rect getCompleteBoundBox();

  eng::Node* getNode() const { return m_node.get(); }
  void setNode(eng::Node* node) { m_node = node; }
  ZVHSprite* getSprite() const;
  void setSprite(ZVHSprite* sprite);
  eng::Node* getLabel() const { return m_label.get(); }
  void setLabel(eng::Node* label) { m_label = label; }
  zvhAsset* getAsset() const { return m_asset; }
  void setAsset(zvhAsset* asset) { m_asset = asset; }

  eng::Color3B colour3B() const {
    return {static_cast<uint8_t>(colour & 0xFF), static_cast<uint8_t>((colour >> 8) & 0xFF),
            static_cast<uint8_t>((colour >> 16) & 0xFF)};
  }

  float anchorX = 0.5f;
  float anchorY = 0.5f;
  float positionX = 0.f;
  float positionY = 0.f;
  float rotation = 0.f;
  float scaleX = 1.f;
  float scaleY = 1.f;
  int32_t colour = 0x00FFFFFF;
  int kind = kClip;
  eng::Rect boundBox;
  const unsigned char* text = nullptr;  // kind 1; owned by the text table
  std::string font;                     // kind 1: font file or "Arial"
  float fontSize = 0.f;
  int clipIndex = 0;
  int textIndex = 0;
  int stringIndex = 0;
  int frameIndex = 0;
  int actionIndex = 0;
  int animIndex = 0;

 private:
  void placeNode(eng::Node* node) const;

  eng::RefPtr<eng::Node> m_node;
  eng::RefPtr<eng::Node> m_sprite;  // a ZVHSprite
  eng::RefPtr<eng::Node> m_label;   // a TrueType label
  zvhAsset* m_asset = nullptr;      // not owned
};
