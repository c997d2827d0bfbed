#include "gameplay/LevelProgress.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/UserDefault.h"
#include "formats/DataLayout.h"
#include "screens/Utils.h"
#include "services/Economy.h"
#include "services/StoreKeys.h"
#include "services/Unlocks.h"
#include "services/ZVInApp.h"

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

int starsToPay(int paidBefore, int best) {
  if (best < 1 || best > 3 || best <= paidBefore) return 0;
  return best - (paidBefore > 0 ? paidBefore : 0);
}

namespace {

int readInt(const char* prefix, int number) {
  return eng::UserDefault::getInstance()->getIntegerForKey(keys::numbered(prefix, number).c_str());
}

bool readBool(const char* prefix, int number) {
  return eng::UserDefault::getInstance()->getBoolForKey(keys::numbered(prefix, number).c_str());
}

// The level's marks as they stand before a win (or without one).
Win before(int level) {
  Win w;
  const int k = Utils::GetLevelKeyNumber(level);
  w.level = level;
  w.best = readInt(keys::kStars, k);
  w.celebratedBefore = readInt(keys::kCelebratedStars, k);
  w.masteredBefore = readBool(keys::kMastered, k);
  w.unlocked = level >= formats::kLevelCount ? formats::kLevelCount : level + 1;
  w.balance = ZVInApp::getinstance()->getTotalCoinsEarned();
  w.highestUnlockedBefore = highestUnlockedLevel();
  return w;
}

}  // namespace

Win saveWin(int level, int remainingCuts) {
  Win w = before(level);
  const int k = Utils::GetLevelKeyNumber(level);
  w.stars = starsForRemainingCuts(remainingCuts);
  if (w.best < w.stars) w.best = w.stars;  // the rule storeLevelResult applies
  w.newlyUnlocked = !isUnlocked(w.unlocked);
  w.starsPaid = starsToPay(readInt(keys::kPaidStars, k), w.best);
  w.saved = economy::credit(w.starsPaid, [&](eng::UserDefault& store) {
    storeLevelResult(level, remainingCuts);
    store.setBoolForKey(keys::numbered(keys::kUnlockedLevel, w.unlocked).c_str(), true);
    store.setIntegerForKey(keys::kLastUnlocked, w.unlocked);
    // A mastered level shows its mastered panel instead; the others celebrate a new best once.
    if (!w.masteredBefore && w.celebratedBefore < w.best)
      store.setIntegerForKey(keys::numbered(keys::kCelebratedStars, k).c_str(), w.best);
    if (w.stars == 2) store.setIntegerForKey(keys::numbered(keys::kNeedsImprovement, k).c_str(), 2);
    if (w.stars == 3) store.setBoolForKey(keys::numbered(keys::kMastered, k).c_str(), true);
    if (w.starsPaid > 0) store.setIntegerForKey(keys::numbered(keys::kPaidStars, k).c_str(), w.best);
  });
  // Not saved: nothing was paid (in memory either), and a later win pays these stars.
  if (!w.saved) w.starsPaid = 0;
  w.balance = ZVInApp::getinstance()->getTotalCoinsEarned();
  return w;
}

Win storedWin(int level) {
  Win w = before(level);
  w.stars = readInt(keys::kCurrentStars, Utils::GetLevelKeyNumber(level));
  w.newlyUnlocked = false;
  return w;
}

}  // namespace pf::progress
