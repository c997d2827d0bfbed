// The game layer's level build: the element records from the level file, then one
// body per element in file order (obstacles, loose elements, conveyor wheels and belt).
// The order is the physics' order: it must not change.

#include "engine/platform/Log.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "formats/Codes.h"
#include "gameplay/ConveyorBuilder.h"
#include "gameplay/HelloWorld.h"

#include <cstdio>
#include "gameplay/LevelTable.h"
#include "engine/scene/Sprite.h"
#include "geometry/PolygonPhysics.h"
#include "geometry/PolygonSprite.h"
#include "level/LevelReader.h"
#include "level/ZVSprite.h"
#include "services/ZVInApp.h"
#include "formats/DataLayout.h"

namespace {

eng::Texture2D* loadTexture(const char* file) {
  return eng::TextureCache::getInstance()->addImage(eng::FileUtils::getInstance()->fullPathForFilename(file));
}

// Size in points of an element's picture on the board.
eng::Size pictureSize(const Body& body) {
  // Callers use the size to build rects, and a body without a texture gets an empty one instead of
  // failing. The body's width and height are scale factors, not lengths: a 100 by 50 point picture
  // with factors 1.5 and 2 measures 150 by 100.
  eng::Texture2D* texture = body.getTexture();
  if (texture == nullptr) return {};
  const eng::Size content = texture->getContentSize();
  return {content.width * body.getWidth(), content.height * body.getHeight()};
}

}  // namespace

// Has to come before loadLevelData: the elements are built into this world, and addElements
// dereferences getWorld() for a conveyor wheel without testing it.
void HelloWorld::initPhysics() {
  board.createWorld(this);
  resumeWorld();
}

// A non-null result means the level was read and names no missing piece. Both refusals come back
// as null, so the caller needs one test, and the reason is found in the log.
std::unique_ptr<LevelReader> HelloWorld::readPlayableLevel(int level) {
  std::unique_ptr<LevelReader> reader = LevelReader::create(pf::formats::kLevelRoot, level);
  if (!reader) {
    eng::logError("HelloWorld: level %d cannot be read; it is not opened", level);
  } else if (!reader->getMissingPiece().empty()) {
    eng::logError("HelloWorld: level %d cannot be played and is not opened: %s", level,
                  reader->getMissingPiece().c_str());
    reader.reset();
  }
  return reader;
}

void HelloWorld::tellLevelRefused(eng::Node* screen, int level) {
  if (screen == nullptr || !gameLayerParts().messageBox) return;
  // Room to spare: the sentence has 63 characters besides the number, and an int adds at most 11.
  char text[128];
  std::snprintf(text, sizeof text, "Level %d is missing some of its files. Please reinstall the game.",
                level);
  gameLayerParts().messageBox(screen, "Level Cannot Be Played", text);
}

bool HelloWorld::loadLevelData() {
  // A reader that is already set is used as it is, so it must belong to inPlay().level:
  // loadedLevel is taken from there and not from the reader. When no reader can be had, the
  // function returns before it touches loadedLevel or the old bodies.
  if (!levelReader) levelReader = readPlayableLevel(inPlay().level);
  if (!levelReader) return false;
  loadedLevel = inPlay().level;
  const std::vector<ZVSprite*> sprites = levelReader->GetAllElementsoftheLevel();
  // Replaces the records of any earlier level. A record's index is its place in the file, and that
  // index later goes to the polygons as their element number.
  bodies.assign(sprites.size(), Body());
  for (size_t i = 0; i < sprites.size(); ++i) {
    const ZVSprite* sprite = sprites[i];
    Body& body = bodies[i];
    body.setType(sprite->getBodyType());
    body.setColor(sprite->getBodtColor());
    body.setWidth(sprite->getScaleX());
    body.setHeight(sprite->getScaleY());
    // The file counts x from the window's centre and y from the bottom of the visible area. With a
    // centre x of 160 and a visible bottom of 20, a file position of (-100, 200) becomes (60,
    // 220).
    body.setXops(sprite->getPositionX() + windowCentre.x);
    body.setYops(sprite->getPositionY() + visibleRect.getMinY());
    body.setAngle(sprite->getRotation());
    body.setProperty(sprite->getBodyProperty());
    body.setTexture(sprite->getTexture());
    body.setTemporaryVertices(sprite->getTemporaryVertices());
  }
  hintCuts = levelReader->GetAllFakeCutsoftheLevel();
  AddElementsObstacles();
  return true;
}

// Builds the bodies first and the totals after them, because the belt, the target area and the HUD
// each depend on what the loop has made. An element that is neither Obstacle nor Loose creates
// nothing here.
void HelloWorld::AddElementsObstacles() {
  for (size_t i = 0; i < bodies.size(); ++i) {
    // addobstacles has no index parameter and reads the element number from this field; -1 after
    // the loop means that no element is being built.
    buildingElement = static_cast<int>(i);
    if (bodies[i].getType() == pf::ElementType::Obstacle) {
      addobstacles(bodies[i], true);
    } else if (bodies[i].getType() == pf::ElementType::Loose) {
      addElements(bodies[i], true, static_cast<int>(i));
    }
  }
  buildingElement = -1;
  // Waits for the end of the loop because the belt joins two wheels, which may stand anywhere in
  // the file.
  if (hasConveyor) CreateChainForConveyor();

  targetPercent = pf::LevelTable::targetPercent(loadedLevel);
  cuts.start(pf::LevelTable::cutBudget(loadedLevel));
  extraCutCount = ZVInApp::getinstance()->getNumberofSlicestobeProvided();

  // Walks the bodies in the world, so it must follow the last one built.
  levelTotalArea();
  if (hud) hud->startLevel(cuts.remaining(), targetPercent);
}

