/*
 * Parses the text of a score into settings, instruments, patterns and a flat list of note events.
 * Each line is split into words and read through a cursor that throws ScoreError with the line
 * number at the first problem, so no partial score is returned. Instrument and pattern blocks stay
 * open until 'end'; a play statement expands its pattern into events at once, so names must be
 * defined above their use. Checks that need the whole text, such as the one on the loop's length,
 * come last.
 */
#include "tools/soundgen/Score.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace soundgen {
namespace {

// A comment starts at a '#' that begins a word, so sharps such as F#4 stay notes.
std::vector<std::string> Tokenize(const std::string& line) {
  size_t cut = line.size();
  for (size_t i = 0; i < line.size(); ++i) {
    // In '0 F#4 1 # lead' the first '#' follows a letter and stays, while the second follows a
    // space and cuts the line.
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
      cut = i;
      break;
    }
  }
  std::string body = line.substr(0, cut);
  std::istringstream in(body);
  std::vector<std::string> tokens;
  std::string t;
  while (in >> t) tokens.push_back(t);
  return tokens;
}

// A cursor over the words of one line. It keeps a reference to the token list, so the list must
// outlive the parser. Callers take words in order and finish with Done(), which turns leftover
// words into an error.
class LineParser {
 public:
  LineParser(const std::vector<std::string>& tokens, int line) : tokens_(tokens), line_(line) {}

  [[noreturn]] void Fail(const std::string& message) const { throw ScoreError(line_, message); }

  size_t size() const { return tokens_.size(); }
  bool AtEnd() const { return pos_ >= tokens_.size(); }
  const std::string& Word(const char* what) {
    if (AtEnd()) Fail(std::string("missing ") + what);
    return tokens_[pos_++];
  }
  double Number(const char* what) {
    const std::string& w = Word(what);
    double v = 0.0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole word must be a number, so '1.5x' fails, and isfinite refuses 'inf' and 'nan',
    // which from_chars accepts. Range() relies on this, since a NaN would slip past both of its
    // comparisons.
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) {
      Fail(std::string("expected a number for ") + what + ", got '" + w + "'");
    }
    return v;
  }
  double Range(const char* what, double lo, double hi) {
    double v = Number(what);
    if (v < lo || v > hi) {
      std::ostringstream m;
      m << what << " " << v << " is outside " << lo << ".." << hi;
      Fail(m.str());
    }
    return v;
  }
  int Integer(const char* what, int lo, int hi) {
    // The value is read as a double, so '4.0' and '1e1' count as whole numbers. The range test
    // comes first, which keeps the cast to int within its limits.
    double v = Range(what, lo, hi);
    if (v != std::floor(v)) Fail(std::string(what) + " must be a whole number");
    return static_cast<int>(v);
  }
  void Done() const {
    if (!AtEnd()) Fail("unexpected '" + tokens_[pos_] + "'");
  }

 private:
  const std::vector<std::string>& tokens_;
  int line_;
  size_t pos_ = 0;
};

Wave ParseWave(LineParser& p) {
  const std::string& w = p.Word("wave");
  if (w == "sine") return Wave::Sine;
  if (w == "triangle") return Wave::Triangle;
  if (w == "saw") return Wave::Saw;
  if (w == "square") return Wave::Square;
  if (w == "noise") return Wave::Noise;
  p.Fail("unknown wave '" + w + "' (sine, triangle, saw, square, noise)");
}

