/*
 * Builds a one-shot burst that throws stars out in every direction, shrinks each one to nothing
 * over half a second and tints them all with one colour. The caller gets the configured system
 * back and has to put it on the stage itself.
 */
#include "gameplay/CutParticles.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/textures/TextureCache.h"

eng::ParticleSystemQuad* createCutParticles(float duration, const eng::Color4F& colour) {
  eng::ParticleSystemQuad* particles = eng::ParticleSystemQuad::create(250);
  if (particles == nullptr) return nullptr;
  particles->setDuration(duration);
  particles->setGravity(eng::Vec2(0.0f, -30.0f));
  particles->setAngle(90.0f);
  particles->setAngleVar(360.0f);
  particles->setSpeed(160.0f);
  particles->setSpeedVar(20.0f);
  particles->setRadialAccel(-120.0f);
  particles->setRadialAccelVar(0.0f);
  particles->setTangentialAccel(30.0f);
  particles->setTangentialAccelVar(0.0f);
  particles->setLife(0.5f);
  particles->setLifeVar(0.0f);
  particles->setStartSpin(0.0f);
  particles->setStartSpinVar(0.0f);
  particles->setEndSpin(0.0f);
  particles->setEndSpinVar(0.0f);
  particles->setStartSize(20.0f);
  particles->setStartSizeVar(5.0f);
  particles->setEndSize(0.0f);
  particles->setEndSizeVar(0.0f);
  // At 200 stars a second, each living 0.5 s, about 100 are alive at once, well under the pool of
  // 250. Raising rate or life past 250 together would starve the emitter.
  particles->setEmissionRate(200.0f);
  particles->setStartColor(colour);
  particles->setEndColor(colour);
  particles->setStartColorVar(eng::Color4F{0.0f, 0.0f, 0.0f, 0.0f});
  particles->setEndColorVar(eng::Color4F{0.0f, 0.0f, 0.0f, 0.0f});
  particles->setTexture(eng::TextureCache::getInstance()->addImage(
      eng::FileUtils::getInstance()->fullPathForFilename("stars.png")));
  return particles;
}