void HelloWorld::addobstacles(const Body& body, bool create) {
  if (!create) return;
  const eng::Size size = pictureSize(body);
  const eng::Rect rect(body.getXops(), body.getYops(), size.width, size.height);
  // An arrow area is only a place to point at: its rect is kept and the pointer shown, but no
  // physics body is made.
  if (body.getProperty() == pf::Property::ArrowArea) {
    arrowRect = rect;
    ShowArrowAnimation(arrowRect, body.getProperty());
    return;
  }
  Polygon* polygon = Polygon::createBasePolygon(getWorld(), body, {loadedLevel, buildingElement});
  if (polygon == nullptr) return;
  boardLayer->addChild(polygon, -4);
  // This obstacle is there to be shown, not to stay: the pending flag makes the next touch queue
  // its removal and hide the arrow layer (see dismissIntroducedBody). The flag is set even if no
  // caption exists for the level.
  if (body.getProperty() == pf::Property::IntroducedObstacle) {
    board.setIntroducedBody(polygon);
    introBodyPending = true;
    introBodyRect = rect;
    showExtraBodyForIntroduction(introBodyRect, body.getProperty());
  }
}

void HelloWorld::addElements(const Body& body, bool create, int index) {
  // Wheels are handled ahead of the create test, so they are built even when create is false.
  if (body.getProperty() == pf::Property::ConveyorWheel) {
    Polygon* wheel = Polygon::createPolygon(getWorld(), body, false, {loadedLevel, index});
    if (wheel == nullptr) return;
    // The first wheel takes tag A and the next finds A in use and takes B. CreateChainForConveyor
    // finds the pair by these tags.
    const int tag =
        boardLayer->getChildByTag(kTagConveyorWheelA) != nullptr ? kTagConveyorWheelB : kTagConveyorWheelA;
    boardLayer->addChild(wheel, -4, tag);
    pf::conveyor::attachWheelMotor(*getWorld(), wheel->getBody(), body);
    hasConveyor = true;
    return;
  }
  if (!create) return;
  Polygon* polygon = Polygon::createPolygon(getWorld(), body, false, {loadedLevel, index});
  if (polygon == nullptr) return;
  boardLayer->addChild(polygon, -4);
  if (body.getProperty() == pf::Property::Bolted) addBoltPictures(body);
  // The tutorial sweeps its hand and marker across this rect. Index 0 is the first element of the
  // whole file, not the first loose one, so level 1 must begin with the box to be cut.
  if (loadedLevel == 1 && index == 0) {
    const eng::Size size = pictureSize(body);
    firstLevelRect = std::make_unique<eng::Rect>(body.getXops(), body.getYops(), size.width, size.height);
  }
}

// The bolts stay put when the box is cut (its pieces hang on them), so their pictures are
// board children of their own, over the boxes.
void HelloWorld::addBoltPictures(const Body& body) {
  // Measured as the physics measures the bolted box: texture pixels times the scales.
  const eng::Texture2D* texture = body.getTexture();
  if (texture == nullptr) return;
  const pf::BoltPoints points = pf::boltPointsFor(
      body.getXops(), body.getYops(), static_cast<float>(texture->getPixelsWide()) * body.getWidth(),
      static_cast<float>(texture->getPixelsHigh()) * body.getHeight());
  const std::string path = eng::FileUtils::getInstance()->fullPathForFilename("Border/bolt.png");
  for (const b2Vec2& at : {points.a, points.b}) {
    eng::Sprite* bolt = eng::Sprite::create(path);
    if (bolt == nullptr) {
      eng::logError("HelloWorld: no bolt picture on level %d", loadedLevel);
      // Both bolts use the same picture, so the second would fail as well and only repeat the log
      // line.
      return;
    }
    bolt->setBatched(true);  // in the board's draw call, not one of its own per bolt
    bolt->setPosition(at.x, at.y);
    boardLayer->addChild(bolt, -3, kTagBoltPicture);
  }
}

void HelloWorld::CreateChainForConveyor() {
  // The cast also gives null when no child has the tag, so the test below covers a missing wheel
  // too.
  auto* wheelA = dynamic_cast<PolygonSprite*>(boardLayer->getChildByTag(kTagConveyorWheelA));
  auto* wheelB = dynamic_cast<PolygonSprite*>(boardLayer->getChildByTag(kTagConveyorWheelB));
  if (wheelA == nullptr || wheelB == nullptr) {
    // A belt needs two wheels; a lone wheel just turns.
    eng::log("HelloWorld: level %d has one conveyor wheel; no belt", loadedLevel);
    return;
  }
  // Loaded once and then reused by later belts. The layer holds its own reference, so the texture
  // outlives a purge of the cache; a failed load leaves null and is tried again next time.
  if (ropeTexture == nullptr) {
    ropeTexture = loadTexture("rope.png");
    if (ropeTexture != nullptr) ropeTexture->retain();
  }
  pf::conveyor::buildBelt(*getWorld(), *boardLayer, *wheelA, *wheelB, ropeTexture, loadedLevel);
}
