#pragma once

// Every price of the game, in coins, fixed in the program. The screens draw the price labels
// from these, so a price changes here and nowhere else.

namespace pf::prices {

inline constexpr int kCoinsPerStar = 100;  // paid once per star and level
inline constexpr int kLevelEntry = 0;      // starting a level (level selection, next)
inline constexpr int kSkipLevel = 300;     // pause overlay and level-failed screen; the last level is free
inline constexpr int kExtraCut = 300;      // one cut more when the cuts have run out

// Shop packs of the power-ups (their rows in PowerUps.h).
inline constexpr int kHintPack = 10000;
inline constexpr int kExtraCutPack = 1500;
inline constexpr int kPowerCutPack = 5000;
inline constexpr int kPackSize = 5;

}  // namespace pf::prices
