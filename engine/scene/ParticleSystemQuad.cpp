/*
 * Simulates a particle emitter on the CPU and turns each live particle into a textured quad.
 * update() first emits what the rate and the capacity allow, then ages and moves each particle and
 * rebuilds m_quads from nothing; draw() only submits that result, so changes to parameters become
 * visible at the next update. addParticle() fixes a particle's random values and per-second deltas
 * at birth, which means later parameter changes, apart from gravity, position type and
 * opacity-modifies-RGB, leave live particles alone.
 */
#include "engine/scene/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/platform/Log.h"
#include "engine/render/GLState.h"
#include "engine/render/ShaderCache.h"

namespace eng {

namespace {
float clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}
}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(unsigned totalParticles) {
  auto* p = new ParticleSystemQuad;
  return autoreleased(p, p->initWithTotalParticles(totalParticles));
}

bool ParticleSystemQuad::initWithTotalParticles(unsigned totalParticles) {
  if (totalParticles == 0 || totalParticles > 16000) {
    logError("ParticleSystemQuad: %u particles is out of range", totalParticles);
    return false;
  }
  if (!Node::init()) return false;
  m_totalParticles = totalParticles;
  // update() emits only while isFull() is false, so neither vector outgrows this reservation and
  // the frame loop does not reallocate.
  m_particles.reserve(totalParticles);
  m_quads.reserve(totalParticles);
  return true;
}

void ParticleSystemQuad::onEnter() {
  Node::onEnter();
  scheduleUpdateWithPriority(1);
}

void ParticleSystemQuad::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
  // Only additive blending survives a change of texture. Any other blend, including one given to
  // setBlendFunc(), is replaced by the alpha blend that suits the new texture.
  bool additive = isBlendAdditive();
  m_texture = texture;
  setBlendAdditive(additive);
}

