/*
 * Measures gated loudness in the manner of ITU-R BS.1770. Each channel runs through two filters,
 * the squared outputs are summed and averaged over overlapping blocks, and two gating passes
 * choose which blocks count. Silence and input too short for one block give a fixed floor value.
 */
#include "tools/soundgen/Loudness.h"

#include <algorithm>
#include <cmath>

namespace pf::soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Lies below the -70 gate, so a block of zeros can't pass it.
constexpr double kSilence = -200.0;

// Coefficients are already divided by a0. The history belongs to one signal, so each channel needs
// its own fresh filter.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two K-weighting stages, designed for any sample rate by the bilinear
// transform of the analogue prototypes.
Biquad Shelf(int rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(kPi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(kPi * f0 / rate);
  const double a0 = 1.0 + k / q + k * k;
  // The numerator sums to zero, so a constant offset is removed.
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double ToLufs(double meanSquare) {
  return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : kSilence;
}

}  // namespace

double IntegratedLoudness(const std::vector<float>& left, const std::vector<float>& right, int sampleRate) {
  const size_t n = std::min(left.size(), right.size());
  // At 48000 Hz a block is 19200 samples and the hop 4800, a 75% overlap.
  const size_t block = static_cast<size_t>(0.4 * sampleRate), hop = block / 4;
  if (sampleRate <= 0 || block == 0 || n < block) return kSilence;

  // Squared K-weighted samples, both channels summed (equal weights for L and R).
  std::vector<double> sq(n);
  const std::vector<float>* channels[2] = {&left, &right};
  for (const std::vector<float>* ch : channels) {
    Biquad shelf = Shelf(sampleRate), hp = HighPass(sampleRate);
    for (size_t i = 0; i < n; ++i) {
      const double y = hp.Run(shelf.Run((*ch)[i]));
      sq[i] += y * y;
    }
  }
  // Running sums turn each block's total into one subtraction.
  std::vector<double> prefix(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + sq[i];

  std::vector<double> blocks;
  // One second at 48000 Hz gives 7 blocks; a tail that fills no block is left out.
  for (size_t start = 0; start + block <= n; start += hop) {
    blocks.push_back((prefix[start + block] - prefix[start]) / block);
  }
  // Averages the power of the blocks above the gate, not their decibel values; 0.0 means none
  // passed.
  auto gatedMean = [&](double gateLufs) {
    double sum = 0.0;
    size_t count = 0;
    for (double b : blocks) {
      if (ToLufs(b) > gateLufs) {
        sum += b;
        ++count;
      }
    }
    return count ? sum / count : 0.0;
  };
  const double ungated = gatedMean(-70.0);
  if (ungated <= 0.0) return kSilence;
  // The second gate sits 10 below the first result: a first pass of -20 drops blocks at or below
  // -30.
  return ToLufs(gatedMean(ToLufs(ungated) - 10.0));
}

// An odd last sample is ignored.
double IntegratedLoudnessInterleaved(const std::vector<float>& samples, int sampleRate) {
  std::vector<float> left(samples.size() / 2), right(samples.size() / 2);
  for (size_t i = 0; i < left.size(); ++i) {
    left[i] = samples[2 * i];
    right[i] = samples[2 * i + 1];
  }
  return IntegratedLoudness(left, right, sampleRate);
}

}  // namespace pf::soundgen
