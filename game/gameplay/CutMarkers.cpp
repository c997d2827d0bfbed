/*
 * Builds two sets of swipe marks, plain and power, as hidden children of the board, then moves,
 * stretches and shows them as the swipe changes. Dots are positioned in both sets at once, but the
 * strip and visibility change only in the set picked by `powerCut`, so switching sets means hiding
 * one and stretching the other. Null sprites are skipped throughout.
 */
#include "gameplay/CutMarkers.h"

#include <cmath>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "geometry/PhysicsConfig.h"

namespace {

eng::Sprite* createSprite(const char* file) {
  return eng::Sprite::create(eng::FileUtils::getInstance()->fullPathForFilename(file));
}

void showNode(eng::Node* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

void placeAt(eng::Node* node, const eng::Vec2& position) {
  if (node != nullptr) node->setPosition(position);
}

}  // namespace

void CutMarkers::create(eng::Node& board) {
  plainSet = {createSprite("Border/POINT.png"), createSprite("Border/POINT.png"),
              createSprite("Border/Strip.png")};
  powerSet = {createSprite("Border/PowerPoint.png"), createSprite("Border/PowerPoint.png"),
              createSprite("Border/PowerStrip.png")};
  for (eng::Sprite* marker : {plainSet.start, plainSet.end, powerSet.start, powerSet.end}) {
    if (marker == nullptr) continue;
    marker->setVisible(false);
    marker->setBatched(true);  // one draw call with the strip
    board.addChild(marker, 5);
  }
  for (eng::Sprite* strip : {plainSet.strip, powerSet.strip}) {
    if (strip == nullptr) continue;
    strip->setVisible(false);
    strip->setBatched(true);
    board.addChild(strip, 4);
  }
}

void CutMarkers::show(bool powerCut, bool visible) {
  const Set& set = powerCut ? powerSet : plainSet;
  showNode(set.start, visible);
  showNode(set.end, visible);
  showNode(set.strip, visible);
}

void CutMarkers::place(const eng::Vec2& start, const eng::Vec2& end) {
  placeAt(plainSet.start, start);
  placeAt(powerSet.start, start);
  placeEnd(end);
}

// Moves only the far dots; the strip keeps its old shape until stretch runs.
void CutMarkers::placeEnd(const eng::Vec2& end) {
  placeAt(plainSet.end, end);
  placeAt(powerSet.end, end);
}

void CutMarkers::stretch(bool powerCut, const eng::Vec2& start, const eng::Vec2& end) {
  eng::Sprite* strip = powerCut ? powerSet.strip : plainSet.strip;
  if (strip == nullptr) return;
  // The strip hangs from its right edge, so unrotated it runs left from `start`; hence the angle
  // is taken from `end` towards `start`.
  strip->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
  strip->setPosition(start);
  strip->setRotation(-std::atan2(start.y - end.y, start.x - end.x) * pf::kRadiansToDegrees);
  const float width = strip->getContentSize().width;
  // A 50-wide strip over a distance of 100 gets scale 2; coinciding ends give 0, and a zero width
  // would divide by zero.
  if (width > 0.0f) strip->setScaleX(start.distance(end) / width);
}
