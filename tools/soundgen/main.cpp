// pf_soundgen SCORE OUT.mp3 [--wav OUT.wav]
// pf_soundgen --measure SCORE...
// Renders one text score and encodes it. Errors name the score file and line.
// --measure renders the scores and prints their integrated loudness and peak,
// which is how the music tracks are matched.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "formats/AtomicFile.h"
#include "tools/soundgen/Encode.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/Score.h"
#include "tools/soundgen/Synth.h"

namespace {

// Reports the problem on stderr itself, so callers only need to choose an exit code. When parsing
// throws, the assignment never happens and `*score` keeps its old value. Only ScoreError is caught
// here.
bool Load(const std::string& path, pf::soundgen::Score* score) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", path.c_str());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    *score = pf::soundgen::ParseScore(text.str());
  } catch (const pf::soundgen::ScoreError& e) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), e.line(), e.what());
    return false;
  }
  return true;
}

// A score that fails to load is counted and skipped, so the remaining ones are still measured; the
// exit code is 1 if any failed. The figures come from Render's finished output, after
// normalisation.
int Measure(int argc, char** argv) {
  int failures = 0;
  for (int i = 2; i < argc; ++i) {
    pf::soundgen::Score score;
    if (!Load(argv[i], &score)) {
      ++failures;
      continue;
    }
    const pf::soundgen::Audio audio = pf::soundgen::Render(score);
    float peak = 0.0f;
    for (size_t k = 0; k < audio.frames(); ++k)
      peak = std::max({peak, std::fabs(audio.left[k]), std::fabs(audio.right[k])});
    std::printf("%s: %.1f LUFS, peak %.1f dBFS, %.1f s\n", argv[i],
                pf::soundgen::IntegratedLoudness(audio.left, audio.right, audio.sampleRate),
                peak > 0 ? 20.0 * std::log10(peak) : -200.0,
                static_cast<double>(audio.frames()) / audio.sampleRate);
  }
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--measure") return Measure(argc, argv);
  // Exactly two forms pass: three arguments including the program name, or five with `--wav`
  // fourth. Wrong usage returns 2, failures in the work return 1.
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--wav")) {
    std::fprintf(stderr, "usage: pf_soundgen SCORE OUT.mp3 [--wav OUT.wav]\n");
    return 2;
  }
  const std::string scorePath = argv[1];
  pf::soundgen::Score score;
  if (!Load(scorePath, &score)) return 1;
  pf::soundgen::Audio audio = pf::soundgen::Render(score);
  if (score.matchLoudness) {
    const double lufs = pf::soundgen::IntegratedLoudness(audio.left, audio.right, audio.sampleRate);
    // Render takes the smaller of the loudness and peak gains, so a spiky score can miss its
    // target. With a target of -18, a result of -19.2 is 1.2 LU off and warns, while -18.3 passes.
    // The files are still written.
    if (std::fabs(lufs - score.loudnessLufs) > 0.5)
      std::fprintf(stderr,
                   "%s: warning: %.1f LUFS instead of %.1f; its peaks reach the ceiling of %.1f dBFS\n",
                   scorePath.c_str(), lufs, score.loudnessLufs, score.peakDb);
  }
  std::string error;
  std::vector<uint8_t> mp3 = pf::soundgen::EncodeMp3(audio, score.quality, score.loop, &error);
  // An empty result means that encoding failed; the short circuit then leaves the output file
  // unwritten.
  if (mp3.empty() || !pf::formats::WriteFileAtomically(argv[2], mp3, &error)) {
    std::fprintf(stderr, "%s: %s\n", scorePath.c_str(), error.c_str());
    return 1;
  }
  // Runs after the MP3 is written, so a failure here returns 1 with the MP3 already in place.
  if (argc == 5 && !pf::formats::WriteFileAtomically(argv[4], pf::soundgen::EncodeWav(audio), &error)) {
    std::fprintf(stderr, "%s: %s\n", scorePath.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
