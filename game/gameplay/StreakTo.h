#pragma once

#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {
class MotionStreak;
class ParticleSystemQuad;
}  // namespace eng

// The hint replay's cut stroke: a white streak with a burst of stars that travels from
// the second point to the first over the duration, on the node that runs it.
class StreakTo : public eng::ActionInterval {
 public:
  static StreakTo* create(float duration, const std::string& textureFile, const eng::Vec2& first,
                          const eng::Vec2& second);
  bool initWithDuration(float duration, const std::string& textureFile, const eng::Vec2& first,
                        const eng::Vec2& second);
  ~StreakTo() override;

  StreakTo* copy() const override;
  // Runs the other way: the two points swapped.
  StreakTo* reverse() const override;
  void startWithTarget(eng::Node* target) override;
  void update(float t) override;
  void stop() override;

  const eng::Vec2& getFirst() const { return first; }
  const eng::Vec2& getSecond() const { return second; }
  float getDistance() const { return distance; }
  eng::MotionStreak* getStreak() const { return streak.get(); }
  eng::ParticleSystemQuad* getParticles() const { return particles.get(); }

 protected:
  StreakTo() = default;

  std::string textureFile;
  eng::Vec2 first;
  eng::Vec2 second;
  float distance = 0.0f;
  eng::RefPtr<eng::MotionStreak> streak;
  eng::RefPtr<eng::ParticleSystemQuad> particles;
};
