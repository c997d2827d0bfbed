// pf_soundgen SCORE OUT.mp3 [--wav OUT.wav]
// Renders one text score and encodes it. Errors name the score file and line.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "formats/AtomicFile.h"
#include "tools/soundgen/Encode.h"
#include "tools/soundgen/Score.h"
#include "tools/soundgen/Synth.h"

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--wav")) {
    std::fprintf(stderr, "usage: pf_soundgen SCORE OUT.mp3 [--wav OUT.wav]\n");
    return 2;
  }
  const std::string scorePath = argv[1];
  std::ifstream in(scorePath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", scorePath.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();

  pf::soundgen::Score score;
  try {
    score = pf::soundgen::ParseScore(text.str());
  } catch (const pf::soundgen::ScoreError& e) {
    std::fprintf(stderr, "%s:%d: %s\n", scorePath.c_str(), e.line(), e.what());
    return 1;
  }
  pf::soundgen::Audio audio = pf::soundgen::Render(score);
  std::string error;
  std::vector<uint8_t> mp3 = pf::soundgen::EncodeMp3(audio, score.quality, score.loop, &error);
  if (mp3.empty() || !pf::formats::WriteFileAtomically(argv[2], mp3, &error)) {
    std::fprintf(stderr, "%s: %s\n", scorePath.c_str(), error.c_str());
    return 1;
  }
  if (argc == 5 && !pf::formats::WriteFileAtomically(argv[4], pf::soundgen::EncodeWav(audio), &error)) {
    std::fprintf(stderr, "%s: %s\n", scorePath.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
