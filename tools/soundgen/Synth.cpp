/*
 * Turns a parsed score into normalised stereo samples. Render sizes the buffers from the notes and
 * effect tails, then has RenderVoice add each note into shared dry, reverb-send and echo-send
 * buses. Reverb and Echo read their buses only after the last voice is mixed, and their wet
 * signals are added to the dry one. A DC blocker, gain measurement, trimming and scaling follow in
 * that order, since each step works on the result of the one before. Noise and random phases come
 * from seeds in the score and its notes, so a repeated render gives the same samples.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/soundgen/Loudness.h"

namespace pf::soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// exp(-kDecayK) = 1 %: an envelope stage of time T gets within 1 % of its goal.
constexpr double kDecayK = 4.6;

// Amplitude gain, not power: -6 dB gives about 0.501 and -20 dB gives 0.1.
double DbToGain(double db) {
  return std::pow(10.0, db / 20.0);
}

// One sine cycle in 4096 steps with linear interpolation. The extra last entry repeats the start
// of the cycle, so a position between 4095 and 4096 still has a right-hand neighbour to read.
class SineTable {
 public:
  SineTable() {
    for (int i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
  // phase in cycles, any real value
  float operator()(double phase) const {
    double p = phase - std::floor(phase);
    double x = p * kSize;
    int i = static_cast<int>(x);
    float f = static_cast<float>(x - i);
    return table_[i] + (table_[i + 1] - table_[i]) * f;
  }

 private:
  static constexpr int kSize = 4096;
  std::array<float, kSize + 1> table_{};
};

const SineTable& Sine() {
  static const SineTable table;
  return table;
}

// Band-limited step correction for the saw and square edges.
double PolyBlep(double t, double dt) {
  // `t` is the phase in cycles and `dt` its step per sample. Only the samples within one step of
  // the wrap are changed: the result is -1 at t = 0 and approaches +1 just before t = 1. A saw,
  // which subtracts it, therefore passes through 0 at its jump instead of leaping from 1 to -1.
  // `dt` must stay below 0.5 or the two zones overlap.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
    // A xorshift generator never leaves the state 0, so that one seed result is replaced. The four
    // discarded draws then mix the bits of seeds that lie close together.
    if (state_ == 0) state_ = 1;
    for (int i = 0; i < 4; ++i) Next();
  }
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Maps the 32-bit range to -1 inclusive up to, but not including, 1.
  double Bipolar() { return Next() / 2147483648.0 - 1.0; }

 private:
  uint32_t state_;
};

// Trapezoidal state-variable filter; stays stable while its cutoff moves.
class Svf {
 public:
  // Computes coefficients only and leaves the two integrator states alone, so it can be called in
  // the middle of a note without a click. The cap at 0.45 of the sample rate (19845 Hz at 44100)
  // keeps the tangent away from its pole at half the rate. `q` must not be 0.
  void Set(double cutoff, double q, int sampleRate) {
    double fc = std::min(cutoff, 0.45 * sampleRate);
    double g = std::tan(kPi * fc / sampleRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  double Process(double v0, FilterType type) {
    double v3 = v0 - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (type) {
      case FilterType::Lowpass:
        return v2;
      case FilterType::Highpass:
        return v0 - k_ * v1 - v2;
      case FilterType::Bandpass:
        return v1;
      case FilterType::None:
        break;
    }
    return v0;
  }

 private:
  double k_ = 1.4, a1_ = 1.0, a2_ = 0.0, a3_ = 0.0, ic1_ = 0.0, ic2_ = 0.0;
};

// Level at `t` seconds for a note held for `gate` seconds. The attack is linear, the decay and
// release are exponential. The release starts from the level reached at the gate, not from the
// sustain level: with an attack of 0.1 s and a gate of 0.05 s it falls from 0.5, so short notes
// don't jump. The lower limits on the stage times prevent division by zero.
double EnvelopeLevel(const Envelope& env, double t, double gate) {
  double a = std::max(env.attack, 0.001);
  auto held = [&](double u) {
    if (u < a) return u / a;
    double d = std::max(env.decay, 0.001);
    return env.sustain + (1.0 - env.sustain) * std::exp(-kDecayK * (u - a) / d);
  };
  if (t < gate) return held(t);
  double r = std::max(env.release, 0.005);
  return held(gate) * std::exp(-kDecayK * (t - gate) / r);
}

// Length of a voice: its gate plus the release falling to -80 dB.
double VoiceSeconds(const Instrument& ins, double gate) {
  // Must use the same minimum release as EnvelopeLevel. After 2 r the release factor is exp(-9.2),
  // about 0.0001, which is the -80 dB above.
  double r = std::max(ins.env.release, 0.005);
  return gate + 2.0 * r;
}

// Mix buffers of equal length that voices add into. The reverb send is mono, while the echo send
// keeps left and right apart.
struct Buses {
  std::vector<float> dryL, dryR, reverb, echoL, echoR;
  explicit Buses(size_t n) : dryL(n), dryR(n), reverb(n), echoL(n), echoR(n) {}
};

void RenderVoice(const Instrument& ins, const NoteEvent& e, size_t start, double spb, int sr, uint32_t seed,
                 Buses& bus) {
  const size_t total = bus.dryL.size();
  // Also protects the unsigned subtraction `total - start` below from wrapping round.
  if (start >= total) return;
  const double gate = e.duration * spb;
  const size_t frames = static_cast<size_t>(std::ceil(VoiceSeconds(ins, gate) * sr));
  const size_t fade = std::min<size_t>(64, frames);
  // A voice running past the buffer is cut, not faded: in a loop its rest is the
  // same voice of the previous pass.
  const size_t rendered = std::min(frames, total - start);

  struct OscState {
    double phase = 0.0;
    double modPhase = 0.0;
    double cents = 0.0;
  };
  const int voices = std::max(1, ins.unison);
  std::vector<OscState> states(ins.oscillators.size() * voices);
  // The seed depends on the score and the note, not on the pass, so both passes of a loop draw the
  // same phases and noise for a note. The starting phases are drawn before any noise; changing
  // that order changes the sound of existing scores.
  Random rng(seed ^ (e.id * 0x85EBCA6Bu));
  for (size_t o = 0; o < ins.oscillators.size(); ++o) {
    for (int u = 0; u < voices; ++u) {
      OscState& st = states[o * voices + u];
      st.cents = ins.oscillators[o].detuneCents;
      if (voices > 1) {
        // Spreads the voices evenly from -unisonCents to +unisonCents: three voices at 10 cents
        // get -10, 0 and +10. A single voice skips this, as it would divide by zero.
        st.cents += ins.unisonCents * (2.0 * u / (voices - 1) - 1.0);
        st.phase = (rng.Next() & 0xFFFF) / 65536.0;  // free-running unison voices
      }
    }
  }

  // Detuned voices with random phases add up in power rather than amplitude, hence the square
  // root: four voices are each halved.
  const double gain = DbToGain(ins.gainDb) * e.velocity / std::sqrt(static_cast<double>(voices));
  // Constant-power panning scaled to leave the centre unchanged: pan 0 gives a gain of 1 on both
  // sides, pan -1 gives about 1.414 left and 0 right.
  const double angle = (ins.pan + 1.0) * kPi * 0.25;
  const double panL = std::cos(angle) * std::sqrt(2.0), panR = std::sin(angle) * std::sqrt(2.0);
  Svf filter;
  const SineTable& sine = Sine();
  const double dt = 1.0 / sr;

  for (size_t i = 0; i < rendered; ++i) {
    const double t = i * dt;
    // The coefficients need a tangent, so they are refreshed every eighth sample only. Sample 0 is
    // included, so the filter is set before its first use.
    if (ins.filter != FilterType::None && (i & 7) == 0) {
      double fc = ins.cutoff;
      if (ins.cutoffEnd > 0.0) {
        double f = std::min(t / ins.sweepTime, 1.0);
        // The sweep is geometric, which sounds even in pitch: from 8000 to 500 Hz, the halfway
        // point is 2000 Hz.
        fc = ins.cutoff * std::pow(ins.cutoffEnd / ins.cutoff, f);
      }
      filter.Set(fc, ins.q, sr);
    }
    double semis = 0.0;
    // The offset decays exponentially, with about 5 % of it left at `glideTime`.
    if (ins.glideSemitones != 0.0) semis += ins.glideSemitones * std::exp(-3.0 * t / ins.glideTime);
    if (ins.vibratoDepth > 0.0) {
      // Vibrato fades in over the first 0.3 s, so the note starts on its pitch.
      semis += ins.vibratoDepth * std::min(1.0, t / 0.3) * sine(ins.vibratoRate * t);
    }
    const double hz = e.hz * std::exp2(semis / 12.0);

    double sample = 0.0;
    for (size_t o = 0; o < ins.oscillators.size(); ++o) {
      const Oscillator& osc = ins.oscillators[o];
      double level = osc.level;
      if (osc.decay > 0.0) level *= std::exp(-t / osc.decay);
      // The level never rises during a note, so an oscillator that has faded this far stays silent
      // and its phase no longer matters.
      if (level < 1e-6) continue;
      double fmDepth = osc.fmIndex;
      if (osc.fmDecay > 0.0) fmDepth *= std::exp(-t / osc.fmDecay);
      double sum = 0.0;
      for (int u = 0; u < voices; ++u) {
        OscState& st = states[o * voices + u];
        const double f = hz * osc.ratio * std::exp2(st.cents / 1200.0);
        // Keeps the step under half a cycle, as PolyBlep needs.
        const double inc = std::min(f * dt, 0.49);
        double v = 0.0;
        switch (osc.wave) {
          case Wave::Sine: {
            double mod = 0.0;
            if (osc.fmIndex > 0.0) {
              // `fmIndex` is a phase deviation in radians, while the table takes cycles, hence the
              // division by 2 pi. The modulator follows the note's pitch including glide and
              // vibrato, but not the oscillator's own ratio or detune.
              mod = fmDepth * sine(st.modPhase) / kTwoPi;
              st.modPhase += hz * osc.fmRatio * dt;
              st.modPhase -= std::floor(st.modPhase);
            }
            v = sine(st.phase + mod);
            break;
          }
          case Wave::Triangle:
            v = 4.0 * std::fabs(st.phase - 0.5) - 1.0;
            break;
          case Wave::Saw:
            v = 2.0 * st.phase - 1.0 - PolyBlep(st.phase, inc);
            break;
          case Wave::Square: {
            v = st.phase < 0.5 ? 1.0 : -1.0;
            // A square has two edges per cycle. The rise at phase 0 is corrected directly, and the
            // fall at 0.5 by shifting the phase half a cycle and subtracting.
            v += PolyBlep(st.phase, inc);
            double shifted = st.phase + 0.5;
            shifted -= std::floor(shifted);
            v -= PolyBlep(shifted, inc);
            break;
          }
          case Wave::Noise:
            v = rng.Bipolar();
            break;
        }
        st.phase += inc;
        st.phase -= std::floor(st.phase);
        sum += v;
      }
      sample += level * sum;
    }
    if (ins.filter != FilterType::None) sample = filter.Process(sample, ins.filter);
    double env = EnvelopeLevel(ins.env, t, gate);
    // The release ends at -80 dB, not at zero, so the last 64 samples ramp down from 64/65 to
    // 1/65.
    if (i + fade >= frames) env *= static_cast<double>(frames - i) / (fade + 1);
    const double out = sample * env * gain;
    const size_t k = start + i;
    const float l = static_cast<float>(out * panL), r = static_cast<float>(out * panR);
    bus.dryL[k] += l;
    bus.dryR[k] += r;
    // The reverb is fed before panning, the echo after it, so echoes keep the note's place in the
    // stereo image.
    if (ins.reverbSend > 0.0) bus.reverb[k] += static_cast<float>(out * ins.reverbSend);
    if (ins.echoSend > 0.0) {
      bus.echoL[k] += static_cast<float>(l * ins.echoSend);
      bus.echoR[k] += static_cast<float>(r * ins.echoSend);
    }
  }
}

// A classic parallel-comb / series-allpass room, one set per channel.
class Reverb {
 public:
  Reverb(int sampleRate, double size, double damp) {
    static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAllpasses[4] = {556, 441, 341, 225};
    // The delay lengths are in samples at 44100 Hz and are scaled to keep the room the same at
    // other rates: 1116 becomes 1214 at 48000. The right channel's 23 extra samples make it differ
    // from the left, which gives the mono input its width.
    const double scale = sampleRate / 44100.0;
    for (int ch = 0; ch < 2; ++ch) {
      const int spread = ch == 0 ? 0 : 23;
      for (int i = 0; i < 8; ++i) {
        combs_[ch][i].buffer.assign(static_cast<size_t>((kCombs[i] + spread) * scale), 0.0f);
      }
      for (int i = 0; i < 4; ++i) {
        allpasses_[ch][i].buffer.assign(static_cast<size_t>((kAllpasses[i] + spread) * scale), 0.0f);
      }
    }
    // A size from 0 to 1 gives a feedback of 0.7 to 0.98. It must stay below 1, or the combs would
    // never die away.
    feedback_ = static_cast<float>(0.7 + 0.28 * size);
    damp_ = static_cast<float>(0.4 * damp);
  }

  void Process(const std::vector<float>& in, std::vector<float>& outL, std::vector<float>& outR) {
    for (size_t i = 0; i < in.size(); ++i) {
      const float x = in[i] * 0.03f;
      float y[2];
      for (int ch = 0; ch < 2; ++ch) {
        float acc = 0.0f;
        for (Comb& c : combs_[ch]) {
          float out = c.buffer[c.pos];
          // A one-pole low-pass inside the loop makes high frequencies fade faster with every
          // round.
          c.store = out * (1.0f - damp_) + c.store * damp_;
          c.buffer[c.pos] = x + c.store * feedback_;
          if (++c.pos >= c.buffer.size()) c.pos = 0;
          acc += out;
        }
        for (Allpass& a : allpasses_[ch]) {
          float buffered = a.buffer[a.pos];
          a.buffer[a.pos] = acc + buffered * 0.5f;
          if (++a.pos >= a.buffer.size()) a.pos = 0;
          acc = buffered - acc;
        }
        y[ch] = acc;
      }
      outL[i] = y[0];
      outR[i] = y[1];
    }
  }

 private:
  struct Comb {
    std::vector<float> buffer;
    size_t pos = 0;
    float store = 0.0f;
  };
  struct Allpass {
    std::vector<float> buffer;
    size_t pos = 0;
  };
  std::array<std::array<Comb, 8>, 2> combs_;
  std::array<std::array<Allpass, 4>, 2> allpasses_;
  float feedback_ = 0.84f;
  float damp_ = 0.2f;
};

// Ping-pong echo with a darkening feedback path.
void Echo(const std::vector<float>& inL, const std::vector<float>& inR, size_t delay, double feedback,
          std::vector<float>& outL, std::vector<float>& outR) {
  std::vector<float> bufL(delay, 0.0f), bufR(delay, 0.0f);
  size_t pos = 0;
  float lpL = 0.0f, lpR = 0.0f;
  const float fb = static_cast<float>(feedback);
  for (size_t i = 0; i < inL.size(); ++i) {
    const float dl = bufL[pos], dr = bufR[pos];
    lpL = lpL * 0.35f + dl * 0.65f;
    lpR = lpR * 0.35f + dr * 0.65f;
    // Each side's filtered output is fed to the other side. With feedback 0.5, a left impulse of 1
    // is heard left after one delay and, starting at 0.325, right after two. The filter weights
    // add up to 1, so they never raise the loop gain. `delay` must be at least 1.
    bufL[pos] = inL[i] + lpR * fb;
    bufR[pos] = inR[i] + lpL * fb;
    if (++pos >= delay) pos = 0;
    outL[i] = dl;
    outR[i] = dr;
  }
}

size_t BeatToFrame(double beat, double spb, int sr) {
  return static_cast<size_t>(std::llround(beat * spb * sr));
}

}  // namespace

size_t LoopFrames(const Score& score) {
  return BeatToFrame(score.lengthBeats, score.secondsPerBeat(), score.sampleRate);
}

Audio Render(const Score& score) {
  const int sr = score.sampleRate;
  const double spb = score.secondsPerBeat();
  const size_t loopFrames = score.loop ? LoopFrames(score) : 0;

  // Where the sound ends when nothing loops: the last voice, plus the effect tails.
  double lastSeconds = 0.0;
  for (const NoteEvent& e : score.events) {
    const Instrument& ins = score.instruments[e.instrument];
    lastSeconds = std::max(lastSeconds, e.beat * spb + VoiceSeconds(ins, e.duration * spb));
  }
  double tail = 0.0;
  if (score.reverbMix > 0.0) tail += 1.0 + 4.0 * score.reverbSize;
  if (score.delayMix > 0.0 && score.delayFeedback > 0.0) {
    // Number of echo repeats needed to fall to -80 dB, times the delay. A feedback of 0.5 counts
    // as 0.45 per repeat and takes about 11.5 repeats.
    tail += score.delayBeats * spb * std::log(1e-4) / std::log(score.delayFeedback * 0.9);
  }
  size_t total;
  if (score.loop) {
    total = 2 * loopFrames;
  } else {
    total = static_cast<size_t>(std::ceil((lastSeconds + tail) * sr)) + 1;
    if (score.lengthBeats > 0.0) total = std::max(total, BeatToFrame(score.lengthBeats, spb, sr));
  }

  Buses bus(total);
  const int passes = score.loop ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (const NoteEvent& e : score.events) {
      // The pass offset is added after rounding, so every note of the second pass lies exactly
      // `loopFrames` after its first copy.
      size_t start = BeatToFrame(e.beat, spb, sr) + pass * loopFrames;
      RenderVoice(score.instruments[e.instrument], e, start, spb, sr, score.seed, bus);
    }
  }

  std::vector<float> outL = std::move(bus.dryL), outR = std::move(bus.dryR);
  if (score.reverbMix > 0.0) {
    std::vector<float> wetL(total), wetR(total);
    Reverb reverb(sr, score.reverbSize, score.reverbDamp);
    reverb.Process(bus.reverb, wetL, wetR);
    const float mix = static_cast<float>(score.reverbMix);
    for (size_t i = 0; i < total; ++i) {
      outL[i] += wetL[i] * mix;
      outR[i] += wetR[i] * mix;
    }
  }
  if (score.delayMix > 0.0) {
    std::vector<float> wetL(total), wetR(total);
    size_t delay = std::max<size_t>(1, BeatToFrame(score.delayBeats, spb, sr));
    Echo(bus.echoL, bus.echoR, delay, score.delayFeedback, wetL, wetR);
    const float mix = static_cast<float>(score.delayMix);
    for (size_t i = 0; i < total; ++i) {
      outL[i] += wetL[i] * mix;
      outR[i] += wetR[i] * mix;
    }
  }

  // DC blocker (about 10 Hz).
  const double r = 1.0 - kTwoPi * 10.0 / sr;
  // Runs over the whole buffer, so in a loop the filter has already settled during the first pass
  // when the kept part begins.
  for (std::vector<float>* ch : {&outL, &outR}) {
    double x1 = 0.0, y1 = 0.0;
    for (float& s : *ch) {
      double y = s - x1 + r * y1;
      x1 = s;
      y1 = y;
      s = static_cast<float>(y);
    }
  }

  Audio audio;
  audio.sampleRate = sr;
  size_t begin = 0, end = total;
  if (score.loop) {
    begin = loopFrames;
    end = 2 * loopFrames;
  }
  double peak = 0.0;
  // Only the part that is kept counts, so the quieter first pass of a loop, which lacks the
  // ringing tail, has no say in the gain.
  for (size_t i = begin; i < end; ++i) {
    peak = std::max({peak, static_cast<double>(std::fabs(outL[i])), static_cast<double>(std::fabs(outR[i]))});
  }
  double scale = peak > 0.0 ? DbToGain(score.peakDb) / peak : 1.0;
  if (score.matchLoudness && peak > 0.0) {
    // Loudness decides; the peak level stays a ceiling, so a score too spiky
    // for its loudness comes out quieter (the tool warns) rather than clipped.
    std::vector<float> l(outL.begin() + begin, outL.begin() + end),
        rr(outR.begin() + begin, outR.begin() + end);
    const double lufs = IntegratedLoudness(l, rr, sr);
    // Silence and sounds shorter than one block give a hugely negative loudness, and then the peak
    // gain stands. Otherwise the smaller gain wins: a sound at -12 LUFS with a target of -18 gets
    // -6 dB, unless the peak limit asks for less.
    if (lufs > -150.0) scale = std::min(scale, DbToGain(score.loudnessLufs - lufs));
  }

  if (!score.loop) {
    // Trim what has fallen below -72 dBFS after normalising, then fade the last 10 ms.
    const double floor = DbToGain(-72.0) / scale;
    size_t last = 0;
    for (size_t i = 0; i < total; ++i) {
      if (std::fabs(outL[i]) > floor || std::fabs(outR[i]) > floor) last = i;
    }
    // Keeps 10 ms after the last audible sample, so that the fade below falls on this remainder. A
    // loop is neither trimmed nor faded, because its length must stay exact.
    end = std::min(total, last + 1 + static_cast<size_t>(0.01 * sr));
  }
  audio.left.assign(outL.begin() + begin, outL.begin() + end);
  audio.right.assign(outR.begin() + begin, outR.begin() + end);
  for (size_t i = 0; i < audio.frames(); ++i) {
    audio.left[i] = static_cast<float>(audio.left[i] * scale);
    audio.right[i] = static_cast<float>(audio.right[i] * scale);
  }
  if (!score.loop) {
    const size_t fade = std::min(audio.frames(), static_cast<size_t>(0.01 * sr));
    for (size_t i = 0; i < fade; ++i) {
      // `i` counts back from the end: the final sample gets 0 and earlier ones rise towards 1.
      const float g = static_cast<float>(i) / fade;
      audio.left[audio.frames() - 1 - i] *= g;
      audio.right[audio.frames() - 1 - i] *= g;
    }
  }
  return audio;
}

}  // namespace pf::soundgen
