#pragma once

// Layer: a design-sized node that can take touches and the back key. Touch and back-key
// registration follows the stage: enabled layers register in onEnter and unregister in onExit.
// Hidden layers still get touches (check visibility yourself if it matters).
//
// LayerColor: a layer filled with one colour.

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRGBA.h"

namespace eng {

enum class TouchMode {
  AllAtOnce,  // standard delegate: onTouches*
  OneByOne,   // targeted, swallowing delegate: onTouch*
};

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
 public:
  static Layer* create();
  bool init() override;

  void onEnter() override;
  void onExit() override;

  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return m_touchEnabled; }
  virtual void setTouchMode(TouchMode mode);
  TouchMode getTouchMode() const { return m_touchMode; }
  virtual void setTouchPriority(int priority);
  int getTouchPriority() const { return m_touchPriority; }
  // Called whenever the layer registers for touches; override to register differently.
  virtual void registerWithTouchDispatcher();

  virtual void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return m_keypadEnabled; }

 protected:
  Layer() = default;
  void unregisterTouch();

  bool m_touchEnabled = false;
  bool m_keypadEnabled = false;
  TouchMode m_touchMode = TouchMode::AllAtOnce;
  int m_touchPriority = 0;
};

class LayerColor : public Layer, public RGBAProtocol {
 public:
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool init() override;
  virtual bool initWithColor(const Color4B& color, float width, float height);

  void setColor(const Color3B& color) override;
  const Color3B& getColor() const override { return m_color; }
  void setOpacity(uint8_t opacity) override;
  uint8_t getOpacity() const override { return m_opacity; }

  void setContentSize(const Size& size) override;
  void changeWidth(float width) { setContentSize({width, m_contentSize.height}); }
  void changeHeight(float height) { setContentSize({m_contentSize.width, height}); }

  void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
  const BlendFunc& getBlendFunc() const { return m_blendFunc; }

  // The filled rectangle, bottom-left, bottom-right, top-left, top-right, in node space.
  const Vec2* getSquareVertices() const { return m_squareVertices; }
  const Color4F* getSquareColors() const { return m_squareColors; }

  void draw() override;

 protected:
  LayerColor() = default;
  void updateColor();

  Color3B m_color = Color3B::BLACK;
  uint8_t m_opacity = 0;
  BlendFunc m_blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  Vec2 m_squareVertices[4];
  Color4F m_squareColors[4];
};

}  // namespace eng
