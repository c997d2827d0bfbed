/*
 * Checks the rules that tell when a board has come to rest: which bodies count as moving, when a
 * body's speed counts as still, and how long a board that is awake but still is waited for. The
 * first rule is tested on plain values, the second on a real Box2D body, and the patience counter
 * by feeding it frames.
 */
#include "gameplay/BoardRest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/Codes.h"

namespace {

using pf::rest::Patience;
using pf::rest::RestState;

// In points, whereas the body heights below are in metres, so the bottom line case divides by the
// scale.
constexpr float kBottom = -480.0f;
constexpr float kStep = 1.0f / 60.0f;

TEST(BoardRest, WhichBodiesKeepTheBoardMoving) {
  const int none = pf::code(pf::Property::None);
  const int wheel = pf::code(pf::Property::ConveyorWheel);
  const int bolted = pf::code(pf::Property::Bolted);
  struct Case {
    std::string name;
    RestState body;
    bool moving;
  };
  // Being held excuses only a bolted piece: the welded box is held too, yet still counts as
  // moving.
  const std::vector<Case> cases = {
      {"an awake box on the board", {false, none, false, 5.0f, true}, true},
      {"a sleeping box", {false, none, false, 5.0f, false}, false},
      {"a platform", {true, none, false, 5.0f, true}, false},
      {"a belt link or wheel", {false, wheel, true, 5.0f, true}, false},
      {"a bolted box on its bolt", {false, bolted, true, 5.0f, true}, false},
      {"a bolted piece off its bolts", {false, bolted, false, 5.0f, true}, true},
      {"a welded box", {false, none, true, 5.0f, true}, true},
      {"an awake box below the screen", {false, none, false, -16.0f, true}, false},
      {"an awake box on the bottom line", {false, none, false, kBottom / pf::kPointsPerMeter, true}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(pf::rest::keepsBoardMoving(c.body, kBottom), c.moving) << c.name;
}

TEST(BoardRest, StillnessIsMeasuredAgainstTheSleepThresholds) {
  b2World world(b2Vec2(0.0f, -10.0f));
  b2BodyDef def;
  def.type = b2_dynamicBody;
  b2Body* body = world.CreateBody(&def);
  EXPECT_TRUE(pf::rest::isStill(*body));
  body->SetLinearVelocity(b2Vec2(0.0f, 0.5f * b2_linearSleepTolerance));
  EXPECT_TRUE(pf::rest::isStill(*body));
  body->SetLinearVelocity(b2Vec2(0.0f, 2.0f * b2_linearSleepTolerance));
  EXPECT_FALSE(pf::rest::isStill(*body));
  body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  // A negative spin shows that the size of the speed is compared, not its sign.
  body->SetAngularVelocity(-2.0f * b2_angularSleepTolerance);
  EXPECT_FALSE(pf::rest::isStill(*body));
}

TEST(BoardRest, PatienceEndsAfterSixStillSecondsAndStartsAgainWhenSomethingMoves) {
  Patience patience;
  EXPECT_TRUE(patience.settled(true, true, kStep)) << "a resting board needs no patience";
  int frames = 0;
  while (!patience.settled(false, true, kStep) && frames < 1000) ++frames;
  // Float steps: the last frame may come one early or late.
  EXPECT_NEAR(frames + 1, pf::rest::kPatienceFrames, 1);
  EXPECT_TRUE(patience.spent());

  patience.reset();
  // Stops ten frames short. The twenty still frames after the interruption would pass the limit if
  // the count had not started again.
  for (int i = 0; i < pf::rest::kPatienceFrames - 10; ++i) patience.settled(false, true, kStep);
  EXPECT_FALSE(patience.settled(false, false, kStep)) << "a piece on its way starts the count again";
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(patience.settled(false, true, kStep));

  patience.reset();
  for (int i = 0; i < 2 * pf::rest::kPatienceFrames; ++i)
    EXPECT_FALSE(patience.settled(false, true, 0.0f)) << "a frozen world spends no patience";
}

}  // namespace
