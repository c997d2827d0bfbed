#pragma once

// Colour and opacity. RGBAProtocol is what fade and tint actions talk to; any class may
// implement it. NodeRGBA is the node that stores both and keeps "displayed" values: equal to the
// real ones unless the parent cascades its own colour or opacity onto its children.

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace eng {

class RGBAProtocol {
 public:
  virtual ~RGBAProtocol() = default;
  virtual void setColor(const Color3B& color) = 0;
  virtual const Color3B& getColor() const = 0;
  virtual const Color3B& getDisplayedColor() const { return getColor(); }
  virtual void setOpacity(uint8_t opacity) = 0;
  virtual uint8_t getOpacity() const = 0;
  virtual uint8_t getDisplayedOpacity() const { return getOpacity(); }
  // When on, the colour is multiplied by the opacity (for premultiplied-alpha textures).
  virtual void setOpacityModifyRGB(bool) {}
  virtual bool isOpacityModifyRGB() const { return false; }
};

class NodeRGBA : public Node, public RGBAProtocol {
 public:
  static NodeRGBA* create();

  void setColor(const Color3B& color) override;
  const Color3B& getColor() const override { return m_realColor; }
  const Color3B& getDisplayedColor() const override { return m_displayedColor; }
  void setOpacity(uint8_t opacity) override;
  uint8_t getOpacity() const override { return m_realOpacity; }
  uint8_t getDisplayedOpacity() const override { return m_displayedOpacity; }
  void setOpacityModifyRGB(bool modify) override;
  bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

  // Cascading: children that are NodeRGBA show their colour/opacity multiplied by this node's.
  void setCascadeColorEnabled(bool enabled);
  bool isCascadeColorEnabled() const { return m_cascadeColor; }
  void setCascadeOpacityEnabled(bool enabled);
  bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }

  virtual void updateDisplayedColor(const Color3B& parentColor);
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);

 protected:
  NodeRGBA() = default;
  // Runs after the displayed colour or opacity changed; sprites refresh their vertices here.
  virtual void updateColor() {}

  Color3B m_realColor = Color3B::WHITE;
  Color3B m_displayedColor = Color3B::WHITE;
  uint8_t m_realOpacity = 255;
  uint8_t m_displayedOpacity = 255;
  bool m_opacityModifyRGB = false;
  bool m_cascadeColor = false;
  bool m_cascadeOpacity = false;

 private:
  Color3B parentDisplayedColor() const;
  uint8_t parentDisplayedOpacity() const;
};

}  // namespace eng
