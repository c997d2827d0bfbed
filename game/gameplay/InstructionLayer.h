#pragma once

// Introduces a special platform on the level that first uses it (levels 31, 39, 46,
// 61 and 76): the instruction card, the tutorial asset's looping scene of that
// platform, and its name, the card and the scene in the level's theme's own art. Shown at
// level start, emptied at the first touch.

#include <memory>

#include "framework/zvhAsset.h"
#include "gameplay/GameLayerParts.h"

class InstructionLayer : public InstructionOverlay {
 public:
  struct Entry {
    int level;
    int animation;
    const char* text;
  };
  // Null for a level without an instruction.
  static const Entry* entryFor(int level);
  // The result-screen asset's frame of the card for the level's theme.
  static int cardFrameFor(int level);

  static InstructionLayer* create();
  bool init() override;
  ~InstructionLayer() override;

  void SetGameLayer(HelloWorld* game) { gameLayer = game; }
  bool CreateInstructionFor(int level, zvhAsset* asset) override;
  void Clear() override;
  void keyBackClicked() override {}

  eng::Node* getAnimationNode() const { return animationNode; }
  eng::Node* getCardNode() const { return frame; }

 private:
  InstructionLayer() = default;
  HelloWorld* gameLayer = nullptr;
  eng::Vec2 centre;
  std::unique_ptr<zvhAsset> tutorialAsset;
  // The result-screen asset, loaded here only while the game layer hands none over.
  std::unique_ptr<zvhAsset> ownCardAsset;
  eng::Node* frame = nullptr;
  eng::Node* animationNode = nullptr;
  int animation = -1;
};
