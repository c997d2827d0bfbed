#pragma once

#include "engine/base/Types.h"

namespace eng {
class ParticleSystemQuad;
}

// The burst of stars that follows a cut (and the hint replay's streak): 250 particles
// from "stars.png". Autoreleased; null if the system cannot be made.
eng::ParticleSystemQuad* createCutParticles(float duration, const eng::Color4F& colour);
