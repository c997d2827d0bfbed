#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

// Every engine test starts from a fresh director and leaves one behind.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Director::getInstance()->reset(); }
  void TearDown() override {
    eng::setLogSink({});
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

  // Collects error lines (m_errors) and all lines (m_lines).
  void captureErrors() {
    eng::setLogSink([this](eng::LogLevel level, const std::string& line) {
      m_lines.push_back(line);
      if (level == eng::LogLevel::Error) m_errors.push_back(line);
    });
  }
  std::vector<std::string> m_errors;
  std::vector<std::string> m_lines;
};

inline constexpr float kFrame = 1.f / 60.f;
