#include "gameplay/LevelProgress.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/UserDefault.h"
#include "screens/Utils.h"
#include "services/StoreKeys.h"

namespace pf::progress {

int fallenPercent(double totalArea, double areaOnBoard) {
  if (!(totalArea > 0.0)) return 100;
  return static_cast<int>(std::ceil((totalArea - areaOnBoard) * 100.0 / totalArea));
}

int hudPercent(double totalArea, double areaOnBoard) {
  if (!(totalArea > 0.0)) return 100;
  const float value = std::ceil(static_cast<float>(100.0 - areaOnBoard * 100.0 / totalArea));
  return value < 0.0f ? 0 : static_cast<int>(value);
}

int percentOnBoard(double totalArea, double areaOnBoard) {
  if (!(totalArea > 0.0)) return 0;
  return static_cast<int>(areaOnBoard * 100.0 / totalArea);
}

int fillScaleX(int progressValue, int barWidth, int fillWidth) {
  if (fillWidth <= 0) return 0;
  return ((100 - progressValue) * (barWidth / 100)) / fillWidth;
}

int starsForRemainingCuts(int remainingCuts) {
  if (remainingCuts <= 0) return 1;
  return remainingCuts == 1 ? 2 : 3;
}

int storeLevelResult(int level, int remainingCuts) {
  auto* store = eng::UserDefault::getInstance();
  const int n = Utils::GetThemeOfLevelNo(level) + Utils::GetZoneLevelNoOFTotalLevel(level);
  const int stars = starsForRemainingCuts(remainingCuts);
  const std::string starsKey = pf::keys::numbered(pf::keys::kStars, n);
  // One win, one transaction: a kill never leaves the best raised without the latest (or the reverse).
  eng::UserDefault::Batch batch;
  // The best is only ever raised; a win below three stars is marked for improvement
  // at the moment it becomes the best.
  if (store->getIntegerForKey(starsKey.c_str()) <= stars - 1) {
    store->setIntegerForKey(starsKey.c_str(), stars);
    if (stars < 3) store->setIntegerForKey(pf::keys::numbered(pf::keys::kNeedsImprovement, n).c_str(), stars);
  }
  store->setIntegerForKey(pf::keys::numbered(pf::keys::kCurrentStars, n).c_str(), stars);
  return stars;
}

}  // namespace pf::progress
