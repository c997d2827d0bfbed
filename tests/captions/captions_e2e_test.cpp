// The captions that introduce special boxes (levels 6, 11 and 16) and the arrow pointer, drawn
// with the packaged fonts on a real game layer, and their removal at the first touch.

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/scene/Sprite.h"
#include "framework/ZVLabelFont.h"
#include "tests/gameplay_e2e/GameTest.h"
#include "tests/support/LogCapture.h"

namespace e2e {
namespace {

using pf::test::kNeutral;
using pf::test::kTarget;

// The caption panel: a 360 × 150 property-8 obstacle whose rectangle is (140, 590, 360, 150),
// and a target box on a platform below it so that the level has something to play.
constexpr float kPanelMinX = 140.f, kPanelMinY = 590.f, kPanelW = 360.f, kPanelH = 150.f;

pf::test::LevelBuilder panelLevel(bool withArrow = false) {
  pf::test::LevelBuilder level;
  const int panel = level.rectClip(360, 150, 250, 240, 220);
  const int plank = level.rectClip(200, 20);
  const int box = level.rectClip(60, 60);
  level.platform(panel, -180, 590, 8, kNeutral);
  level.platform(plank, -100, 200);
  level.box(box, -30, 220, kTarget);
  // The arrow marker (property 9) is a 40 × 40 picture at (420, 400).
  if (withArrow) level.platform(level.rectClip(40, 40), 100, 400, 9);
  return level;
}

// The fixture's data folder links the packaged fonts and the arrow picture.
class Captions : public GameTest {
 protected:
  ZVLabelFont* caption() const {
    for (eng::Node* child : game()->getArrowLayer()->getChildren()) {
      if (auto* label = dynamic_cast<ZVLabelFont*>(child)) return label;
    }
    return nullptr;
  }
  int arrowCount() const {
    int n = 0;
    for (eng::Node* child : game()->getArrowLayer()->getChildren()) {
      if (dynamic_cast<eng::Sprite*>(child) != nullptr) ++n;
    }
    return n;
  }
  eng::Sprite* arrow() const {
    for (eng::Node* child : game()->getArrowLayer()->getChildren()) {
      if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) return sprite;
    }
    return nullptr;
  }
};

std::string joinLines(const std::vector<uint16_t>& chars) {
  std::string text;
  for (uint16_t c : chars) text += c == '\n' ? ' ' : static_cast<char>(c);
  return text;
}

struct CaptionCase {
  int level;
  const char* text;
  float widthShare;
};

TEST_F(Captions, IntroducedBoxLevelsShowTheirCaptionWrappedAndCentredOnThePanel) {
  const CaptionCase cases[] = {
      {6, "These are neutral boxes,can be helpful if used wisely.", 0.8f},
      {11, "Beware of these boxes, Level fails if they fall off the screen.", 0.75f},
      {16, "You cannot Cut these Boxes.", 0.8f},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.level);
    start(panelLevel(), c.level);
    ASSERT_NE(game()->getArrowLayer(), nullptr);
    EXPECT_TRUE(game()->getArrowLayer()->isVisible());
    ZVLabelFont* label = caption();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), c.text);
    EXPECT_EQ(label->getFntFile(), GameEngine::getinstance()->getFont(2));
    EXPECT_FLOAT_EQ(label->getWidth(), kPanelW * c.widthShare);
    EXPECT_FLOAT_EQ(label->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(label->getPositionX(), kPanelMinX + kPanelW * 0.5f);
    EXPECT_FLOAT_EQ(label->getPositionY(), kPanelMinY + kPanelH * 0.5f);
    EXPECT_EQ(label->getZOrder(), 5);
    EXPECT_EQ(game()->getArrowLayer()->getZOrder(), 5);

    // Wrapped at word boundaries, nothing lost, every line within the width (in the label's
    // scaled units) and centred on the label.
    const std::vector<uint16_t>& chars = label->getCharacters();
    EXPECT_EQ(joinLines(chars), c.text);
    float lineLeft = 1e9f, lineRight = -1e9f;
    const float half = label->getContentSize().width * 0.5f * label->getScale();
    for (size_t i = 0; i <= chars.size(); ++i) {
      if (i == chars.size() || chars[i] == '\n') {
        EXPECT_LE(lineRight - lineLeft, label->getWidth() + 0.01f) << "line ending at " << i;
        EXPECT_NEAR((lineLeft + lineRight) * 0.5f, half, 2.0f) << "line ending at " << i;
        lineLeft = 1e9f;
        lineRight = -1e9f;
        continue;
      }
      auto* letter = dynamic_cast<eng::Sprite*>(label->getChildByTag(static_cast<int>(i)));
      ASSERT_NE(letter, nullptr);
      lineLeft = std::min(lineLeft, label->getLetterPosXLeft(letter));
      lineRight = std::max(lineRight, label->getLetterPosXRight(letter));
    }
    // The packaged level font keeps the whole caption inside the panel.
    EXPECT_LE(label->getContentSize().width * 0.8f, kPanelW * c.widthShare + 0.01f);
    EXPECT_LE(label->getContentSize().height * 0.8f, kPanelH);
    EXPECT_GT(label->getContentSize().height, 0.f);
  }
}

