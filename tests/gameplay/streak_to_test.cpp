/*
 * Runs one StreakTo action on a bare layer and checks its path, the two nodes it puts on its
 * target, and what reverse and copy return. The first half moves the action by hand; the second
 * lets the director's action manager carry it to its end.
 */
#include "gameplay/StreakTo.h"

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/ParticleSystemQuad.h"

namespace {

TEST(StreakTo, TravelsFromTheSecondPointToTheFirstOnItsTarget) {
  eng::Director::getInstance()->reset();
  eng::RefPtr<eng::Layer> target(eng::Layer::create());
  target->onEnter();
  eng::RefPtr<StreakTo> action(StreakTo::create(0.25f, "streak.png", {400, 300}, {100, 500}));
  ASSERT_TRUE(action);
  // The run is 300 across and 200 down: sqrt(90000 + 40000) = 360.5551.
  EXPECT_FLOAT_EQ(action->getDistance(), 360.5551f);
  ASSERT_NE(action->getStreak(), nullptr);
  ASSERT_NE(action->getParticles(), nullptr);
  EXPECT_FLOAT_EQ(action->getStreak()->getFade(), 0.25f);
  EXPECT_EQ(action->getParticles()->getTotalParticles(), 250u);

  target->runAction(action.get());
  ASSERT_EQ(target->getChildrenCount(), 2u);
  for (eng::Node* child : target->getChildren()) {
    EXPECT_EQ(child->getZOrder(), 15);
    EXPECT_EQ(child->getPosition(), (eng::Vec2{100, 500}));
  }
  action->update(0.5f);
  // Half way from (100, 500) to (400, 300).
  EXPECT_EQ(action->getStreak()->getPosition(), (eng::Vec2{250, 400}));
  EXPECT_EQ(action->getParticles()->getPosition(), (eng::Vec2{250, 400}));

  // The action manager runs it out; both nodes leave the target.
  eng::ActionManager* actions = eng::Director::getInstance()->getActionManager();
  // Twenty ticks of 1/60 s come to 0.33 s, past the 0.25 s duration.
  for (int i = 0; i < 20; ++i) actions->update(1.0f / 60.0f);
  EXPECT_EQ(target->getChildrenCount(), 0u);

  eng::RefPtr<StreakTo> back(action->reverse());
  EXPECT_EQ(back->getFirst(), (eng::Vec2{100, 500}));
  EXPECT_EQ(back->getSecond(), (eng::Vec2{400, 300}));
  eng::RefPtr<StreakTo> same(action->copy());
  EXPECT_EQ(same->getFirst(), action->getFirst());
  EXPECT_FLOAT_EQ(same->getDuration(), 0.25f);
  // A shared streak would tie two actions to one node.
  EXPECT_NE(same->getStreak(), action->getStreak());
  target->onExit();
  eng::Director::getInstance()->reset();
  eng::PoolManager::getInstance()->drain();
}

}  // namespace