void ParticleSystemQuad::setBlendAdditive(bool additive) {
  if (additive)
    m_blendFunc = BlendFunc::ADDITIVE;
  else if (!m_texture || m_texture->hasPremultipliedAlpha())
    m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  else
    m_blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

// The random generator is not reseeded, so a restarted system continues its sequence instead of
// repeating the first run.
void ParticleSystemQuad::resetSystem() {
  m_active = true;
  m_elapsed = 0.f;
  m_emitCounter = 0.f;
  m_particles.clear();
  m_quads.clear();
}

void ParticleSystemQuad::stopSystem() {
  m_active = false;
  m_elapsed = m_duration;
  m_emitCounter = 0.f;
}

float ParticleSystemQuad::random11() {
  return std::uniform_real_distribution<float>(-1.f, 1.f)(m_random);
}

// Free measures in world space and Relative in the parent's space. Grouped yields zero because
// update() applies no emitter movement to such particles.
Vec2 ParticleSystemQuad::emitterPosition() const {
  switch (m_positionType) {
    case ParticlePositionType::Free:
      return convertToWorldSpace({0, 0});
    case ParticlePositionType::Relative:
      return m_position;
    case ParticlePositionType::Grouped:
      break;
  }
  return {};
}

// The order and number of random11() calls decide what a given seed produces, so reordering these
// lines changes every seeded effect. An end size equal to the sentinel also skips one draw.
void ParticleSystemQuad::addParticle() {
  Particle p;
  p.timeToLive = std::max(0.f, m_life + m_lifeVar * random11());
  p.pos = {m_posVar.x * random11(), m_posVar.y * random11()};

  auto vary = [&](const Color4F& c, const Color4F& v) {
    float r = c.r + v.r * random11(), g = c.g + v.g * random11(), b = c.b + v.b * random11();
    float a = c.a + v.a * random11();
    return Color4F{clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
  };
  Color4F start = vary(m_startColor, m_startColorVar);
  Color4F end = vary(m_endColor, m_endColorVar);
  p.color = start;
  // A particle with no lifetime still needs a non-zero divisor for its deltas; it is dropped by
  // the ageing loop of the update that emitted it.
  float life = p.timeToLive > 0.f ? p.timeToLive : 1.f;
  p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                  (end.a - start.a) / life};

  float startSize = std::max(0.f, m_startSize + m_startSizeVar * random11());
  p.size = startSize;
  if (m_endSize == kStartSizeEqualToEndSize) {
    p.deltaSize = 0.f;
  } else {
    float endSize = std::max(0.f, m_endSize + m_endSizeVar * random11());
    p.deltaSize = (endSize - startSize) / life;
  }

  float startSpin = m_startSpin + m_startSpinVar * random11();
  float endSpin = m_endSpin + m_endSpinVar * random11();
  p.rotation = startSpin;
  p.deltaRotation = (endSpin - startSpin) / life;

  p.startPos = emitterPosition();

  float angle = degreesToRadians(m_angle + m_angleVar * random11());
  float speed = m_speed + m_speedVar * random11();
  p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
  p.radialAccel = m_radialAccel + m_radialAccelVar * random11();
  p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * random11();
  m_particles.push_back(p);
}

void ParticleSystemQuad::update(float dt) {
  if (m_active && m_emissionRate > 0.f) {
    float rate = 1.f / m_emissionRate;
    // Time is not banked while the system is full; otherwise a burst would follow as soon as
    // places became free.
    if (!isFull()) m_emitCounter += dt;
    // The remainder carries over to the next frame. At 10 particles per second the interval is 0.1
    // s, so a 0.25 s step emits two and leaves about 0.05 s.
    while (!isFull() && m_emitCounter > rate) {
      addParticle();
      m_emitCounter -= rate;
    }
    m_elapsed += dt;
    if (m_duration != kDurationInfinity && m_duration < m_elapsed) stopSystem();
  }

  const Vec2 current = emitterPosition();
  m_quads.clear();
  for (std::size_t i = 0; i < m_particles.size();) {
    Particle& p = m_particles[i];
    p.timeToLive -= dt;
    // The last particle fills the gap, which is cheap but does not keep the drawing order. The
    // index stays put because the particle moved here has not been updated yet.
    if (p.timeToLive <= 0.f) {
      p = m_particles.back();
      m_particles.pop_back();
      continue;
    }
    // Radial points away from the emission point, and tangential is the same direction turned 90
    // degrees counter-clockwise: (1, 0) gives (0, 1). The velocity changes before the position, so
    // this step already moves with the new velocity.
    Vec2 radial = p.pos.getNormalized();
    Vec2 tangential{-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel};
    radial *= p.radialAccel;
    p.dir += (radial + tangential + m_gravity) * dt;
    p.pos += p.dir * dt;
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
               p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;

    // Where the particle is in node space: emitted positions stay put while the emitter moves.
    Vec2 at = p.pos;
    // Cancels the emitter's movement since emission. Emitted at x = 100 with offset 5, a particle
    // sits at 5 - 30 = -25 once an unrotated, unscaled emitter has moved to 130, which is still
    // 105 outside.
    if (m_positionType != ParticlePositionType::Grouped) at -= current - p.startPos;

    Color4B c =
        Color4F{clamp01(p.color.r), clamp01(p.color.g), clamp01(p.color.b), clamp01(p.color.a)}.toBytes();
    if (m_opacityModifyRGB) {
      c.r = static_cast<uint8_t>(c.r * c.a / 255);
      c.g = static_cast<uint8_t>(c.g * c.a / 255);
      c.b = static_cast<uint8_t>(c.b * c.a / 255);
    }
    const float h = p.size / 2.f;
    V2F_C4B_T2F_Quad q{};
    Vec2 corners[4] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
    if (p.rotation != 0.f) {
      // Spin is clockwise but the formula turns counter-clockwise, hence the minus. At 90 degrees
      // the top-right corner (h, h) goes to (h, -h), the bottom right.
      float r = -degreesToRadians(p.rotation);
      float cr = std::cos(r), sr = std::sin(r);
      for (Vec2& v : corners) v = {v.x * cr - v.y * sr, v.x * sr + v.y * cr};
    }
    V2F_C4B_T2F* vs[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    const Tex2F tex[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int k = 0; k < 4; ++k) *vs[k] = {at + corners[k], c, tex[k]};
    m_quads.push_back(q);
    ++i;
  }

  // This stays the last step: leaving the parent may release the final reference, so no member is
  // touched afterwards.
  if (!m_active && m_particles.empty() && m_autoRemoveOnFinish) {
    unscheduleUpdate();
    removeFromParentAndCleanup(true);
  }
}

void ParticleSystemQuad::draw() {
  if (m_quads.empty() || !m_texture || !gl::hasContext()) return;
  if (!useTextureColorProgram(m_blendFunc, m_texture->getName())) return;
  gl::drawQuads(m_quads.data(), m_quads.size());
}

}  // namespace eng
