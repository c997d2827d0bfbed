/*
 * Gives the end-of-level screens their numbered settings, the stored balance and the ways out to
 * other screens. The application fills in destinations(); toLevelSelection asks it for a scene and
 * hands that to goTo, which swaps it in.
 */
#include "screens/results/ResultKit.h"

#include <cstdio>
#include <string>

#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "engine/director/Director.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "services/StoreKeys.h"

namespace results {

namespace {

// Prefix "Level" with number 7 gives "Level7". A key longer than 63 characters is cut, so long
// prefixes could collide.
std::string numbered(const char* prefix, int number) {
  char key[64];
  std::snprintf(key, sizeof key, "%s%d", prefix, number);
  return key;
}

}  // namespace

int readInt(const char* prefix, int number) {
  return eng::UserDefault::getInstance()->getIntegerForKey(numbered(prefix, number).c_str());
}

bool readBool(const char* prefix, int number) {
  return eng::UserDefault::getInstance()->getBoolForKey(numbered(prefix, number).c_str());
}

// Does not flush, and neither does writeBool; the caller decides when the values go out.
void writeInt(const char* prefix, int number, int value) {
  eng::UserDefault::getInstance()->setIntegerForKey(numbered(prefix, number).c_str(), value);
}

void writeBool(const char* prefix, int number, bool value) {
  eng::UserDefault::getInstance()->setBoolForKey(numbered(prefix, number).c_str(), value);
}

void storeBalance(long long coins) {
  eng::UserDefault* store = eng::UserDefault::getInstance();
  store->setInteger64ForKey(pf::keys::kBalance, coins);
  store->flush();
  GameEngine::getinstance()->setLableCoinsEarned(coins);
}

Destinations& destinations() {
  // Built on the first call and returned by reference, so what the application assigns is seen by
  // later callers.
  static Destinations d;
  return d;
}

bool goTo(eng::Scene* scene, float fade) {
  if (scene == nullptr) return false;
  eng::Director* director = eng::Director::getInstance();
  if (fade > 0.0f) {
    director->replaceScene(eng::TransitionFade::create(fade, scene));
  } else {
    director->replaceScene(scene);
  }
  return true;
}

bool toLevelSelection() {
  eng::Scene* levels = destinations().levelSelection ? destinations().levelSelection() : nullptr;
  // Checked before music and state change, so a failed move leaves the current screen as it was.
  if (levels == nullptr) return false;
  MediaPlayer::StopBackgroundMusic();
  MediaPlayer::playBackgroundMusic(MediaPlayer::kMenuMusic, true);
  GameEngine::getinstance()->setCurrentScene(STATE_LEVELSCENE);
  return goTo(levels, 0.0f);
}

}  // namespace results
