/*
 * Brings the settings store to a playable state, then copies the coin balance into the in-app
 * service. Two separate marks decide what gets written, so the defaults and the power-up counts
 * are seeded without undoing later progress. The store is finished before the balance is read back
 * from it.
 */
#include "apps/plankfall/FirstLaunch.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "services/ZVInApp.h"

namespace pf::play {

namespace {

constexpr int kFirstLaunchCoins = 1000;

std::string numbered(const char* prefix, int n) {
  return prefix + std::to_string(n);
}

void writeFirstLaunchDefaults(eng::UserDefault& store) {
  store.setIntegerForKey("TotalCoinsEarned", kFirstLaunchCoins);
  store.setBoolForKey("music", true);
  store.setBoolForKey("sound", true);
  store.setIntegerForKey("IsShowRateMe", 1);
  store.setBoolForKey("ISGameCompleted", false);
  store.setBoolForKey("ShowGameCompletePopup", false);
  for (int n : {1, 2, 3, 4, 6}) store.setBoolForKey(numbered("IS_SHowInstruc_ObjectCode", n).c_str(), true);
  // Gives 1IsAlwaysOpen true and 2IsAlwaysOpen to 6IsAlwaysOpen false; the UnlockZone keys start
  // false for 1 as well.
  for (int n = 1; n <= 6; ++n) {
    store.setBoolForKey((std::to_string(n) + "IsAlwaysOpen").c_str(), n == 1);
    store.setBoolForKey(numbered("UnlockZone", n).c_str(), false);
  }
  store.setBoolForKey("IsUnlockedLevels1", true);
  store.setBoolForKey("IS_FREE_SKIP_POWER_CONSUMED", false);
  store.setBoolForKey("IS_FREE_EXTRASLICE_POWER_CONSUMED", false);
  store.setBoolForKey("IS_FREE_POWERCUT_POWER_CONSUMED", false);
  store.setStringForKey("XML_Version", "0.0.0");
  store.setBoolForKey("ISXMLupdated", false);
  // Last: a start cut short before this point runs the whole block again.
  store.setBoolForKey("ISFirstLaunch", true);
}

}  // namespace

bool applyStartupSettings(eng::UserDefault& store) {
  // The key reads the other way round from its name: true means the defaults are already written,
  // and a missing key has to read as false.
  const bool first = !store.getBoolForKey("ISFirstLaunch");
  if (first) {
    eng::log("FirstLaunch: a new settings store; writing the first-launch values%d", 0);
    writeFirstLaunchDefaults(store);
  }
  // Kept apart from the first-launch mark, so a store that already has its defaults still gets the
  // counts, and spent counts are not refilled at later starts.
  if (store.getIntegerForKey("DataBaseUpdate") == 0) {
    store.setIntegerForKey("DataBaseUpdate", 1);
    store.setIntegerForKey("HintCount", 1);
    store.setIntegerForKey("ExtraSliceCount", 1);
    store.setIntegerForKey("PowerCutCount", 1);
    store.flush();
  }
  store.setBoolForKey("IsUnlockedLevels0", true);
  store.setIntegerForKey("Unlocked_Zone", 0);
  store.flush();

  ZVInApp* inApp = ZVInApp::getinstance();
  inApp->setTotalCoinsEarned(store.getIntegerForKey("TotalCoinsEarned"));
  inApp->LoadUserDefaults();
  return first;
}

}  // namespace pf::play
