/*
 * Builds scenes at the director's window size; the centre anchor serves as pivot for scaling and
 * rotation, not for placement.
 */
#include "engine/scene/Scene.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"

namespace eng {

Scene* Scene::create() {
  Scene* scene = new Scene;
  return autoreleased(scene, scene->init());
}

bool Scene::init() {
  ignoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

}  // namespace eng
