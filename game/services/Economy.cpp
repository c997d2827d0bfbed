#include "services/Economy.h"

#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "formats/DataLayout.h"
#include "services/GameEngine.h"
#include "services/Prices.h"
#include "services/StoreKeys.h"
#include "services/ZVInApp.h"

namespace pf::economy {

namespace {

// The balance with `alongside`, committed once; then flushed and shown.
void store(const Writes& alongside) {
  const ZVInApp::Coins balance = ZVInApp::getinstance()->getTotalCoinsEarned();
  eng::UserDefault* settings = eng::UserDefault::getInstance();
  {
    eng::UserDefault::Batch batch;
    settings->setInteger64ForKey(keys::kBalance, balance);
    if (alongside) alongside(*settings);
  }
  settings->flush();
  GameEngine::getinstance()->setLableCoinsEarned(balance);
}

}  // namespace

bool canAfford(int price) {
  return price >= 0 && ZVInApp::getinstance()->getTotalCoinsEarned() >= price;
}

bool charge(int price, const Writes& alongside) {
  if (!canAfford(price)) return false;
  ZVInApp* inApp = ZVInApp::getinstance();
  // Stars still set from a payout must not be paid again by this update.
  inApp->setTotalStarsEarned(0);
  inApp->setTotalCoinsEarned(inApp->getTotalCoinsEarned() - price);
  inApp->UpdateTotalCoins();
  store(alongside);
  return true;
}

void credit(int stars, const Writes& alongside) {
  ZVInApp* inApp = ZVInApp::getinstance();
  inApp->setTotalStarsEarned(stars > 0 ? stars : 0);
  inApp->UpdateTotalCoins();
  inApp->setTotalStarsEarned(0);
  store(alongside);
}

SkipResult skipLevel(int level, const std::function<bool(int)>& open) {
  if (level >= formats::kLevelCount) {
    open(formats::kLevelCount);
    return SkipResult::LastLevelReplayed;
  }
  if (!canAfford(prices::kSkipLevel)) return SkipResult::TooFewCoins;
  const int next = level + 1;
  // The coins go only once the next level is really there.
  if (!open(next)) {
    eng::logError("Skip: level %d cannot be opened; nothing is charged", next);
    return SkipResult::NextUnreadable;
  }
  charge(prices::kSkipLevel, [next](eng::UserDefault& store) {
    store.setBoolForKey(keys::numbered(keys::kUnlockedLevel, next).c_str(), true);
    store.setIntegerForKey(keys::kLastUnlocked, next);
  });
  return SkipResult::Skipped;
}

}  // namespace pf::economy