TEST_F(Captions, OtherLevelsAndOtherObstaclesShowNothing) {
  // A property-8 obstacle on a level without a caption; on 46 the instruction card names the
  // bolted platform, once.
  for (int level : {7, 46}) {
    SCOPED_TRACE(level);
    start(panelLevel(), level);
    EXPECT_FALSE(game()->getArrowLayer()->isVisible());
    EXPECT_EQ(game()->getArrowLayer()->getChildrenCount(), 0u);
  }

  // Level 6 without a property-8 obstacle: its arrow marker stays invisible.
  pf::test::LevelBuilder plain;
  plain.platform(plain.rectClip(200, 20), -100, 200);
  plain.box(plain.rectClip(60, 60), -30, 220, kTarget);
  plain.platform(plain.rectClip(40, 40), 100, 400, 9);
  start(plain, 6);
  EXPECT_FALSE(game()->getArrowLayer()->isVisible());
  EXPECT_EQ(caption(), nullptr);
  EXPECT_EQ(arrowCount(), 1);
}

TEST_F(Captions, TheFirstTouchEmptiesAndHidesTheArrowLayerAndARestartBringsItBack) {
  start(panelLevel(true), 6);
  ASSERT_TRUE(game()->getArrowLayer()->isVisible());
  ASSERT_NE(caption(), nullptr);
  ASSERT_EQ(arrowCount(), 1);
  const size_t removalsBefore = HelloWorldProbe::pendingRemovals(game());
  driver->tap({320.f, 300.f});
  EXPECT_FALSE(game()->getArrowLayer()->isVisible());
  EXPECT_EQ(game()->getArrowLayer()->getChildrenCount(), 0u);
  EXPECT_EQ(HelloWorldProbe::pendingRemovals(game()), removalsBefore + 1)
      << "the introduced body goes with them";
  driver->step(2);
  EXPECT_FALSE(game()->getArrowLayer()->isVisible());

  game()->RestartGame();
  driver->step(1);
  EXPECT_TRUE(game()->getArrowLayer()->isVisible());
  ASSERT_NE(caption(), nullptr);
  EXPECT_EQ(caption()->getString(), "These are neutral boxes,can be helpful if used wisely.");
  EXPECT_EQ(arrowCount(), 1);
  // A restart before any touch keeps one caption and one pointer, not a second of each.
  game()->RestartGame();
  driver->step(1);
  EXPECT_EQ(arrowCount(), 1);
  EXPECT_EQ(game()->getArrowLayer()->getChildrenCount(), 2u);
}

TEST_F(Captions, TheArrowBobsFifteenPointsUpAndDownEachSecond) {
  start(panelLevel(true), 11);
  eng::Sprite* pointer = arrow();
  ASSERT_NE(pointer, nullptr);
  // Left of the marker's rectangle (420, 400, 40, 40), at its middle height.
  EXPECT_FLOAT_EQ(pointer->getPositionX(), 420.f - 30.f);
  EXPECT_EQ(pointer->getZOrder(), 5);
  float low = 1e9f, high = -1e9f;
  for (int frame = 0; frame < 240; ++frame) {
    driver->step(1);
    low = std::min(low, pointer->getPositionY());
    high = std::max(high, pointer->getPositionY());
    EXPECT_FLOAT_EQ(pointer->getPositionX(), 390.f);
  }
  EXPECT_NEAR(low, 420.f, 0.5f);
  EXPECT_NEAR(high, 435.f, 0.5f);
}

TEST_F(Captions, MissingFontsLeaveTheCaptionOutButNeverCrash) {
  // Not loaded at all: the body is still introduced (layer shown, pointer there), without words.
  GameEngine::getinstance()->UnLoadAssets();
  {
    pf::test::LogCapture log;
    start(panelLevel(true), 6);
    EXPECT_EQ(log.count("level font not loaded; no captions on level 6"), 1u);
    for (const std::string& line : log.errors())
      EXPECT_NE(line.find("font not loaded"), std::string::npos) << line;
  }
  EXPECT_TRUE(game()->getArrowLayer()->isVisible());
  EXPECT_EQ(caption(), nullptr);
  EXPECT_EQ(arrowCount(), 1);

  // Loaded from folders that do not exist: an empty font draws an empty caption.
  std::filesystem::remove_all(data->path() / "Fonts");
  GameEngine::getinstance()->LoadFont();
  start(panelLevel(), 11);
  ASSERT_NE(caption(), nullptr);
  EXPECT_EQ(caption()->getString(), "Beware of these boxes, Level fails if they fall off the screen.");
  driver->tap({320.f, 300.f});
  driver->step(2);
  EXPECT_EQ(game()->getArrowLayer()->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace e2e
