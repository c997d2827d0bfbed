#pragma once

// Where coins change hands. A charge or a credit is one transaction of the settings store: the
// balance and whatever the coins pay for (an unlock, a pack) land together or not at all, and
// the coins text follows. The balance itself lives in ZVInApp; the prices in Prices.h.

#include <functional>

namespace eng {
class UserDefault;
}

namespace pf::economy {

// The other writes of the event the coins pay for; they run inside the transaction.
using Writes = std::function<void(eng::UserDefault& store)>;

bool canAfford(int price);

// Takes `price` coins, with `alongside`, in one transaction. False, with nothing changed, when the
// balance cannot cover it (or the price is negative), or when the transaction could not be saved
// (then the balance in memory is put back too and saveFailed() is called).
bool charge(int price, const Writes& alongside = {});

// Pays `stars` stars (ConvertStarsToCoins each), with `alongside`, in one transaction; none or a
// negative count pays nothing but still runs `alongside` and stores the balance. False when it
// could not be saved: nothing is paid, in memory either, and saveFailed() is called.
bool credit(int stars, const Writes& alongside = {});

// Called once for every charge or credit that could not be saved; the screens set it to tell the
// player ("Progress could not be saved").
std::function<void()>& saveFailed();

enum class SkipResult {
  TooFewCoins,        // nothing changed
  NextUnreadable,     // the next level could not be opened; nothing charged, the level stays
  Skipped,            // the next level is open, charged and unlocked
  LastLevelReplayed,  // the last level has nothing after it: opened again, free
};

// The skip of `level` (the pause overlay's and the level-failed screen's): the balance is checked
// first, then `open(next)` brings the next level in, and only then are the price and the unlock
// of that level stored, together. `open` returns false when it could not open the level (and
// leaves the game where it was).
SkipResult skipLevel(int level, const std::function<bool(int next)>& open);

}  // namespace pf::economy
