#pragma once

// The coin balance and the fixed prices. One instance, made on first use and kept
// for the whole run; the balance is persisted (pf::keys::kBalance) by the charges and
// credits of pf::economy (services/Economy.h).
//
// The balance is 64-bit in memory and in the store, and held within [-kMaxCoins, kMaxCoins]:
// a damaged store or endless payouts saturate there instead of wrapping, and every sum of a
// balance and a price or payout stays far inside 64 bits.
class ZVInApp {
 public:
  using Coins = long long;
  static constexpr Coins kMaxCoins = 999'999'999'999'999LL;  // 15 digits (the coin labels shrink to fit)

  static ZVInApp* getinstance();

  // Refills the prices; the balance and the stars to be paid stay as they are.
  void LoadUserDefaults();

  Coins getTotalCoinsEarned() const { return totalCoinsEarned; }
  // Memory only; pf::economy stores the balance with the event that changes it.
  void setTotalCoinsEarned(Coins coins) { totalCoinsEarned = clampCoins(coins); }
  void setTotalStarsEarned(int stars) { totalStarsEarned = stars; }
  int getTotalStarsEarned() const { return totalStarsEarned; }

  static int ConvertStarsToCoins(int stars);
  // balance += stars to be paid × 100; the stars are left set (callers reset them).
  void UpdateTotalCoins();
  // The price of entering a level (a charge of pf::economy): false (and nothing charged) when the
  // balance is short.
  bool ReduceCoinsFromTotal();

  int getNumberofSlicestobeProvided() const { return numberOfSlicesToBeProvided; }
  int getCoinsToReduceFromTotal() const { return coinsToReduceFromTotal; }

  static Coins clampCoins(Coins coins) {
    return coins > kMaxCoins ? kMaxCoins : (coins < -kMaxCoins ? -kMaxCoins : coins);
  }

  static constexpr int kCoinsPerStar = 100;

  int totalStarsEarned = 0;
  Coins totalCoinsEarned = 0;
  int coinsToReduceFromTotal = 0;
  int numberOfSlicesToBeProvided = 0;

 private:
  ZVInApp() = default;
};
