#pragma once

// A running scene and fingers in design points for the menu tests, through the real director and
// touch dispatcher.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace pf::test::menus {

class Stage {
 public:
  Stage() {
    eng::Director* d = eng::Director::getInstance();
    d->reset();
    scene_ = eng::Scene::create();
    d->runWithScene(scene_);
    d->step(1.f / 60.f);
  }
  ~Stage() { eng::Director::getInstance()->reset(); }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  eng::Scene* scene() const { return scene_; }

  // Design points, y up (the window shows the design area 1:1).
  static void Down(float x, float y, int id = 1) {
    eng::Director::getInstance()->handleTouchesBegin({{id, x, 960.f - y}});
  }
  static void Move(float x, float y, int id = 1) {
    eng::Director::getInstance()->handleTouchesMove({{id, x, 960.f - y}});
  }
  static void Up(float x, float y, int id = 1) {
    eng::Director::getInstance()->handleTouchesEnd({{id, x, 960.f - y}});
  }
  static void Cancel(float x, float y, int id = 1) {
    eng::Director::getInstance()->handleTouchesCancel({{id, x, 960.f - y}});
  }
  static void Tap(float x, float y) {
    Down(x, y);
    Up(x, y);
  }
  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance()->step(dt);
  }

 private:
  eng::Scene* scene_ = nullptr;  // held by the director
};

// A plain node of a given size at a position.
inline eng::Node* Box(float w, float h, float x = 0.f, float y = 0.f) {
  eng::Node* n = eng::Node::create();
  n->setContentSize({w, h});
  n->setPosition(x, y);
  return n;
}

}  // namespace pf::test::menus
