/*
 * Checks reference counts, the autorelease pool and RefPtr by counting destructor runs in a
 * variable outside the object, which can be read after the object is gone. An object starts with
 * one reference, autorelease() leaves that one to the current pool, and a drain releases it.
 */
#include "engine/base/Ref.h"

#include "EngineFixture.h"
#include "tests/support/ReleaseChecks.h"

namespace {

struct Probe : eng::Ref {
  explicit Probe(int* deaths) : deaths(deaths) {}
  ~Probe() override { ++*deaths; }
  // Borrowed; the counter must outlive the probe.
  int* deaths;
};

// Autoreleases another object from its destructor, as a node releasing a child might.
struct Chain : eng::Ref {
  explicit Chain(eng::Ref* next) : next(next) {}
  ~Chain() override {
    if (next) next->autorelease();
  }
  eng::Ref* next;
};

using RefTest = EngineTest;

eng::AutoreleasePool* pool() {
  return eng::PoolManager::getInstance()->getCurrentPool();
}

TEST_F(RefTest, AutoreleasedObjectLivesUntilTheDrainUnlessRetained) {
  int deaths = 0;
  auto* kept = new Probe(&deaths);
  kept->autorelease();
  kept->retain();
  auto* dropped = new Probe(&deaths);
  dropped->autorelease();
  // One reference from creation, now the pool's to release, and one from retain().
  EXPECT_EQ(kept->getReferenceCount(), 2u);
  EXPECT_EQ(deaths, 0);

  eng::PoolManager::getInstance()->drain();
  EXPECT_EQ(deaths, 1);  // only the unretained one
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  EXPECT_FALSE(pool()->contains(kept));
  kept->release();
  EXPECT_EQ(deaths, 2);
}

TEST_F(RefTest, DirectorStepDrainsThePool) {
  int deaths = 0;
  (new Probe(&deaths))->autorelease();
  director()->step();
  EXPECT_EQ(deaths, 1);
}

TEST_F(RefTest, OverReleaseIsRefusedAndLogged) {
  pf::test::ReleaseChecks release;
  captureErrors();
  int deaths = 0;
  auto* p = new Probe(&deaths);
  p->autorelease();
  // The count is 1 and that one is promised to the pool, so letting this through would leave the
  // drain with a dead object.
  p->release();  // the pool still owns this reference
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(errors().size(), 2u);  // the refusal and the assert's how-to-fix
  eng::PoolManager::getInstance()->drain();
  EXPECT_EQ(deaths, 1);
}

TEST_F(RefTest, DeletingAnAutoreleasedObjectRemovesItFromThePool) {
  pf::test::ReleaseChecks release;
  captureErrors();
  int deaths = 0;
  auto* p = new Probe(&deaths);
  p->autorelease();
  // Two entries for one object: the delete below must clear both for the pool's size to reach 0.
  p->autorelease();
  delete p;
  EXPECT_FALSE(pool()->contains(p));
  EXPECT_EQ(pool()->size(), 0u);
  eng::PoolManager::getInstance()->drain();
  // Still 1, so the drain did not touch the deleted object.
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(errors().size(), 2u);  // the line and its assert
}

TEST_F(RefTest, ObjectsAutoreleasedWhileDrainingWaitForTheNextDrain) {
  int deaths = 0;
  auto* tail = new Probe(&deaths);
  (new Chain(tail))->autorelease();
  // This drain destroys the Chain, whose destructor puts the tail into the pool.
  eng::PoolManager::getInstance()->drain();
  EXPECT_EQ(deaths, 0);
  EXPECT_TRUE(pool()->contains(tail));
  eng::PoolManager::getInstance()->drain();
  EXPECT_EQ(deaths, 1);
}

TEST_F(RefTest, RefPtrOwnsOneReference) {
  int deaths = 0;
  auto* raw = new Probe(&deaths);
  {
    eng::RefPtr<Probe> a(raw);
    // Gives up the reference from creation; the RefPtr had taken its own, so the count goes from 2
    // to 1.
    raw->release();  // the RefPtr is the only owner now
    EXPECT_EQ(raw->getReferenceCount(), 1u);
    eng::RefPtr<Probe> b = a;
    EXPECT_EQ(raw->getReferenceCount(), 2u);
    auto& same = b;
    b = same;  // self-assignment keeps it
    // Resetting to the pointer already held must leave the count unchanged.
    b.reset(raw);
    EXPECT_EQ(raw->getReferenceCount(), 2u);
    // A move hands the reference over, so the count stays at 2 and b is left empty.
    eng::RefPtr<Probe> c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(raw->getReferenceCount(), 2u);
    // a and c hold one each and the vector adds two.
    eng::RefVector<Probe> vec{a, c};
    EXPECT_EQ(raw->getReferenceCount(), 4u);
  }
  EXPECT_EQ(deaths, 1);
}

}  // namespace
