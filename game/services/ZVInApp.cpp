#include "services/ZVInApp.h"

#include <climits>

#include "engine/platform/UserDefault.h"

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
  // A damaged store could hold absurd counts; saturate instead of wrapping the balance.
  const long long balance =
      static_cast<long long>(totalCoinsEarned) + static_cast<long long>(totalStarsEarned) * kCoinsPerStar;
  totalCoinsEarned = balance > INT_MAX ? INT_MAX : (balance < INT_MIN ? INT_MIN : static_cast<int>(balance));
}

bool ZVInApp::ReduceCoinsFromTotal() {
  if (totalCoinsEarned < coinsToReduceFromTotal) return false;
  totalCoinsEarned -= coinsToReduceFromTotal;
  // Joins the caller's batch when the charge is part of a larger event (a skip, a purchase).
  eng::UserDefault::Batch batch;
  eng::UserDefault::getInstance()->setIntegerForKey("TotalCoinsEarned", totalCoinsEarned);
  return true;
}
