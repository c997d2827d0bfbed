#pragma once

// The coin balance and the fixed prices. One instance, made on first use and kept
// for the whole run; the balance is persisted under "TotalCoinsEarned" by the
// screens that change it (and by ReduceCoinsFromTotal).
class ZVInApp {
 public:
  static ZVInApp* getinstance();

  // Refills the prices; the balance and the stars to be paid stay as they are.
  void LoadUserDefaults();

  int getTotalCoinsEarned() const { return totalCoinsEarned; }
  // Memory only; callers write "TotalCoinsEarned" themselves.
  void setTotalCoinsEarned(int coins) { totalCoinsEarned = coins; }
  void setTotalStarsEarned(int stars) { totalStarsEarned = stars; }
  int getTotalStarsEarned() const { return totalStarsEarned; }

  static int ConvertStarsToCoins(int stars);
  // balance += stars to be paid × 100; the stars are left set (callers reset them).
  void UpdateTotalCoins();
  // The price of entering a level: false (and nothing charged) when the balance is short.
  bool ReduceCoinsFromTotal();

  int getNumberofSlicestobeProvided() const { return numberOfSlicesToBeProvided; }
  int getCoinsToReduceFromTotal() const { return coinsToReduceFromTotal; }

  static constexpr int kCoinsPerStar = 100;

  int totalStarsEarned = 0;
  int totalCoinsEarned = 0;
  int coinsToReduceFromTotal = 0;
  int numberOfSlicesToBeProvided = 0;

 private:
  ZVInApp() = default;
};
