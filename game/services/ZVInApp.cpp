#include "services/ZVInApp.h"

#include "engine/platform/UserDefault.h"
#include "services/StoreKeys.h"

ZVInApp* ZVInApp::getinstance() {
  static ZVInApp* instance = new ZVInApp();
  return instance;
}

void ZVInApp::LoadUserDefaults() {
  coinsToReduceFromTotal = 0;
  numberOfSlicesToBeProvided = 1;
}

int ZVInApp::ConvertStarsToCoins(int stars) {
  return stars * kCoinsPerStar;
}

void ZVInApp::UpdateTotalCoins() {
  // Both terms are far inside 64 bits (the balance is clamped, the stars are an int).
  totalCoinsEarned = clampCoins(totalCoinsEarned + static_cast<Coins>(totalStarsEarned) * kCoinsPerStar);
}

bool ZVInApp::ReduceCoinsFromTotal() {
  if (totalCoinsEarned < coinsToReduceFromTotal) return false;
  totalCoinsEarned -= coinsToReduceFromTotal;
  // Joins the caller's batch when the charge is part of a larger event (a skip, a purchase).
  eng::UserDefault::Batch batch;
  eng::UserDefault::getInstance()->setInteger64ForKey(pf::keys::kBalance, totalCoinsEarned);
  return true;
}
