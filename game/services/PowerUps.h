#pragma once

// The three power-ups, each described once: the HUD's panel, the shop, the introductions
// and the game layer read this table instead of keeping their own numbers, keys and levels.
// Adding a power-up starts here.

#include "services/Prices.h"
#include "services/StoreKeys.h"

namespace pf {

// The one numbering; the panel, the game layer and the bridge use these values.
enum class PowerUp : int {
  ExtraCut = 2,
  PowerCut = 3,
  Hint = 4,
};

constexpr int code(PowerUp type) {
  return static_cast<int>(type);
}

struct PowerUpInfo {
  PowerUp type;
  int firstLevel;          // usable, sold and introduced from this level on
  const char* countKey;    // uses owned
  const char* freeUseKey;  // the introduction's free use has been spent
  int packPrice;           // coins for one pack in the shop
  int packSize;            // uses in one pack
  int shopItem;            // the pack's item number in the shop's menu file
  const char* shopName;    // the pack's name on its card
  const char* title;       // the introduction's tooltip
  const char* tooltip;
  const char* useEvent;  // analytics event of a press
  // HUD asset frames of the panel button: normal, pressed, disabled.
  int iconFrame, iconPressedFrame, iconDisabledFrame;
};

// In the order the game layer checks them (by first level).
inline constexpr PowerUpInfo kPowerUps[] = {
    {.type = PowerUp::Hint,
     .firstLevel = 3,
     .countKey = keys::kHintCount,
     .freeUseKey = keys::kFreeHintUsed,
     .packPrice = prices::kHintPack,
     .packSize = prices::kPackSize,
     .shopItem = 2,
     .shopName = "HINT",
     .title = "Hint",
     .tooltip = "Shows you the solution of current level",
     .useEvent = "HintUseCount",
     .iconFrame = 68,
     .iconPressedFrame = 69,
     .iconDisabledFrame = 67},
    {.type = PowerUp::ExtraCut,
     .firstLevel = 4,
     .countKey = keys::kExtraCutCount,
     .freeUseKey = keys::kFreeExtraCutUsed,
     .packPrice = prices::kExtraCutPack,
     .packSize = prices::kPackSize,
     .shopItem = 1,
     .shopName = "EXTRA SLICE",
     .title = "Extra Cut",
     .tooltip = "Gives you 1 extra cut.",
     .useEvent = "ExtraCutUseCount",
     .iconFrame = 77,
     .iconPressedFrame = 78,
     .iconDisabledFrame = 76},
    {.type = PowerUp::PowerCut,
     .firstLevel = 7,
     .countKey = keys::kPowerCutCount,
     .freeUseKey = keys::kFreePowerCutUsed,
     .packPrice = prices::kPowerCutPack,
     .packSize = prices::kPackSize,
     .shopItem = 0,
     .shopName = "POWER CUT",
     .title = "Power Cut",
     .tooltip = "You can cut any surface with Power Cut.",
     .useEvent = "PowerCutUseCount",
     .iconFrame = 71,
     .iconPressedFrame = 72,
     .iconDisabledFrame = 70},
};

constexpr const PowerUpInfo& powerUpOf(PowerUp type) {
  for (const PowerUpInfo& p : kPowerUps) {
    if (p.type == type) return p;
  }
  return kPowerUps[0];  // unreachable: every enumerator has a row (checked below)
}

// Null for a number that is no power-up (a stored or bridged value).
constexpr const PowerUpInfo* findPowerUp(int type) {
  for (const PowerUpInfo& p : kPowerUps) {
    if (code(p.type) == type) return &p;
  }
  return nullptr;
}

// Null for an item that sells no pack (the shop's close item).
constexpr const PowerUpInfo* powerUpOfShopItem(int item) {
  for (const PowerUpInfo& p : kPowerUps) {
    if (p.shopItem == item) return &p;
  }
  return nullptr;
}

constexpr bool isAvailable(PowerUp type, int level) {
  return level >= powerUpOf(type).firstLevel;
}

static_assert(powerUpOf(PowerUp::ExtraCut).type == PowerUp::ExtraCut &&
              powerUpOf(PowerUp::PowerCut).type == PowerUp::PowerCut &&
              powerUpOf(PowerUp::Hint).type == PowerUp::Hint);

}  // namespace pf
