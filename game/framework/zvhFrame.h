#pragma once

// A static composition of modules: a top-level frame of an asset, or one frame of an animation
// track (which also carries its tween kind, duration and relative flag). The frame's node is a
// single object: placing the frame somewhere attaches that very node; copies come from
// getClonedNode.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class zvhAsset;
class zvhModule;

class zvhFrame {
 public:
  // Z-order handed out to frame nodes and to the module nodes of animation frames: 500 first,
  // then one less each time, never reset.
  static int m_zOrderCount;
  static int takeZOrder() { return m_zOrderCount--; }

  zvhFrame();
  ~zvhFrame();
  zvhFrame(const zvhFrame&) = delete;
  zvhFrame& operator=(const zvhFrame&) = delete;

  eng::Node* getNode() const { return m_node.get(); }
  // Without `animationFrame` also the content size (width, height); then anchor, position,
  // rotation and scales.
  void UpdateNode(bool animationFrame);
  eng::Node* getClonedNode(bool animationFrame);
  // When module 0 shows an animation (kind 4): frame 0 of each of its tracks comes into this
  // frame's node.
  void Prepare(zvhAsset* asset);
  eng::Rect getCompleteBoundBox();

  int getModuleCount() const { return m_moduleCount; }
  void setModuleCount(int count) { m_moduleCount = count; }
  void CreateModules();
  zvhModule* getZVHModule(int index) const;
  // Takes ownership; an index outside the list is ignored (and the module deleted).
  void setZVHModule(int index, zvhModule* module);

  float anchorX = 0.5f;
  float anchorY = 0.5f;
  float positionX = 0.f;
  float positionY = 0.f;
  float rotation = 0.f;
  float scaleX = 1.f;
  float scaleY = 1.f;
  int32_t colour = -1;
  int width = 0;
  int height = 0;
  std::vector<std::string> clipImagePaths;
  std::vector<std::string> clipMeshPaths;
  std::vector<std::string> textPaths;
  int tweenKind = 0;
  int duration = 0;
  int relative = 0;
  eng::Rect boundBox;

 private:
  void place(eng::Node* node, bool animationFrame) const;

  int m_moduleCount = 0;
  std::vector<std::unique_ptr<zvhModule>> m_modules;
  eng::RefPtr<eng::Node> m_node;
};
