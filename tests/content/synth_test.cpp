#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/content/Mp3Decode.h"
#include "tools/soundgen/Encode.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/Score.h"
#include "tools/soundgen/Synth.h"

namespace soundgen {
namespace {

// A loop whose last note rings on across the end, through reverb and echo, with
// a noise voice: the cases where a seam would show.
const char* kLoopScore =
    "tempo 120\n"
    "length 8\n"
    "loop\n"
    "seed 5\n"
    "reverb 0.3 0.6 0.5\n"
    "delay 0.5 0.4 0.3\n"
    "instrument pad\n"
    "  osc saw 1\n"
    "  unison 3 10\n"
    "  filter lowpass 1200\n"
    "  env 0.05 0.5 0.7 0.8\n"
    "  echo 0.5\n"
    "end\n"
    "instrument hiss\n"
    "  osc noise 1\n"
    "  filter bandpass 3000 2\n"
    "  env 0.01 0.2 0 0.1\n"
    "  gain -12\n"
    "end\n"
    "note 0 pad C4+G4 3\n"
    "note 6 pad A3+E4 3\n"
    "note 1 hiss 1hz 0.1\n"
    "note 5 hiss 1hz 0.1\n";

double MaxStep(const std::vector<float>& x, size_t from, size_t to) {
  double m = 0.0;
  for (size_t i = from + 1; i < to; ++i) m = std::max(m, static_cast<double>(std::fabs(x[i] - x[i - 1])));
  return m;
}

TEST(Synth, SameScoreSameSamplesAndTheSeedMatters) {
  Score s = ParseScore(kLoopScore);
  Audio a = Render(s), b = Render(s);
  ASSERT_EQ(a.frames(), b.frames());
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.right, b.right);
  s.seed = 6;
  Audio c = Render(s);
  EXPECT_NE(a.left, c.left);
}

TEST(Synth, LoopIsExactlyItsLengthAndJoinsItsStart) {
  Score s = ParseScore(kLoopScore);
  Audio a = Render(s);
  ASSERT_EQ(a.frames(), LoopFrames(s));
  ASSERT_EQ(a.frames(), 4u * 44100u);  // 8 beats at 120 bpm
  for (const std::vector<float>* ch : {&a.left, &a.right}) {
    const std::vector<float>& x = *ch;
    const size_t n = x.size();
    // The step across the seam is no larger than the steps on either side of it.
    const double around = std::max(MaxStep(x, n - 200, n), MaxStep(x, 0, 200));
    EXPECT_LE(std::fabs(x[0] - x[n - 1]), 1.5 * around + 1e-6);
    // The sound ringing over the end is present at the start: nothing starts from silence.
    EXPECT_GT(std::fabs(x[0]) + std::fabs(x[1]) + std::fabs(x[2]), 1e-3);
  }
}

TEST(Synth, EffectsEndInSilenceAtTheirPeak) {
  Score s = ParseScore(
      "peak -6\n"
      "instrument blip\n  osc square 1\n  env 0.001 0.05 0 0.05\nend\n"
      "note 0 blip 880hz 0.05\n");
  Audio a = Render(s);
  ASSERT_GT(a.frames(), 0u);
  EXPECT_LT(a.frames(), 44100u / 2);  // trimmed once it has died away
  double peak = 0.0, sum = 0.0;
  for (size_t i = 0; i < a.frames(); ++i) {
    peak = std::max(
        {peak, static_cast<double>(std::fabs(a.left[i])), static_cast<double>(std::fabs(a.right[i]))});
    sum += a.left[i];
  }
  EXPECT_NEAR(peak, std::pow(10.0, -6.0 / 20.0), 1e-4);
  EXPECT_EQ(a.left.back(), 0.0f);
  EXPECT_LT(std::fabs(sum / a.frames()), 1e-3);  // no DC offset
}

TEST(Mp3, LoopDecodesToItsExactLengthWithoutASeam) {
  Score s = ParseScore(kLoopScore);
  Audio a = Render(s);
  std::string error;
  std::vector<uint8_t> mp3 = EncodeMp3(a, 3, true, &error);
  ASSERT_FALSE(mp3.empty()) << error;
  int delay = 0, padding = 0;
  ASSERT_TRUE(ReadGaplessInfo(mp3, &delay, &padding));
  EXPECT_GE(delay, 2304);  // the wrapped pre-roll is announced as delay

  const std::string path = (std::filesystem::temp_directory_path() / "pf_content_loop_test.mp3").string();
  ASSERT_TRUE(WriteFileAtomically(path, mp3, &error)) << error;
  contenttest::Decoded d = contenttest::DecodeMp3(path);
  std::remove(path.c_str());
  ASSERT_TRUE(d.ok) << d.error;
  ASSERT_EQ(d.channels, 2);
  ASSERT_EQ(d.frames(), a.frames());  // gapless: no encoder delay or padding left over

  const size_t n = d.frames();
  for (int c = 0; c < 2; ++c) {
    const std::vector<float>& src = c == 0 ? a.left : a.right;
    double around = 0.0, err = 0.0;
    for (size_t i = 1; i < 200; ++i) {
      around = std::max(around, static_cast<double>(std::fabs(d.at(i, c) - d.at(i - 1, c))));
      around = std::max(around, static_cast<double>(std::fabs(d.at(n - i, c) - d.at(n - i - 1, c))));
      err = std::max({err, static_cast<double>(std::fabs(d.at(i, c) - src[i])),
                      static_cast<double>(std::fabs(d.at(n - i, c) - src[n - i]))});
    }
    EXPECT_LE(std::fabs(d.at(0, c) - d.at(n - 1, c)), 1.5 * around + 1e-4);
    // Decoded at the seam as faithfully as a coded signal gets: the samples line up.
    EXPECT_LT(err, 0.05);
  }
}

TEST(Mp3, EffectsKeepTheirLengthToo) {
  Score s = ParseScore("instrument t\n  osc sine 1\n  env 0.001 0.05 0 0.02\nend\nnote 0 t 660hz 0.03\n");
  Audio a = Render(s);
  std::string error;
  std::vector<uint8_t> mp3 = EncodeMp3(a, 3, false, &error);
  ASSERT_FALSE(mp3.empty()) << error;
  const std::string path = (std::filesystem::temp_directory_path() / "pf_content_sfx_test.mp3").string();
  ASSERT_TRUE(WriteFileAtomically(path, mp3, &error)) << error;
  contenttest::Decoded d = contenttest::DecodeMp3(path);
  std::remove(path.c_str());
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.frames(), a.frames());
}

