/*
 * Keeps a short history of the node's positions and turns it into a fading, textured triangle
 * strip. Each update() ages the stored points, may append the current position and then rebuilds
 * the vertices; draw() only submits what was built last. Updates are scheduled in onEnter() and
 * stopped in onExit(). The vertices are derived from the points, the stroke and the displayed
 * colour, so a change to one of these shows only after the next rebuild.
 */
#include "engine/scene/MotionStreak.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/platform/Log.h"
#include "engine/render/GLState.h"
#include "engine/render/ShaderCache.h"
#include "engine/textures/TextureCache.h"

namespace eng {

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& path) {
  return create(fade, minSeg, stroke, color, TextureCache::getInstance()->addImage(path));
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   Texture2D* texture) {
  auto* s = new MotionStreak;
  return autoreleased(s, s->initWithFade(fade, minSeg, stroke, color, texture));
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color,
                                Texture2D* texture) {
  // Written as a negation so that NaN is refused as well; update() divides by this value.
  if (!(fade > 0.f)) {
    logError("MotionStreak: fade time must be positive");
    return false;
  }
  if (!NodeRGBA::init()) return false;
  ignoreAnchorPointForPosition(true);
  m_fade = fade;
  // A negative minSeg selects a fifth of the stroke: a stroke of 20 gives 4, stored as 16 because
  // update() compares squared lengths.
  float seg = minSeg < 0.f ? stroke / 5.f : minSeg;
  m_minSegSquared = seg * seg;
  m_stroke = stroke;
  // Enough for one new point per frame at 60 fps for the whole fade.
  m_maxPoints = static_cast<unsigned>(fade * 60.f) + 2;
  m_points.reserve(m_maxPoints);
  m_texture = texture;
  m_blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  setColor(color);
  return true;
}

void MotionStreak::onEnter() {
  NodeRGBA::onEnter();
  scheduleUpdate();
}

void MotionStreak::onExit() {
  unscheduleUpdate();
  NodeRGBA::onExit();
}

void MotionStreak::setPosition(const Vec2& position) {
  m_positionSet = true;
  NodeRGBA::setPosition(position);
}

void MotionStreak::reset() {
  m_points.clear();
  // draw() reads only the vertices, so they must go too or the old ribbon would show until the
  // next update.
  m_vertices.clear();
}

void MotionStreak::tintWithColor(const Color3B& color) {
  setColor(color);
  rebuildVertices();
}

void MotionStreak::update(float dt) {
  // Without this check a streak placed after its creation would start with a point at its default
  // position.
  if (!m_positionSet) return;
  const float fadeStep = dt / m_fade;
  // With a fade of 0.5 s and a dt of 0.1 s a point loses 0.2 per update. Dead points go before the
  // size test below, so they free room for a new one.
  std::erase_if(m_points, [&](Point& p) {
    p.state -= fadeStep;
    return p.state <= 0.f;
  });
  bool append = m_points.size() < m_maxPoints;
  const std::size_t n = m_points.size();
  if (append && n > 0) {
    bool nearLast = (m_points[n - 1].position - m_position).lengthSquared() < m_minSegSquared;
    // The factor 2 applies to the squared distance, so the point before last must be about 1.41
    // times minSeg away: for 4, the limit is 32, or about 5.66.
    bool nearOneBefore =
        n > 1 && (m_points[n - 2].position - m_position).lengthSquared() < m_minSegSquared * 2.f;
    append = !nearLast && !nearOneBefore;
  }
  if (append) m_points.push_back({m_position, 1.f});
  rebuildVertices();
}

void MotionStreak::rebuildVertices() {
  m_vertices.clear();
  const std::size_t n = m_points.size();
  if (n < 2) return;
  const float half = m_stroke / 2.f;
  const Color3B rgb = m_displayedColor;
  for (std::size_t i = 0; i < n; ++i) {
    // Direction through the point: from the previous to the next one (ends use their segment).
    const Vec2& prev = m_points[i == 0 ? 0 : i - 1].position;
    const Vec2& next = m_points[i + 1 < n ? i + 1 : n - 1].position;
    Vec2 normal = (next - prev).getPerp().getNormalized() * half;
    auto alpha = static_cast<uint8_t>(std::clamp(m_points[i].state, 0.f, 1.f) * 255.f);
    Color4B c{rgb.r, rgb.g, rgb.b, alpha};
    // v stops short of 1: four points get 0, 0.25, 0.5 and 0.75, oldest first.
    float v = static_cast<float>(i) / static_cast<float>(n);
    m_vertices.push_back({m_points[i].position + normal, c, {0.f, v}});
    m_vertices.push_back({m_points[i].position - normal, c, {1.f, v}});
  }
}

void MotionStreak::draw() {
  if (m_vertices.size() < 4 || !m_texture || !gl::hasContext()) return;
  // The vertices are in the parent's space: undo this node's own transform.
  const Mat4 mvp = gl::currentMVP() * Mat4::fromAffine(nodeToParentTransform().invert());
  if (!useTextureColorProgram(m_blendFunc, m_texture->getName(), mvp)) return;
  gl::vertexPointers(m_vertices.data());
  glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_vertices.size()));
  gl::addDrawCalls(1);
}

}  // namespace eng
