// The game layer's swipe input and cutting: the touch handlers, the cut markers and
// strip, and the hand-over to the slicer. One swipe spends at most one cut.

#include <cmath>

#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/input/Touch.h"
#include "engine/platform/Log.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "formats/Codes.h"
#include "gameplay/CutParticles.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/Slicer.h"

namespace {

constexpr float kSliceSoundDistance = 100.0f;

}  // namespace

// --- slicing -------------------------------------------------------------------------------------

// The cut is clipped to the board and one board's size around it (bodies above the screen
// still fall in): every cut a finger can make stays as it is, far-away ends are cut short.
void HelloWorld::castCut(const eng::Vec2& a, const eng::Vec2& b) {
  if (b2World* world = getWorld()) slicer->castCut(*world, a, b, windowSize * -1.0f, windowSize * 2.0f);
}

void HelloWorld::ResetAllCutPoints() {
  if (b2World* world = getWorld()) Slicer::resetCutPoints(*world);
}

void HelloWorld::splitPolygonSprite(PolygonSprite* sprite) {
  if (slicer->split(board, *boardLayer, sprite, eng::Vec2(-windowSize.x, -windowSize.y))) countCut();
}

void HelloWorld::clearSlices() {
  board.clearSlices();
}

void HelloWorld::checkAndSliceObjects() {
  b2World* world = getWorld();
  if (world == nullptr) return;
  for (PolygonSprite* sprite : slicer->slicedSprites(*world, powerCutArmed)) {
    MediaPlayer::playSoundEffect(MediaPlayer::kBoxCut);
    splitPolygonSprite(sprite);
    particleGenration(swipeStart, powerCutArmed);
    applyTutorialAction(tutorial.onCut());
  }
  // Only a swipe that spent a cut uses the power cut up (the cut-made flag would still
  // be set by any earlier cut of the level).
  if (cuts.swipeSpentACut() && powerCutArmed) {
    if (inPlay().panel != nullptr) inPlay().panel->CheckForPowerUpEnabled(pf::PowerUp::PowerCut, true, 0);
    setPowerCutArmed(false);
    markers.show(true, false);
  }
}

// One swipe spends at most one cut, however many boxes it splits.
void HelloWorld::countCut() {
  if (!cuts.spend()) return;
  if (inPlay().panel != nullptr) inPlay().panel->SetPowerUpEnabled(pf::PowerUp::ExtraCut, true);
  if (hud) hud->setCutIcon(cuts.remaining(), false);
}

void HelloWorld::particleGenration(const eng::Vec2& point, bool power) {
  eng::Layer* layer = eng::Layer::create();
  const eng::Color4F colour =
      power ? eng::Color4F{1.0f, 0.83f, 0.56f, 1.0f} : eng::Color4F{1.0f, 1.0f, 1.0f, 1.0f};
  eng::ParticleSystemQuad* particles = createCutParticles(0.5f, colour);
  if (layer == nullptr || particles == nullptr) return;
  particles->setPosition(point);
  layer->addChild(particles);
  addChild(layer, 5);
  particles->runAction(eng::MoveTo::create(0.25f, swipeEnd));
  // Once the last star has died (0.5 s of emission, 0.5 s of life) the burst is gone;
  // dropping it keeps a long session on one level from piling them up.
  layer->runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::CallFunc::create([layer] {
                                            layer->removeFromParentAndCleanup(true);
                                          })}));
}

// --- input ---------------------------------------------------------------------------------------

void HelloWorld::showCutMarkers() {
  markers.show(powerCutArmed, true);
}

void HelloWorld::hideCutMarkers() {
  markers.show(powerCutArmed, false);
}

void HelloWorld::placeCutMarkers() {
  markers.place(swipeStart, swipeEnd);
}

void HelloWorld::dismissIntroducedBody() {
  if (!introBodyPending) return;
  introBodyPending = false;
  board.queueRemoval(board.getIntroducedBody());
  if (arrowLayer != nullptr) {
    arrowLayer->removeAllChildren();
    arrowLayer->setVisible(false);
  }
}

void HelloWorld::onTouchesBegan(const eng::TouchList& touches) {
  for (eng::Touch* touch : touches) {
    const eng::Vec2 p = convertTouchToNodeSpace(touch);
    if (p.x > 0.0f && p.y > 0.0f) {
      swipeStart = eng::Vec2(p.x / touchScaleX, p.y / touchScaleY);
      swipeEnd = swipeStart;
    }
    if (markers.complete()) {
      showCutMarkers();
      placeCutMarkers();
    }
    dismissIntroducedBody();
    if (inPlay().panel != nullptr) {
      inPlay().panel->setvisibilityfalse();
      if (panel.state() == pf::PanelState::Open && inPlay().panel->isVisible()) {
        panel.dismissed();
        inPlay().panel->Hide();
      }
    }
    if (instructionLayer != nullptr && instructionLayer->isVisible()) {
      instructionLayer->Clear();
      instructionLayer->setVisible(false);
    }
    if (inPlay().tutorialRunning) applyTutorialAction(tutorial.onTouchBegan());
  }
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
}

void HelloWorld::onTouchesMoved(const eng::TouchList& touches) {
  for (eng::Touch* touch : touches) {
    if (cuts.remaining() > 0 && swipeStart.x > 0.0f && swipeStart.y > 0.0f && swipeEnd.x > 0.0f &&
        swipeEnd.y > 0.0f) {
      const eng::Vec2 p = convertTouchToNodeSpace(touch);
      swipeEnd = eng::Vec2(p.x / touchScaleX, p.y / touchScaleY);
    }
    if (!sliceSoundPlayed && swipeStart.distance(swipeEnd) > kSliceSoundDistance) {
      sliceSoundPlayed = true;
      MediaPlayer::playSoundEffect(MediaPlayer::kSlice);
    }
    markers.placeEnd(swipeEnd);
  }
}

void HelloWorld::onTouchesEnded(const eng::TouchList& touches) {
  for (eng::Touch* touch : touches) {
    const eng::Vec2 p = convertTouchToNodeSpace(touch);
    swipeEnd = eng::Vec2(p.x / touchScaleX, p.y / touchScaleY);
    cuts.beginSwipe();
    sliceSoundPlayed = false;
    ResetAllCutPoints();
    // Every swipe casts, straight up and down ones too; only a tap does not.
    if (!isTap(swipeStart, swipeEnd)) castCut(swipeStart, swipeEnd);
    if (cuts.remaining() != 0) checkAndSliceObjects();
    hideCutMarkers();
  }
  inPlay().remainingCuts = cuts.remaining();
  eng::log("remainednumberofCut%d", cuts.remaining());
}

void HelloWorld::onTouchesCancelled(const eng::TouchList& touches) {
  onTouchesEnded(touches);
}

void HelloWorld::draw() {
  if (tutorial.step() == pf::TutorialStep::DemonstrateSwipe && markers.plain().start != nullptr &&
      markers.plain().end != nullptr) {
    swipeStart = markers.plain().start->getPosition();
    swipeEnd = markers.plain().end->getPosition();
  }
  if (markers.complete()) markers.stretch(powerCutArmed, swipeStart, swipeEnd);
}
