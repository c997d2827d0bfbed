// Renders a score to stereo samples: oscillators, envelopes, filters, a shared
// reverb and echo, then a DC blocker and peak or loudness normalisation.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/soundgen/Score.h"

namespace soundgen {

struct Audio {
  int sampleRate = 44100;
  std::vector<float> left;
  std::vector<float> right;

  size_t frames() const { return left.size(); }
};

// A looping score is rendered twice over and its second pass kept, so the sound
// ringing out of the end is already present at the start: played in a loop the
// result has no seam. Other scores are rendered until they fall silent.
// Deterministic: the same score always gives the same samples.
Audio Render(const Score& score);

// Loop length in samples of a looping score.
size_t LoopFrames(const Score& score);

}  // namespace soundgen
