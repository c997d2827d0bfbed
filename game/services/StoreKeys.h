#pragma once

// Every key of the player's settings store, named once. The strings are what existing stores
// hold, so they never change; code uses the names. Numbered keys are a prefix and a decimal
// number (`keys::numbered`); the per-level ones take the level key number
// (`Utils::GetThemeOfLevelNo(n) + Utils::GetZoneLevelNoOFTotalLevel(n)`), the unlock keys the
// level itself.

#include <string>

namespace pf::keys {

// Start-up.
inline constexpr const char* kFirstLaunchDone = "ISFirstLaunch";
inline constexpr const char* kPowerUpsSeeded = "DataBaseUpdate";
inline constexpr const char* kDataVersion = "XML_Version";
inline constexpr const char* kDataUpdated = "ISXMLupdated";

// Coins and power-ups.
inline constexpr const char* kBalance = "TotalCoinsEarned";
inline constexpr const char* kHintCount = "HintCount";
inline constexpr const char* kExtraCutCount = "ExtraSliceCount";
inline constexpr const char* kPowerCutCount = "PowerCutCount";
inline constexpr const char* kFreeHintUsed = "IS_FREE_HINT_POWER_CONSUMED";
inline constexpr const char* kFreeExtraCutUsed = "IS_FREE_EXTRASLICE_POWER_CONSUMED";
inline constexpr const char* kFreePowerCutUsed = "IS_FREE_POWERCUT_POWER_CONSUMED";
inline constexpr const char* kFreeSkipUsed = "IS_FREE_SKIP_POWER_CONSUMED";

// Switches and one-time marks.
inline constexpr const char* kMusic = "music";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kRateMe = "IsShowRateMe";
inline constexpr const char* kGameCompleted = "ISGameCompleted";
inline constexpr const char* kShowGameCompletePopup = "ShowGameCompletePopup";

// Progress. Prefixes of numbered keys.
inline constexpr const char* kUnlockedLevel = "IsUnlockedLevels";  // + level 0..90
inline constexpr const char* kLastUnlocked = "Unlocked_Zone";      // a level number, despite its name
inline constexpr const char* kZoneFinished = "UnlockZone";         // + zone 1..6
inline constexpr const char* kZoneOpenSuffix = "IsAlwaysOpen";     // zone number first
inline constexpr const char* kShowIntroduction = "IS_SHowInstruc_ObjectCode";  // + object kind
inline constexpr const char* kStars = "Stars";  // + level key number, from here on
inline constexpr const char* kCurrentStars = "Current_Stars";
inline constexpr const char* kNeedsImprovement = "NeedImprovment";
inline constexpr const char* kCelebratedStars = "PreviousStars";
inline constexpr const char* kPaidStars = "PrStarsOnLvl";
inline constexpr const char* kMastered = "IsLevelMastered";

inline std::string numbered(const char* prefix, int number) {
  return prefix + std::to_string(number);
}

}  // namespace pf::keys
