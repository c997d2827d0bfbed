/*
 * Moves a streak and a particle system together along a straight line as a timed action. Both
 * nodes are built once at initialisation and held by reference, so they survive being detached:
 * startWithTarget attaches and resets them, update moves them, and stop detaches them. Copies and
 * reversed actions are built anew from the stored parameters and share no nodes with this one.
 */
#include "gameplay/StreakTo.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/textures/TextureCache.h"
#include "gameplay/CutParticles.h"

namespace {
constexpr int kStreakZ = 15;
}

StreakTo* StreakTo::create(float duration, const std::string& textureFile, const eng::Vec2& first,
                           const eng::Vec2& second) {
  auto* action = new StreakTo();
  return eng::autoreleased(action, action->initWithDuration(duration, textureFile, first, second));
}

bool StreakTo::initWithDuration(float duration, const std::string& file, const eng::Vec2& a,
                                const eng::Vec2& b) {
  if (!eng::ActionInterval::initWithDuration(duration)) return false;
  textureFile = file;
  first = a;
  second = b;
  distance = a.distance(b);
  eng::Texture2D* texture =
      eng::TextureCache::getInstance()->addImage(eng::FileUtils::getInstance()->fullPathForFilename(file));
  streak = eng::MotionStreak::create(duration, 3.0f, 16.0f, eng::Color3B{255, 255, 255}, texture);
  particles = createCutParticles(duration, eng::Color4F{1.0f, 1.0f, 1.0f, 1.0f});
  return true;
}

// Defined here, where the node types held by the RefPtr members are complete.
StreakTo::~StreakTo() = default;

StreakTo* StreakTo::copy() const {
  return create(getDuration(), textureFile, first, second);
}

StreakTo* StreakTo::reverse() const {
  return create(getDuration(), textureFile, second, first);
}

void StreakTo::startWithTarget(eng::Node* target) {
  eng::ActionInterval::startWithTarget(target);
  for (eng::Node* node : {static_cast<eng::Node*>(streak.get()), static_cast<eng::Node*>(particles.get())}) {
    if (node == nullptr || target == nullptr) continue;
    // Started again (a repeat): take the nodes back from wherever they are first.
    if (node->getParent() != nullptr) node->removeFromParentAndCleanup(true);
    node->setPosition(second);
    target->addChild(node, kStreakZ);
  }
  // Reset only once the nodes stand at the starting point, so a repeat does not carry on from
  // where the last run ended.
  if (streak) streak->reset();
  if (particles) particles->resetSystem();
}

void StreakTo::update(float t) {
  // Time 0 gives second and time 1 gives first: from (100, 50) to (300, 50), t = 0.25 gives (150,
  // 50).
  const eng::Vec2 at = second + (first - second) * t;
  if (streak) streak->setPosition(at);
  if (particles) particles->setPosition(at);
}

void StreakTo::stop() {
  // The parent test lets stop run on an action that never started or whose nodes are already
  // detached.
  if (streak && streak->getParent() != nullptr) streak->removeFromParentAndCleanup(true);
  if (particles && particles->getParent() != nullptr) particles->removeFromParentAndCleanup(true);
  eng::ActionInterval::stop();
}
