// A score: the readable text form of one sound effect or music track.
//
// The text is line based; a word starting with # begins a comment. Top-level statements:
//   samplerate HZ            output rate (default 44100)
//   tempo BPM                beats per minute; every time in a score is in beats (default 60)
//   length BEATS             rendered length; required for loops
//   loop                     render so that the end joins the start seamlessly
//   seed N                   seed of every noise source (default 1)
//   peak DB                  peak level the result is normalised to, dBFS (default -3)
//   loudness LUFS            normalise to this integrated loudness instead (Loudness.h);
//                            'peak' is then the ceiling the peaks must stay under
//   quality Q                MP3 VBR quality 0 (best) .. 9 (default 3)
//   reverb MIX SIZE DAMP     shared reverb: wet level, room size 0..1, damping 0..1
//   delay BEATS FEEDBACK MIX shared echo
//   instrument NAME ... end  an instrument (statements below)
//   pattern NAME BEATS ... end   a phrase: lines "BEAT PITCH DURATION [VELOCITY]"
//   play BEAT INSTRUMENT PATTERN [transpose SEMITONES] [repeat N] [velocity V]
//   note BEAT INSTRUMENT PITCH DURATION [VELOCITY]
// Instrument statements:
//   osc WAVE LEVEL [ratio R] [detune CENTS] [decay SECONDS] [fm RATIO INDEX] [fmdecay SECONDS]
//       WAVE: sine, triangle, saw, square, noise
//   env ATTACK DECAY SUSTAIN RELEASE     seconds, sustain level 0..1
//   filter lowpass|highpass|bandpass CUTOFF [Q] [to CUTOFF2 SECONDS]
//   glide SEMITONES SECONDS              the note starts this far off and slides to its pitch
//   vibrato RATE DEPTH                   Hz, semitones
//   gain DB, pan -1..1, unison VOICES CENTS, reverb SEND, echo SEND
// Pitches: note names C4, F#3, Bb5 (A4 = 440 Hz), a frequency such as 220hz, or chords
// joined with '+', e.g. C4+E4+G4.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace soundgen {

enum class Wave { Sine, Triangle, Saw, Square, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct Oscillator {
  Wave wave = Wave::Sine;
  double level = 1.0;
  double ratio = 1.0;
  double detuneCents = 0.0;
  double decay = 0.0;  // seconds of extra exponential decay; 0 = none
  double fmRatio = 0.0;
  double fmIndex = 0.0;
  double fmDecay = 0.0;
};

struct Envelope {
  double attack = 0.005;
  double decay = 0.2;
  double sustain = 0.8;
  double release = 0.2;
};

struct Instrument {
  std::string name;
  std::vector<Oscillator> oscillators;
  Envelope env;
  FilterType filter = FilterType::None;
  double cutoff = 20000.0;
  double q = 0.707;
  double cutoffEnd = 0.0;  // > 0: the cutoff sweeps to this value
  double sweepTime = 0.0;
  double glideSemitones = 0.0;
  double glideTime = 0.0;
  double vibratoRate = 0.0;
  double vibratoDepth = 0.0;
  double gainDb = 0.0;
  double pan = 0.0;
  int unison = 1;
  double unisonCents = 0.0;
  double reverbSend = 1.0;
  double echoSend = 0.0;
};

struct PatternNote {
  double beat = 0.0;
  std::vector<double> hz;  // one per chord member
  double duration = 1.0;
  double velocity = 1.0;
  int line = 0;
};

struct Pattern {
  std::string name;
  double lengthBeats = 0.0;
  std::vector<PatternNote> notes;
};

// One note to render, with its absolute start in beats.
struct NoteEvent {
  int instrument = 0;
  double beat = 0.0;
  double hz = 440.0;
  double duration = 1.0;
  double velocity = 1.0;
  uint32_t id = 0;  // stable per note, seeds its noise
  int line = 0;
};

struct Score {
  int sampleRate = 44100;
  double tempo = 60.0;
  double lengthBeats = 0.0;
  bool loop = false;
  uint32_t seed = 1;
  double peakDb = -3.0;
  bool matchLoudness = false;  // normalise to loudnessLufs rather than to peakDb
  double loudnessLufs = -18.0;
  int quality = 3;
  double reverbMix = 0.0;
  double reverbSize = 0.5;
  double reverbDamp = 0.5;
  double delayBeats = 0.0;
  double delayFeedback = 0.0;
  double delayMix = 0.0;
  std::vector<Instrument> instruments;
  std::vector<Pattern> patterns;
  std::vector<NoteEvent> events;

  double secondsPerBeat() const { return 60.0 / tempo; }
};

class ScoreError : public std::runtime_error {
 public:
  ScoreError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Parses score text; throws ScoreError naming the offending line.
Score ParseScore(const std::string& text);

// Note name or frequency to Hz ("A4" -> 440, "C#5", "Bb3", "220hz"); false when malformed.
bool ParsePitch(const std::string& token, double* hz);

}  // namespace soundgen