// A 1 kHz tone in both channels reads its level in dBFS as LUFS; twice the
// amplitude reads 6 dB louder; silence around it is gated out.
TEST(Loudness, MeasuresTonesAndGatesSilence) {
  const int rate = 44100;
  auto tone = [&](double amplitude, double seconds, double silence) {
    std::vector<float> ch(static_cast<size_t>((seconds + silence) * rate), 0.0f);
    for (size_t i = 0; i < static_cast<size_t>(seconds * rate); ++i)
      ch[i] = static_cast<float>(amplitude * std::sin(2.0 * 3.14159265358979 * 1000.0 * i / rate));
    return IntegratedLoudness(ch, ch, rate);
  };
  EXPECT_NEAR(tone(0.1, 5, 0), -20.0, 0.2);
  EXPECT_NEAR(tone(0.2, 5, 0) - tone(0.1, 5, 0), 6.02, 0.05);
  EXPECT_NEAR(tone(0.1, 5, 10), tone(0.1, 5, 0), 0.2);  // only the blocks across the tone's end count
  EXPECT_LT(tone(0.0, 5, 0), -100.0);
}

// A score that asks for a loudness gets it, unless its peaks would pass the
// ceiling: then the ceiling wins.
TEST(Loudness, ScoresNormaliseToTheirLoudnessUnderThePeakCeiling) {
  const std::string body =
      "tempo 120\nlength 8\nloop\ninstrument pad\n  osc saw 1\n  filter lowpass 1500\n"
      "  env 0.05 0.5 0.7 0.5\nend\nnote 0 pad C4+G4 4\nnote 4 pad A3+E4 4\n";
  for (double target : {-24.0, -16.0}) {
    Audio a = Render(ParseScore("loudness " + std::to_string(target) + "\npeak -1\n" + body));
    EXPECT_NEAR(IntegratedLoudness(a.left, a.right, a.sampleRate), target, 0.1);
  }
  Audio capped = Render(ParseScore("loudness -3\npeak -6\n" + body));
  double peak = 0.0;
  for (float v : capped.left) peak = std::max(peak, static_cast<double>(std::fabs(v)));
  EXPECT_NEAR(20.0 * std::log10(peak), -6.0, 0.05);
}

}  // namespace
}  // namespace soundgen
