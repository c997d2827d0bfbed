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

// The balance with `alongside`, committed once, then flushed and shown. A transaction that does not
// land (a full disk) puts `before` back in memory too, so nothing unsaved is spent or paid later,
// and the player is told.
bool store(ZVInApp::Coins before, const Writes& alongside) {
  ZVInApp* inApp = ZVInApp::getinstance();
  eng::UserDefault* settings = eng::UserDefault::getInstance();
  const unsigned long long lost = settings->lostEvents();
  {
    eng::UserDefault::Batch batch;
    settings->setInteger64ForKey(keys::kBalance, inApp->getTotalCoinsEarned());
    if (alongside) alongside(*settings);
  }
  const bool saved = settings->lostEvents() == lost;
  if (saved) {
    settings->flush();
  } else {
    inApp->setTotalCoinsEarned(before);
    if (saveFailed()) saveFailed()();
  }
  GameEngine::getinstance()->setLableCoinsEarned(inApp->getTotalCoinsEarned());
  return saved;
}

}  // namespace

std::function<void()>& saveFailed() {
  static std::function<void()> handler;
  return handler;
}

bool canAfford(int price) {
  return price >= 0 && ZVInApp::getinstance()->getTotalCoinsEarned() >= price;
}

bool charge(int price, const Writes& alongside) {
  if (!canAfford(price)) return false;
  ZVInApp* inApp = ZVInApp::getinstance();
  const ZVInApp::Coins before = inApp->getTotalCoinsEarned();
  // Stars still set from a payout must not be paid again by this update.
  inApp->setTotalStarsEarned(0);
  inApp->setTotalCoinsEarned(before - price);
  inApp->UpdateTotalCoins();
  return store(before, alongside);
}

bool credit(int stars, const Writes& alongside) {
  ZVInApp* inApp = ZVInApp::getinstance();
  const ZVInApp::Coins before = inApp->getTotalCoinsEarned();
  inApp->setTotalStarsEarned(stars > 0 ? stars : 0);
  inApp->UpdateTotalCoins();
  inApp->setTotalStarsEarned(0);
  return store(before, alongside);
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
  // Not saved (told, and nothing spent): the next level plays all the same, for this run.
  charge(prices::kSkipLevel, [next](eng::UserDefault& store) {
    store.setBoolForKey(keys::numbered(keys::kUnlockedLevel, next).c_str(), true);
    store.setIntegerForKey(keys::kLastUnlocked, next);
  });
  return SkipResult::Skipped;
}

}  // namespace pf::economy
