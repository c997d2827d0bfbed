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
    m_logs.reset();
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
  void captureErrors() { m_logs.emplace(); }
  const std::vector<std::string>& errors() const { return m_logs->errors(); }
  const std::vector<std::string>& lines() const { return m_logs->lines(); }
  std::optional<pf::test::LogCapture> m_logs;
};

inline constexpr float kFrame = 1.f / 60.f;
