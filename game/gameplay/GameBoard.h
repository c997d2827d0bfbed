#pragma once

// The physics board of the game layer: the Box2D world (owned here), its step and the
// sprite sync, the joints that contacts ask for, and the lists of sprites waiting to be
// destroyed. Everything that destroys a body goes through here, so that no queue keeps
// pointing at a body that is gone.

#include <functional>
#include <memory>
#include <vector>

#include "geometry/PhysicsConfig.h"
#include "geometry/PolygonSprite.h"

class GameBoard {
 public:
  GameBoard() = default;
  ~GameBoard();
  GameBoard(const GameBoard&) = delete;
  GameBoard& operator=(const GameBoard&) = delete;

  // A fresh world (gravity 10 m/s² down, sleeping and continuous physics on) replaces
  // the old one, whose sprites are taken off the stage first.
  void createWorld(b2ContactListener* listener);
  // Takes every sprite off the stage and drops the world.
  void destroyWorld();
  b2World* world() const { return physics.get(); }

  // One step of `dt` seconds; then every sprite follows its body.
  void step(float dt);
  // The same, and `each(body, sprite)` is called for every body with a sprite, in the world's body
  // order, right after that sprite was moved: the game layer measures the board in the same walk.
  template <class Each>
  void step(float dt, Each&& each);
  // Creates the weld and pin joints queued by the contacts of the last step.
  void createQueuedJoints();

  // The contact rules: a trigger gives one bonus cut per level (`onBonusCut` is asked
  // to grant it, then the trigger goes after the next step); a bolted box touching a
  // bolt is pinned to it; whatever touches a sticky box is welded to it.
  void beginContact(b2Contact* contact);
  std::function<void()> onBonusCut;
  bool isBonusCutTaken() const { return bonusCutTaken; }
  void resetBonusCut() { bonusCutTaken = false; }

  // Sprites to destroy at the next clearSlices (cut originals, fallen targets, the
  // introduced body); a sprite is queued once.
  void queueRemoval(PolygonSprite* sprite);
  void clearSlices();
  // Destroys what was queued after the step (taken triggers).
  void flushDeferredRemovals();
  void destroySpriteBody(PolygonSprite* sprite);
  // Removes every sprite's body and sprite; the queues are emptied.
  void clearAllBodies();

  // The obstacle that is dismissed at the first touch (property 8), if any.
  void setIntroducedBody(PolygonSprite* sprite) { introducedBody = sprite; }
  PolygonSprite* getIntroducedBody() const { return introducedBody; }

  // The area rules of the percentage: a target box counts toward the level's total when it
  // starts above y = 0, and toward the area on the board while it is loose at or above y = 0.
  static bool countsAtStart(const b2Body& body, const PolygonSprite& sprite);
  static bool countsOnBoard(const b2Body& body, const PolygonSprite& sprite);

  size_t pendingWelds() const { return weldA.size(); }
  size_t pendingPins() const { return pinA.size(); }
  size_t pendingRemovals() const { return removalList.size(); }

 private:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 6;
  // A body is about to be destroyed: drop it from the joint queues.
  void forgetQueuedBody(b2Body* body);

  void syncSprite(b2Body* body, PolygonSprite* sprite);

  std::unique_ptr<b2World> physics;
  std::vector<b2Body*> weldA, weldB;
  std::vector<b2Body*> pinA, pinB;
  std::vector<PolygonSprite*> removalList;
  std::vector<PolygonSprite*> deferredRemovalList;
  PolygonSprite* introducedBody = nullptr;
  bool bonusCutTaken = false;
};

template <class Each>
void GameBoard::step(float dt, Each&& each) {
  if (!physics) return;
  physics->Step(dt, kVelocityIterations, kPositionIterations);
  for (b2Body* body = physics->GetBodyList(); body != nullptr; body = body->GetNext()) {
    PolygonSprite* sprite = spriteOf(body);
    if (sprite == nullptr) continue;
    syncSprite(body, sprite);
    each(body, sprite);
  }
}
