#pragma once

// One screen's art from a zvh asset file: its top-level frames and its animations. The screen
// that loaded it owns it (LoadZVHAsset hands over a unique_ptr) and frees it when its scene goes;
// that also takes it out of the resource manager's asset cache, so that nothing finds it
// afterwards.

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "framework/zvhFrame.h"

class zvhAnim;
namespace eng {
class Node;
}

class zvhAsset {
 public:
  zvhAsset() = default;
  ~zvhAsset();
  zvhAsset(const zvhAsset&) = delete;
  zvhAsset& operator=(const zvhAsset&) = delete;

  int getFrameCount() const { return m_frameCount; }
  void setFrameCount(int count) { m_frameCount = count; }
  int getAnimCount() const { return m_animCount; }
  void setAnimCount(int count) { m_animCount = count; }
  void CreateFrames();
  void CreateAnims();
  zvhFrame* getZVHFrame(int index) const;
  zvhAnim* getZVHAnim(int index) const;
  // Take ownership; an index outside the list is ignored (and the object given up).
  void setZVHFrame(int index, zvhFrame* frame);
  void setZVHAnim(int index, zvhAnim* anim);
  void StopAllAnims();

 private:
  int m_frameCount = 0;
  int m_animCount = 0;
  std::vector<std::unique_ptr<zvhFrame>> m_frames;
  std::vector<eng::RefPtr<zvhAnim>> m_anims;  // one reference each
};

// Takes every frame node of the asset off the stage, stops its animations and frees it; the
// pointer is left null. Null is a no-op. Owners hold assets by unique_ptr, so there is no
// raw-pointer form.
void deleteAsset(std::unique_ptr<zvhAsset>& asset);

// The node of frame `index`, brought up to date, off its parent and visible, for a screen to place;
// null when the asset or the frame is missing.
eng::Node* takeFrame(zvhAsset* asset, int index);
// A fresh copy of frame `index`'s node (autoreleased); null when the asset or the frame is missing.
eng::Node* cloneFrame(zvhAsset* asset, int index);
