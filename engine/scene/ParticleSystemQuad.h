#pragma once

// A gravity-mode particle emitter whose particles are drawn as textured quads in one call.
//
// Particles are emitted at the emitter's position (plus a random offset within posVar) and, in
// the default Free position type, stay where they were emitted in the world when the emitter
// moves. Every "Var" parameter adds a uniform random amount in [-var, +var]. The system runs
// while on stage: it emits for `duration` seconds (kDurationInfinity: until stopSystem()), and
// is removed from its parent when the last particle dies only with setAutoRemoveOnFinish(true).

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/textures/Texture2D.h"

namespace eng {

enum class ParticlePositionType {
  Free,      // particles stay in world space
  Relative,  // particles follow the emitter's parent
  Grouped,   // particles follow the emitter
};

class ParticleSystemQuad : public Node {
 public:
  static constexpr float kDurationInfinity = -1.f;
  // For setEndSize: keep the start size.
  static constexpr float kStartSizeEqualToEndSize = -1.f;

  static ParticleSystemQuad* create(unsigned totalParticles);
  virtual bool initWithTotalParticles(unsigned totalParticles);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void draw() override;

  // Emitting starts again from an empty system.
  void resetSystem();
  // No new particles; live ones play out.
  void stopSystem();
  bool isActive() const { return m_active; }
  bool isFull() const { return m_particles.size() >= m_totalParticles; }
  unsigned getParticleCount() const { return static_cast<unsigned>(m_particles.size()); }
  unsigned getTotalParticles() const { return m_totalParticles; }
  float getElapsed() const { return m_elapsed; }

  // --- parameters (seconds, points, degrees counter-clockwise from +x) --------------------------
  void setDuration(float d) { m_duration = d; }
  float getDuration() const { return m_duration; }
  void setGravity(const Vec2& g) { m_gravity = g; }
  const Vec2& getGravity() const { return m_gravity; }
  void setAngle(float a) { m_angle = a; }
  void setAngleVar(float v) { m_angleVar = v; }
  void setSpeed(float s) { m_speed = s; }
  void setSpeedVar(float v) { m_speedVar = v; }
  void setRadialAccel(float a) { m_radialAccel = a; }
  void setRadialAccelVar(float v) { m_radialAccelVar = v; }
  void setTangentialAccel(float a) { m_tangentialAccel = a; }
  void setTangentialAccelVar(float v) { m_tangentialAccelVar = v; }
  void setLife(float l) { m_life = l; }
  float getLife() const { return m_life; }
  void setLifeVar(float v) { m_lifeVar = v; }
  void setStartSize(float s) { m_startSize = s; }
  void setStartSizeVar(float v) { m_startSizeVar = v; }
  void setEndSize(float s) { m_endSize = s; }
  void setEndSizeVar(float v) { m_endSizeVar = v; }
  // Degrees clockwise.
  void setStartSpin(float s) { m_startSpin = s; }
  void setStartSpinVar(float v) { m_startSpinVar = v; }
  void setEndSpin(float s) { m_endSpin = s; }
  void setEndSpinVar(float v) { m_endSpinVar = v; }
  void setStartColor(const Color4F& c) { m_startColor = c; }
  void setStartColorVar(const Color4F& c) { m_startColorVar = c; }
  void setEndColor(const Color4F& c) { m_endColor = c; }
  void setEndColorVar(const Color4F& c) { m_endColorVar = c; }
  // Particles per second.
  void setEmissionRate(float r) { m_emissionRate = r; }
  float getEmissionRate() const { return m_emissionRate; }
  void setPosVar(const Vec2& v) { m_posVar = v; }
  void setPositionType(ParticlePositionType t) { m_positionType = t; }
  ParticlePositionType getPositionType() const { return m_positionType; }
  void setAutoRemoveOnFinish(bool r) { m_autoRemoveOnFinish = r; }
  bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

  void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return m_texture.get(); }
  void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
  const BlendFunc& getBlendFunc() const { return m_blendFunc; }
  // Additive: (SRC_ALPHA, ONE); otherwise the texture's usual alpha blend.
  void setBlendAdditive(bool additive);
  bool isBlendAdditive() const { return m_blendFunc == BlendFunc::ADDITIVE; }
  void setOpacityModifyRGB(bool modify) { m_opacityModifyRGB = modify; }
  bool isOpacityModifyRGB() const { return m_opacityModifyRGB; }

  // Same seed, same particles (tests).
  void setRandomSeed(uint32_t seed) { m_random.seed(seed); }

  struct Particle {
    Vec2 pos;       // relative to where the emitter was at emission
    Vec2 startPos;  // the emitter's position at emission
    Vec2 dir;       // velocity, points per second
    Color4F color;
    Color4F deltaColor;
    float size = 0.f, deltaSize = 0.f;
    float rotation = 0.f, deltaRotation = 0.f;
    float timeToLive = 0.f;
    float radialAccel = 0.f, tangentialAccel = 0.f;
  };
  const std::vector<Particle>& getParticles() const { return m_particles; }
  // One quad per live particle, in node space, as of the last update.
  const std::vector<V2F_C4B_T2F_Quad>& getQuads() const { return m_quads; }

 protected:
  ParticleSystemQuad() = default;
  void addParticle();
  Vec2 emitterPosition() const;
  float random11();

  std::vector<Particle> m_particles;
  std::vector<V2F_C4B_T2F_Quad> m_quads;
  unsigned m_totalParticles = 0;
  bool m_active = true;
  float m_elapsed = 0.f;
  float m_emitCounter = 0.f;

  float m_duration = kDurationInfinity;
  Vec2 m_gravity;
  float m_angle = 90.f, m_angleVar = 0.f;
  float m_speed = 0.f, m_speedVar = 0.f;
  float m_radialAccel = 0.f, m_radialAccelVar = 0.f;
  float m_tangentialAccel = 0.f, m_tangentialAccelVar = 0.f;
  float m_life = 1.f, m_lifeVar = 0.f;
  float m_startSize = 0.f, m_startSizeVar = 0.f;
  float m_endSize = 0.f, m_endSizeVar = 0.f;
  float m_startSpin = 0.f, m_startSpinVar = 0.f;
  float m_endSpin = 0.f, m_endSpinVar = 0.f;
  Color4F m_startColor, m_startColorVar{0, 0, 0, 0};
  Color4F m_endColor, m_endColorVar{0, 0, 0, 0};
  float m_emissionRate = 0.f;
  Vec2 m_posVar;
  ParticlePositionType m_positionType = ParticlePositionType::Free;
  bool m_autoRemoveOnFinish = false;
  bool m_opacityModifyRGB = false;

  RefPtr<Texture2D> m_texture;
  BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  std::mt19937 m_random{0x5eedu};
};

}  // namespace eng
