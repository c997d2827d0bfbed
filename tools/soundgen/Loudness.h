// Integrated loudness of a stereo sound, in LUFS: K-weighted (a high shelf of
// about +4 dB above 1.5 kHz and a high-pass near 40 Hz, as loudness meters use),
// mean square over 400 ms blocks with 75 % overlap, blocks below -70 LUFS and
// then those more than 10 LU below the ungated mean left out. Peak level says
// little about how loud music sounds; this is what music is matched on.
#pragma once

#include <cstddef>
#include <vector>

namespace soundgen {

// -inf (a very negative number) for silence or a sound shorter than one block.
double IntegratedLoudness(const std::vector<float>& left, const std::vector<float>& right, int sampleRate);

// The same for interleaved stereo samples.
double IntegratedLoudnessInterleaved(const std::vector<float>& samples, int sampleRate);

}  // namespace soundgen
