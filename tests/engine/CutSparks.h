#pragma once

#include "engine/scene/ParticleSystemQuad.h"

// The cut sparks: 250 particles, 0.5 s of emission at 200 per second, 0.5 s lives.
inline eng::ParticleSystemQuad* makeCutSparks() {
  eng::ParticleSystemQuad* p = eng::ParticleSystemQuad::create(250);
  p->setDuration(0.5f);
  p->setGravity({0, -30});
  p->setAngle(90);
  p->setAngleVar(360);
  p->setSpeed(160);
  p->setSpeedVar(20);
  p->setRadialAccel(-120);
  p->setTangentialAccel(30);
  p->setLife(0.5f);
  p->setStartSize(20);
  p->setStartSizeVar(5);
  p->setEndSize(0);
  p->setEmissionRate(200);
  p->setStartColor({1.f, 0.83f, 0.56f, 1.f});
  p->setEndColor({1.f, 0.83f, 0.56f, 1.f});
  return p;
}
