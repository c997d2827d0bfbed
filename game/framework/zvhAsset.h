#pragma once

// One screen's art from a zvh asset file: its top-level frames and its animations. The screen
// that loaded it owns it and deletes it when its scene goes; deleting it also takes it out of the
// resource manager's asset cache, so that nothing finds it afterwards.

#include <vector>

#include "engine/base/Ref.h"

class zvhAnim;
class zvhFrame;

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
  std::vector<zvhFrame*> m_frames;            // owned
  std::vector<eng::RefPtr<zvhAnim>> m_anims;  // one reference each
};