std::vector<double> ParseChord(LineParser& p) {
  const std::string& w = p.Word("pitch");
  std::vector<double> hz;
  size_t start = 0;
  // The test is <= so that a trailing '+' still yields an empty last part: 'C4+' fails as a bad
  // pitch instead of passing as one note. 'C4+E4+G4' gives three frequencies.
  while (start <= w.size()) {
    size_t plus = w.find('+', start);
    std::string part = w.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    double f = 0.0;
    if (!ParsePitch(part, &f)) p.Fail("bad pitch '" + part + "'");
    hz.push_back(f);
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  return hz;
}

// The caller has already taken the key. Each osc line adds another oscillator, while the other
// statements overwrite the fields they read, so a later line of the same kind wins.
void ParseInstrumentLine(LineParser& p, const std::string& key, Instrument& ins) {
  if (key == "osc") {
    Oscillator o;
    o.wave = ParseWave(p);
    o.level = p.Range("level", 0.0, 4.0);
    while (!p.AtEnd()) {
      const std::string& opt = p.Word("option");
      if (opt == "ratio") {
        o.ratio = p.Range("ratio", 0.01, 64.0);
      } else if (opt == "detune") {
        o.detuneCents = p.Range("detune", -2400.0, 2400.0);
      } else if (opt == "decay") {
        o.decay = p.Range("decay", 0.0, 60.0);
      } else if (opt == "fm") {
        o.fmRatio = p.Range("fm ratio", 0.01, 64.0);
        o.fmIndex = p.Range("fm index", 0.0, 50.0);
      } else if (opt == "fmdecay") {
        o.fmDecay = p.Range("fmdecay", 0.0, 60.0);
      } else {
        p.Fail("unknown osc option '" + opt + "'");
      }
    }
    ins.oscillators.push_back(o);
  } else if (key == "env") {
    ins.env.attack = p.Range("attack", 0.0, 30.0);
    ins.env.decay = p.Range("decay", 0.0, 60.0);
    ins.env.sustain = p.Range("sustain", 0.0, 1.0);
    ins.env.release = p.Range("release", 0.0, 30.0);
  } else if (key == "filter") {
    const std::string& type = p.Word("filter type");
    if (type == "lowpass") {
      ins.filter = FilterType::Lowpass;
    } else if (type == "highpass") {
      ins.filter = FilterType::Highpass;
    } else if (type == "bandpass") {
      ins.filter = FilterType::Bandpass;
    } else {
      p.Fail("unknown filter '" + type + "' (lowpass, highpass, bandpass)");
    }
    ins.cutoff = p.Range("cutoff", 10.0, 20000.0);
    while (!p.AtEnd()) {
      const std::string& opt = p.Word("option");
      if (opt == "to") {
        ins.cutoffEnd = p.Range("cutoff", 10.0, 20000.0);
        ins.sweepTime = p.Range("sweep time", 0.001, 60.0);
      } else {
        // The word is already consumed, so it is converted here instead of by Number(). 'filter
        // lowpass 800 4 to 200 0.5' sets cutoff 800, q 4 and a sweep to 200 with time 0.5.
        double q = 0.0;
        auto [end, ec] = std::from_chars(opt.data(), opt.data() + opt.size(), q);
        if (ec != std::errc() || end != opt.data() + opt.size() || q < 0.1 || q > 30.0) {
          p.Fail("expected resonance 0.1..30 or 'to', got '" + opt + "'");
        }
        ins.q = q;
      }
    }
  } else if (key == "glide") {
    ins.glideSemitones = p.Range("semitones", -48.0, 48.0);
    ins.glideTime = p.Range("glide time", 0.001, 10.0);
  } else if (key == "vibrato") {
    ins.vibratoRate = p.Range("rate", 0.0, 40.0);
    ins.vibratoDepth = p.Range("depth", 0.0, 12.0);
  } else if (key == "gain") {
    ins.gainDb = p.Range("gain", -96.0, 24.0);
  } else if (key == "pan") {
    ins.pan = p.Range("pan", -1.0, 1.0);
  } else if (key == "unison") {
    ins.unison = p.Integer("voices", 1, 8);
    ins.unisonCents = p.Range("spread", 0.0, 100.0);
  } else if (key == "reverb") {
    ins.reverbSend = p.Range("reverb send", 0.0, 2.0);
  } else if (key == "echo") {
    ins.echoSend = p.Range("echo send", 0.0, 2.0);
  } else {
    p.Fail("unknown instrument statement '" + key + "'");
  }
  p.Done();
}

// Events store this index, which stays valid as the instrument list grows; -1 means not found.
int FindInstrument(const Score& s, const std::string& name) {
  for (size_t i = 0; i < s.instruments.size(); ++i) {
    if (s.instruments[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The pointer goes into s.patterns and holds only until a pattern is added; the play statement
// uses it within its own line.
const Pattern* FindPattern(const Score& s, const std::string& name) {
  for (const Pattern& p : s.patterns) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

}  // namespace

bool ParsePitch(const std::string& token, double* hz) {
  // A frequency such as '440hz' is read up to the suffix; it must be above 0 and at most 22000.
  if (token.size() > 2 && (token.ends_with("hz") || token.ends_with("Hz"))) {
    double v = 0.0;
    const char* b = token.data();
    const char* e = token.data() + token.size() - 2;
    auto [end, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || end != e || !(v > 0.0) || v > 22000.0) return false;
    *hz = v;
    return true;
  }
  if (token.size() < 2) return false;
  // Semitones above C, because octave numbers change at C and not at A.
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semi = kSemis[letter - 'A'];
  size_t i = 1;
  if (token[i] == '#') {
    ++semi;
    ++i;
  } else if (token[i] == 'b') {
    --semi;
    ++i;
  }
  if (i >= token.size()) return false;
  int octave = 0;
  auto [end, ec] = std::from_chars(token.data() + i, token.data() + token.size(), octave);
  if (ec != std::errc() || end != token.data() + token.size() || octave < 0 || octave > 9) return false;
  // MIDI numbering, where A4 is (4 + 1) * 12 + 9 = 69 and so 440 Hz. An accidental may cross the
  // octave: Cb4 has semi -1 and gives 59, the same as B3.
  int midi = (octave + 1) * 12 + semi;
  *hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

Score ParseScore(const std::string& text) {
  Score s;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  enum class Block { None, Instrument, Pattern } block = Block::None;
  // The line that opened the current block, so an unclosed block or an instrument without osc is
  // reported where it begins.
  int blockLine = 0;
  uint32_t nextId = 0;
  // Records that a length statement was seen, which lengthBeats alone does not show; a loop
  // requires one.
  bool sawLength = false;

  while (std::getline(in, raw)) {
    ++lineNo;
    std::vector<std::string> tokens = Tokenize(raw);
    if (tokens.empty()) continue;
    LineParser p(tokens, lineNo);
    std::string key = p.Word("statement");

    // The block's object was pushed when the block opened and no other is pushed until 'end', so
    // back() is the one being filled.
    if (block == Block::Instrument) {
      if (key == "end") {
        p.Done();
        if (s.instruments.back().oscillators.empty()) {
          throw ScoreError(blockLine, "instrument '" + s.instruments.back().name + "' has no osc");
        }
        block = Block::None;
      } else {
        ParseInstrumentLine(p, key, s.instruments.back());
      }
      continue;
    }
    if (block == Block::Pattern) {
      if (key == "end") {
        p.Done();
        block = Block::None;
        continue;
      }
      Pattern& pat = s.patterns.back();
      PatternNote n;
      n.line = lineNo;
      // A note line has no keyword: its first word, already taken by p as the key, is the beat. A
      // second parser starts again from that word.
      LineParser q(tokens, lineNo);
      n.beat = q.Range("beat", 0.0, 1e6);
      // A beat equal to the length belongs to the next repeat. The duration is not checked against
      // the length, so a note may reach past the pattern's end.
      if (n.beat >= pat.lengthBeats) q.Fail("note starts after the pattern's length");
      n.hz = ParseChord(q);
      n.duration = q.Range("duration", 1e-3, 1e6);
      if (!q.AtEnd()) n.velocity = q.Range("velocity", 0.0, 2.0);
      q.Done();
      pat.notes.push_back(n);
      continue;
    }

    if (key == "samplerate") {
      s.sampleRate = p.Integer("sample rate", 8000, 96000);
    } else if (key == "tempo") {
      s.tempo = p.Range("tempo", 10.0, 400.0);
    } else if (key == "length") {
      s.lengthBeats = p.Range("length", 0.01, 10000.0);
      sawLength = true;
    } else if (key == "loop") {
      s.loop = true;
    } else if (key == "seed") {
      s.seed = static_cast<uint32_t>(p.Integer("seed", 0, 1 << 30));
    } else if (key == "peak") {
      s.peakDb = p.Range("peak", -40.0, -0.1);
    } else if (key == "loudness") {
      s.loudnessLufs = p.Range("loudness", -60.0, -3.0);
      s.matchLoudness = true;
    } else if (key == "quality") {
      s.quality = p.Integer("quality", 0, 9);
    } else if (key == "reverb") {
      s.reverbMix = p.Range("reverb mix", 0.0, 1.0);
      s.reverbSize = p.Range("room size", 0.0, 1.0);
      s.reverbDamp = p.Range("damping", 0.0, 1.0);
    } else if (key == "delay") {
      s.delayBeats = p.Range("delay time", 0.01, 16.0);
      s.delayFeedback = p.Range("feedback", 0.0, 0.95);
      s.delayMix = p.Range("delay mix", 0.0, 1.0);
    } else if (key == "instrument") {
      Instrument ins;
      ins.name = p.Word("instrument name");
      if (FindInstrument(s, ins.name) >= 0) p.Fail("instrument '" + ins.name + "' defined twice");
      s.instruments.push_back(ins);
      block = Block::Instrument;
      blockLine = lineNo;
    } else if (key == "pattern") {
      Pattern pat;
      pat.name = p.Word("pattern name");
      if (FindPattern(s, pat.name)) p.Fail("pattern '" + pat.name + "' defined twice");
      pat.lengthBeats = p.Range("pattern length", 0.01, 10000.0);
      s.patterns.push_back(pat);
      block = Block::Pattern;
      blockLine = lineNo;
    } else if (key == "play") {
      double at = p.Range("beat", 0.0, 1e6);
      std::string insName = p.Word("instrument");
      int ins = FindInstrument(s, insName);
      if (ins < 0) p.Fail("unknown instrument '" + insName + "'");
      std::string patName = p.Word("pattern");
      const Pattern* pat = FindPattern(s, patName);
      if (!pat) p.Fail("unknown pattern '" + patName + "'");
      double transpose = 0.0, velocity = 1.0;
      int repeat = 1;
      while (!p.AtEnd()) {
        const std::string& opt = p.Word("option");
        if (opt == "transpose") {
          transpose = p.Range("transpose", -48.0, 48.0);
        } else if (opt == "repeat") {
          repeat = p.Integer("repeat", 1, 1000);
        } else if (opt == "velocity") {
          velocity = p.Range("velocity", 0.0, 2.0);
        } else {
          p.Fail("unknown play option '" + opt + "'");
        }
      }
      // Twelve semitones double the frequency: transpose 12 gives factor 2, so 440 becomes 880.
      double factor = std::pow(2.0, transpose / 12.0);
      for (int r = 0; r < repeat; ++r) {
        for (const PatternNote& n : pat->notes) {
          for (double hz : n.hz) {
            NoteEvent e;
            e.instrument = ins;
            // Repeats are spaced by the pattern's length: at 8, length 4, the third pass (r = 2)
            // and beat 1.5 give 8 + 8 + 1.5 = 17.5.
            e.beat = at + r * pat->lengthBeats + n.beat;
            e.hz = hz * factor;
            e.duration = n.duration;
            e.velocity = n.velocity * velocity;
            e.id = nextId++;
            // The play line, not the pattern's note line, so the later loop check points at the
            // statement that placed the note.
            e.line = lineNo;
            s.events.push_back(e);
          }
        }
      }
    } else if (key == "note") {
      double at = p.Range("beat", 0.0, 1e6);
      std::string insName = p.Word("instrument");
      int ins = FindInstrument(s, insName);
      if (ins < 0) p.Fail("unknown instrument '" + insName + "'");
      std::vector<double> chord = ParseChord(p);
      double duration = p.Range("duration", 1e-3, 1e6);
      double velocity = p.AtEnd() ? 1.0 : p.Range("velocity", 0.0, 2.0);
      p.Done();
      for (double hz : chord) {
        NoteEvent e;
        e.instrument = ins;
        e.beat = at;
        e.hz = hz;
        e.duration = duration;
        e.velocity = velocity;
        e.id = nextId++;
        e.line = lineNo;
        s.events.push_back(e);
      }
    } else if (key == "end") {
      p.Fail("'end' without instrument or pattern");
    } else {
      p.Fail("unknown statement '" + key + "'");
    }
    // Catches extra words after statements outside a block; lines inside a block have called
    // Done() themselves before their continue.
    p.Done();
  }

  if (block != Block::None) throw ScoreError(blockLine, "block is not closed with 'end'");
  if (s.events.empty()) throw ScoreError(lineNo, "the score plays no notes");
  if (s.loop && !sawLength) throw ScoreError(lineNo, "a loop needs a 'length'");
  // Checked only now, since 'length' may stand below the notes. With length 16, a 4-beat pattern
  // played at 12 with repeat 2 puts the notes of its second pass at 16 or later and fails. A score
  // without 'loop' may have notes past its length.
  if (s.loop) {
    for (const NoteEvent& e : s.events) {
      if (e.beat >= s.lengthBeats) throw ScoreError(e.line, "note starts after the loop's length");
    }
  }
  return s;
}

}  // namespace soundgen
