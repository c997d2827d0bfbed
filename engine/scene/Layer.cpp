/*
 * Keeps a layer's touch and back-key registrations in step with its flags and with whether it is
 * on stage, and draws the single-colour variant. The setters may be called at any time: off stage
 * they only store the value, which onEnter then acts on, and on stage they apply it to the
 * dispatcher at once. LayerColor keeps its corners and corner colours ready in arrays, refreshed
 * when size, colour or opacity changes, so that draw only has to submit them.
 */
#include "engine/scene/Layer.h"

#include <GLES2/gl2.h>

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/render/GLState.h"
#include "engine/render/ShaderCache.h"

namespace eng {

namespace {
TouchDispatcher* touchDispatcher() {
  return Director::getInstance()->getTouchDispatcher();
}
KeypadDispatcher* keypadDispatcher() {
  return Director::getInstance()->getKeypadDispatcher();
}
}  // namespace

Layer* Layer::create() {
  Layer* layer = new Layer;
  return autoreleased(layer, layer->init());
}

bool Layer::init() {
  ignoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

void Layer::onEnter() {
  if (m_touchEnabled) registerWithTouchDispatcher();
  if (m_keypadEnabled) keypadDispatcher()->addDelegate(this);
  Node::onEnter();
}

// The flags stay set while the registrations go, so a layer that enters again registers again.
void Layer::onExit() {
  if (m_touchEnabled) unregisterTouch();
  if (m_keypadEnabled) keypadDispatcher()->removeDelegate(this);
  Node::onExit();
}

void Layer::registerWithTouchDispatcher() {
  if (m_touchMode == TouchMode::AllAtOnce)
    touchDispatcher()->addStandardDelegate(this, m_touchPriority);
  else
    touchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
}

// Removal doesn't depend on the touch mode, so it also fits a subclass that registers in its own
// way.
void Layer::unregisterTouch() {
  touchDispatcher()->removeDelegate(this);
}

void Layer::setTouchEnabled(bool enabled) {
  if (m_touchEnabled == enabled) return;
  m_touchEnabled = enabled;
  if (!m_running) return;
  if (enabled)
    registerWithTouchDispatcher();
  else
    unregisterTouch();
}

void Layer::setTouchMode(TouchMode mode) {
  if (m_touchMode == mode) return;
  m_touchMode = mode;
  // Changes nothing in the dispatcher off stage; onEnter will register with the mode stored here.
  if (m_touchEnabled && m_running) registerWithTouchDispatcher();  // replaces the registration
}

void Layer::setTouchPriority(int priority) {
  if (m_touchPriority == priority) return;
  m_touchPriority = priority;
  if (m_touchEnabled && m_running) registerWithTouchDispatcher();
}

void Layer::setKeypadEnabled(bool enabled) {
  if (m_keypadEnabled == enabled) return;
  m_keypadEnabled = enabled;
  if (!m_running) return;
  if (enabled)
    keypadDispatcher()->addDelegate(this);
  else
    keypadDispatcher()->removeDelegate(this);
}

// --- LayerColor --------------------------------------------------------------------------------

LayerColor* LayerColor::create() {
  LayerColor* layer = new LayerColor;
  return autoreleased(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
  Size win = Director::getInstance()->getWinSize();
  return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  LayerColor* layer = new LayerColor;
  return autoreleased(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
  Size win = Director::getInstance()->getWinSize();
  return initWithColor({0, 0, 0, 0}, win.width, win.height);
}

// Layer::init sizes the layer to the window through the virtual setContentSize, so the corner
// arrays are first filled from the default colour. The real colour and opacity must be stored
// before the second setContentSize, because that call copies them into the corners; no separate
// updateColor is needed.
bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  m_color = {color.r, color.g, color.b};
  m_opacity = color.a;
  setContentSize({width, height});
  return true;
}

void LayerColor::setColor(const Color3B& color) {
  m_color = color;
  updateColor();
}

void LayerColor::setOpacity(uint8_t opacity) {
  m_opacity = opacity;
  updateColor();
}

void LayerColor::setContentSize(const Size& size) {
  // The order suits a triangle strip: corners 0, 1, 2 and then 1, 2, 3 form the two halves of the
  // rectangle.
  m_squareVertices[0] = {0, 0};
  m_squareVertices[1] = {size.width, 0};
  m_squareVertices[2] = {0, size.height};
  m_squareVertices[3] = {size.width, size.height};
  Layer::setContentSize(size);
  updateColor();
}

void LayerColor::draw() {
  if (!gl::hasContext() || m_opacity == 0) return;
  GLProgram* program = ShaderCache::getInstance()->getProgram(kShaderPositionColor);
  if (!program) return;
  program->use();
  program->setUniformsForBuiltins();
  gl::enableVertexAttribs(gl::kFlagPosition | gl::kFlagColor);
  gl::blendFunc(m_blendFunc.src, m_blendFunc.dst);
  // Stride 0 means tightly packed elements, so Vec2 must stay exactly two floats, and Color4F four
  // for the colours below. The arrays are members and so outlive the draw call that reads them.
  glVertexAttribPointer(gl::kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, m_squareVertices);
  glVertexAttribPointer(gl::kAttribColor, 4, GL_FLOAT, GL_FALSE, 0, m_squareColors);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  gl::addDrawCalls(1);
}

void LayerColor::updateColor() {
  // Maps 0..255 to 0..1, so opacity 128 gives about 0.502. The colour isn't multiplied by alpha,
  // which matches the default non-premultiplied blend function.
  Color4F c{m_color.r / 255.f, m_color.g / 255.f, m_color.b / 255.f, m_opacity / 255.f};
  for (Color4F& v : m_squareColors) v = c;
}

}  // namespace eng
