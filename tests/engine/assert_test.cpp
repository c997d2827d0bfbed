// API misuse aborts in test (and debug) builds with a line that says how to fix the call; the
// release defences are tested next to each feature (ReleaseChecks).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Assert.h"
#include "engine/base/Ref.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReleaseChecks.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

using namespace eng;

// Makes wrong engine calls on purpose and checks that each one aborts with a message telling the
// caller what to do instead. The calls sit in a table of closures, so nothing runs until the death
// test invokes it. A second test switches to release behaviour, where the same assert logs and
// returns false, leaving the caller to handle the failure.
struct Misuse {
  const char* name;
  std::function<void()> call;
  const char* message;  // regex on the assert line
};

// Has a member function that a plain Node lacks; the last case schedules it on a plain Node.
struct Other : Node {
  void tick(float) {}
};

// Its implicit destructor is public, which lets a case below write delete on it.
struct Plain : Node {};

TEST(AssertDeathTest, MisuseAbortsWithHowToFix) {
  const Misuse cases[] = {
      {"over-release",
       [] {
         // The caller holds no reference of its own after create(), so this release is one too
         // many.
         Node* n = Node::create();
         n->release();
       },
       "over-release.*keep it in a RefPtr"},
      {"parented node",
       [] {
         Node* child = Node::create();
         Node::create()->addChild(child);
         // Only this second add is wrong, because the child already has a parent.
         Node::create()->addChild(child);
       },
       "remove the node from its parent first"},
      {"node below itself",
       [] {
         Node* parent = Node::create();
         Node* child = Node::create();
         parent->addChild(child);
         child->addChild(parent);
       },
       "cannot be added below itself"},
      {"deleted Ref",
       [] {
         Node* n = new Plain;
         n->autorelease();
         // The autorelease pool still refers to the node at this point.
         delete n;
       },
       "never delete a Ref"},
      {"non-sprite in a batch",
       [] { SpriteBatchNode::createWithTexture(nullptr, 1)->addChild(Node::create()); },
       "next to the batch node"},
      {"null action in a sequence",
       [] {
         // The null stands for an action whose create() failed.
         Sequence::create({DelayTime::create(1.f), nullptr});
       },
       "check each action's create\\(\\) result"},
      {"null action to run", [] { Node::create()->runAction(nullptr); }, "action != nullptr"},
      {"null action to ease", [] { EaseIn::create(nullptr, 2.f); }, "inner action's create"},
      {"null action to repeat", [] { RepeatForever::create(nullptr); }, "inner action's create"},
      {"wrong selector", [] { Node::create()->schedule(&Other::tick, 1.f); },
       "member function of this node's own class"},
  };
  for (const Misuse& m : cases) {
    SCOPED_TRACE(m.name);
    // Each call runs in a child process, so its abort cannot disturb later cases. The prefix makes
    // sure that the assert ended it and not some other crash.
    EXPECT_DEATH(m.call(), std::string("assert failed: .*") + m.message);
  }
}

TEST(Assert, InReleaseItLogsHowToFixAndTheCallerDefends) {
  // Has to be in place before the failing assert below, which would otherwise abort the test.
  pf::test::ReleaseChecks release;
  pf::test::LogCapture logs;
  EXPECT_TRUE(PF_ASSERT(2 + 2 == 4, "never shown"));
  EXPECT_FALSE(PF_ASSERT(2 + 2 == 5, "fix the arithmetic"));
  // One line in total shows that the assert that held logged nothing.
  ASSERT_EQ(logs.errors().size(), 1u);
  // The match stops at the colon before the line number, so moving this code does not break it.
  EXPECT_NE(logs.errors()[0].find("assert failed: 2 + 2 == 5 (assert_test.cpp:"), std::string::npos);
  EXPECT_NE(logs.errors()[0].find("): fix the arithmetic"), std::string::npos);
}

}  // namespace
