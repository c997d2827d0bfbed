// Decodes an MP3 file with libmpg123 in gapless mode (the way the game's audio
// back end plays it), to interleaved stereo floats.
#pragma once

#include <string>
#include <vector>

namespace contenttest {

struct Decoded {
  bool ok = false;
  std::string error;
  long rate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved

  size_t frames() const { return channels ? samples.size() / channels : 0; }
  float at(size_t frame, int channel) const { return samples[frame * channels + channel]; }
};

Decoded DecodeMp3(const std::string& path);

}  // namespace contenttest
