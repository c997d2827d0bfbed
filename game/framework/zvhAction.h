/*
 * Owns the frames of one track; setFrameCount only records a number, so it has to come before
 * CreateAFrames, which sizes the list from it.
 */
#pragma once

// One track of an animation: its frames in order.

#include <memory>
#include <vector>

class zvhFrame;

class zvhAction {
 public:
  zvhAction();
  ~zvhAction();
  zvhAction(const zvhAction&) = delete;
  zvhAction& operator=(const zvhAction&) = delete;

  int getFrameCount() const { return m_frameCount; }
  void setFrameCount(int count) { m_frameCount = count; }
  void CreateAFrames();
  zvhFrame* getAFrame(int index) const;
  void setAFrame(int index, zvhFrame* frame);

 private:
  int m_frameCount = 0;
  std::vector<std::unique_ptr<zvhFrame>> m_frames;
};
