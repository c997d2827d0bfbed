/*
 * Checks how score text becomes a flat list of timed notes. Single pitch names are tried first,
 * then a whole score with a chord, a repeat and a transposition, then faulty scores. ParsePitch
 * reports a bad name by returning false, while ParseScore throws a ScoreError with the line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/soundgen/Score.h"

namespace pf::soundgen {
namespace {

TEST(ScorePitch, NamesSharpsFlatsAndFrequencies) {
  // The octave number belongs to the letter before the sharp is applied, so B#3 rises into C4 and
  // has the same frequency.
  struct Case {
    const char* token;
    double hz;
  } cases[] = {{"A4", 440.0},     {"A5", 880.0},     {"C4", 261.6256}, {"C#4", 277.1826}, {"Db4", 277.1826},
               {"Bb3", 233.0819}, {"B#3", 261.6256}, {"220hz", 220.0}, {"1hz", 1.0}};
  for (const Case& c : cases) {
    double hz = 0.0;
    ASSERT_TRUE(ParsePitch(c.token, &hz)) << c.token;
    EXPECT_NEAR(hz, c.hz, 1e-3) << c.token;
  }
  // Rejected are unknown letters, a missing octave, a two-digit octave, frequencies that are not
  // positive, and a number without its unit.
  for (const char* bad : {"H4", "A", "A#", "Ax4", "A10", "0hz", "-5hz", "hz", "440"}) {
    double hz = 0.0;
    EXPECT_FALSE(ParsePitch(bad, &hz)) << bad;
  }
}

TEST(ScoreParse, ExpandsPatternsChordsRepeatsAndTransposition) {
  const std::string text =
      "tempo 120   # two beats a second\n"
      "instrument keys\n"
      "  osc sine 1\n"
      "end\n"
      "pattern p 2\n"
      "  0 C4+E4 1 0.5\n"
      "  1 F#4 0.5\n"
      "end\n"
      "play 4 keys p repeat 2 transpose 12 velocity 0.5\n"
      "note 0 keys 100hz 3\n";
  Score s = ParseScore(text);
  EXPECT_DOUBLE_EQ(s.tempo, 120.0);
  ASSERT_EQ(s.events.size(), 7u);  // 2 repeats x 3 pitches + 1 note
  EXPECT_DOUBLE_EQ(s.events[0].beat, 4.0);
  // Transposing by 12 semitones doubles the frequency.
  EXPECT_NEAR(s.events[0].hz, 2 * 261.6256, 1e-3);
  // The pattern note's 0.5 is multiplied by the play statement's 0.5.
  EXPECT_DOUBLE_EQ(s.events[0].velocity, 0.25);
  EXPECT_NEAR(s.events[2].hz, 2 * 369.9944, 1e-3);  // F#4 survived: '#' inside a word is no comment
  EXPECT_DOUBLE_EQ(s.events[3].beat, 6.0);          // second repeat, one pattern length later
  EXPECT_DOUBLE_EQ(s.events[6].hz, 100.0);
  EXPECT_DOUBLE_EQ(s.events[6].duration, 3.0);
  // Every note has its own id, so its noise is its own in every loop pass.
  for (size_t i = 1; i < s.events.size(); ++i) EXPECT_NE(s.events[i].id, s.events[i - 1].id);
}

TEST(ScoreParse, ErrorsNameTheLine) {
  const std::string ins = "instrument a\n  osc sine 1\nend\n";  // lines 1-3
  // Faults in an instrument as a whole, such as having no osc, are reported at its opening line.
  // Those known only once everything is read get the last line: 3 for a score without notes, 5 for
  // a loop without a length. Lengths are exclusive, so a note at beat 4 is already outside a loop
  // of length 4.
  struct Case {
    std::string text;
    int line;
    const char* message;
  } cases[] = {
      {"tempo fast\n", 1, "expected a number for tempo"},
      {"tempo 1000\n", 1, "outside"},
      {"\n\nbogus 1\n", 3, "unknown statement 'bogus'"},
      {ins + "note 0 b C4 1\n", 4, "unknown instrument 'b'"},
      {ins + "note 0 a Q4 1\n", 4, "bad pitch 'Q4'"},
      {ins + "play 0 a nothing\n", 4, "unknown pattern"},
      {"instrument a\n  osc wobble 1\nend\n", 2, "unknown wave 'wobble'"},
      {"instrument a\n  osc sine 1 ratio\nend\n", 2, "missing ratio"},
      {"instrument a\n  filter notch 100\nend\n", 2, "unknown filter"},
      {"instrument a\nend\n", 1, "has no osc"},
      {"instrument a\n  osc sine 1\n", 1, "not closed"},
      {ins + "pattern p 2\n  3 C4 1\nend\n", 5, "after the pattern's length"},
      {ins + "note 0 a C4 1 0.5 extra\n", 4, "unexpected 'extra'"},
      {ins + "loop\nnote 0 a C4 1\n", 5, "needs a 'length'"},
      {ins + "loop\nlength 4\nnote 4 a C4 1\n", 6, "after the loop's length"},
      {ins, 3, "plays no notes"},
      {"end\n", 1, "'end' without"},
      {ins + "instrument a\n", 4, "defined twice"},
  };
  for (const Case& c : cases) {
    try {
      ParseScore(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScoreError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace pf::soundgen
