#pragma once

#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"

// Every engine test starts from a fresh director and leaves one behind.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Director::getInstance()->reset(); }
  void TearDown() override {
    logs_.reset();
    eng::Director::getInstance()->reset();
  }

  static eng::Director* director() { return eng::Director::getInstance(); }

  // A running scene (entered on the first frame).
  eng::Scene* runScene() {
    eng::Scene* scene = eng::Scene::create();
    director()->runWithScene(scene);
    director()->step();
    return scene;
  }

  static void steps(int n) {
    for (int i = 0; i < n; ++i) director()->step();
  }

  // Collects the log lines from here to the end of the test (errors(), lines()).
  void captureErrors() { logs_.emplace(); }
  const std::vector<std::string>& errors() const { return logs_->errors(); }
  const std::vector<std::string>& lines() const { return logs_->lines(); }
  std::optional<pf::test::LogCapture> logs_;
};

inline constexpr float kFrame = 1.f / 60.f;
