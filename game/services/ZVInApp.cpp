#include "services/ZVInApp.h"

#include "services/Economy.h"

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
  if (!pf::economy::canAfford(coinsToReduceFromTotal)) return false;
  // A charge the store refuses is undone and told; the level opens all the same.
  pf::economy::charge(coinsToReduceFromTotal);
  return true;
}
