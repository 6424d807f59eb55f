/*
 * Sounds are built here sample by sample at kSampleRate. A voice function supplies partials and
 * envelope times, add_note adds one such note on top of what a buffer already holds, and the
 * effects and finishing steps then work on the whole buffer. Sums may pass 1.0 along the way, so
 * normalize_peak belongs near the end. Reverb, Echo and LowPass keep state between process calls,
 * so samples must arrive in time order and a reused object carries its tail into the next buffer.
 */
#include "dsp.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// 0 -> 0 and 1 -> 1 with flat ends: the fade shape used everywhere, because a
// straight ramp still leaves a faint corner at its ends.
double raised_cosine(double x) {
  // The clamp matters: add_note passes values far above 1 once the attack is over, and the bare
  // cosine would swing back down.
  x = std::clamp(x, 0.0, 1.0);
  return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}
}  // namespace

// Rounds to the nearest sample and treats negative times as zero: 0.0015 s is 66.15, so 66
// samples.
std::size_t samples_for(double seconds) {
  return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

Samples silence(double seconds) { return Samples(samples_for(seconds), 0.0f); }

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// ---------------------------------------------------------------- timbres

Voice marimba() {
  Voice v;
  // A wooden bar: the strong fourth partial gives the knock, and it dies in a blink.
  v.partials = {{1.0, 1.0, 0.28}, {3.99, 0.22, 0.045}, {9.9, 0.05, 0.012}};
  v.attack = 0.002;
  v.release = 0.03;
  return v;
}

Voice kalimba() {
  Voice v;
  // A plucked tine: nearly pure, with a faint metallic glint at the onset.
  v.partials = {{1.0, 1.0, 0.45}, {2.01, 0.10, 0.10}, {5.3, 0.09, 0.025}};
  v.attack = 0.002;
  v.release = 0.04;
  return v;
}

Voice bell() {
  Voice v;
  // A glassy chime: the upper partials are only a little out of tune, so it rings
  // sweetly instead of clanging, and they fade well before the fundamental.
  v.partials = {{1.0, 1.0, 1.0},   {2.0, 0.30, 0.5},   {3.01, 0.12, 0.30},
                {4.16, 0.07, 0.16}, {5.43, 0.04, 0.09}};
  v.attack = 0.003;
  v.release = 0.10;
  return v;
}

Voice glint() {
  Voice v;
  v.partials = {{1.0, 1.0, 0.22}, {2.0, 0.18, 0.08}, {4.1, 0.05, 0.03}};
  v.attack = 0.002;
  v.release = 0.04;
  return v;
}

Voice pad() {
  Voice v;
  // Triangle-like but with soft even harmonics too: warm, never buzzy.
  v.partials = {{1.0, 1.0, 0}, {2.0, 0.28, 0}, {3.0, 0.12, 0}, {4.0, 0.05, 0}, {5.0, 0.03, 0}};
  // The partials above never decay, so these two fades alone shape the note. Under 2.7 s they
  // overlap and it never reaches full level.
  v.attack = 1.3;
  v.release = 1.4;
  v.brightness_cut = 6000;
  return v;
}

Voice boop() {
  Voice v;
  v.partials = {{1.0, 1.0, 0.13}, {2.0, 0.14, 0.05}, {3.0, 0.04, 0.03}};
  v.attack = 0.004;
  v.release = 0.04;
  v.brightness_cut = 3000;
  return v;
}

Voice bass() {
  Voice v;
  // Mostly sine; the second partial lets small speakers hint at the note.
  v.partials = {{1.0, 1.0, 1.6}, {2.0, 0.30, 0.7}, {3.0, 0.06, 0.3}};
  v.attack = 0.012;
  v.release = 0.30;
  return v;
}

// ---------------------------------------------------------------- notes

void add_note(Samples& out, const Voice& v, double hz, double start, double length, double gain,
              Placement where) {
  // An empty buffer must stop here, as the wrap branch below takes a remainder by its size.
  if (out.empty() || length <= 0) return;
  const std::size_t n = samples_for(length);
  // May be negative: a start of -0.35 s gives -15435.
  const long long first = std::llround(start * kSampleRate);
  const long long size = static_cast<long long>(out.size());
  // At least one sample, so an attack of 0 divides by 1 instead of by zero.
  const double attack_n = std::max(1.0, v.attack * kSampleRate);
  const double release_n = std::max(1.0, v.release * kSampleRate);
  // A fixed pitch allows a cheap rotation per sample instead of a sine call.
  const bool steady = v.glide_time <= 0 && v.vibrato_cents <= 0;

  struct Osc {
    double ratio, amp, fall;  // fall: per-sample decay factor
    double phase = 0;
    double c = 1, s = 0, rc = 1, rs = 0;  // phasor for steady notes
  };
  std::vector<Osc> oscs;
  for (const Partial& p : v.partials) {
    // Tested at the note's settled pitch, without glide or vibrato. With a cut of 6000, a 1500 Hz
    // note loses its fourth partial, since 6000 is not below the cut.
    if (hz * p.ratio >= v.brightness_cut) continue;
    const double fall = p.decay > 0 ? std::exp(-1.0 / (p.decay * kSampleRate)) : 1.0;
    Osc o{p.ratio, p.amp, fall};
    const double w = kTwoPi * hz * p.ratio / kSampleRate;
    o.rc = std::cos(w);
    o.rs = std::sin(w);
    oscs.push_back(o);
  }

  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The fades multiply, so they may overlap in a short note. The last sample has n - i = 1,
    // which leaves it almost, but not exactly, at zero.
    const double env = raised_cosine(static_cast<double>(i) / attack_n) *
                       raised_cosine(static_cast<double>(n - i) / release_n);
    double x = 0;
    if (steady) {
      for (Osc& o : oscs) {
        x += o.amp * o.s;
        // Rotate the phasor one sample on; renormalise now and then so that
        // rounding never lets it grow or shrink over a long pad.
        const double c = o.c * o.rc - o.s * o.rs;
        const double s = o.s * o.rc + o.c * o.rs;
        // Stored only now, because both products above need the old pair.
        o.c = c;
        o.s = s;
        if ((i & 1023u) == 1023u) {
          const double m = 1.0 / std::sqrt(c * c + s * s);
          o.c *= m;
          o.s *= m;
        }
        o.amp *= o.fall;
      }
    } else {
      double semis = 0;
      if (v.glide_time > 0 && t < v.glide_time) {
        // Squared, so the slide slows into the pitch: halfway through, a 4 semitone offset is down
        // to 1.
        const double left = 1.0 - t / v.glide_time;
        semis += v.glide_semitones * left * left;
      }
      if (v.vibrato_cents > 0 && t > v.vibrato_delay) {
        // Vibrato depth grows over 0.4 s, and its sine starts at zero, so the pitch doesn't jump.
        const double in = std::min(1.0, (t - v.vibrato_delay) / 0.4);
        semis += in * v.vibrato_cents / 100.0 *
                 std::sin(kTwoPi * v.vibrato_hz * (t - v.vibrato_delay));
      }
      const double f = hz * std::pow(2.0, semis / 12.0);
      for (Osc& o : oscs) {
        x += o.amp * std::sin(o.phase);
        // Phase is accumulated because the frequency changes; computing it from t * f would make
        // the wave jump.
        o.phase = std::fmod(o.phase + kTwoPi * f * o.ratio / kSampleRate, kTwoPi);
        o.amp *= o.fall;
      }
    }
    long long idx = first + static_cast<long long>(i);
    if (where == Placement::wrap) {
      // The remainder keeps the sign of idx, hence the second step: with size 100, -30 becomes 70
      // and 130 becomes 30.
      idx = ((idx % size) + size) % size;
    } else if (idx < 0) {
      // Skipped only after the oscillators moved on, so the audible part enters with the right
      // phase and level.
      continue;
    } else if (idx >= size) {
      break;
    }
    out[static_cast<std::size_t>(idx)] += static_cast<float>(gain * env * x);
  }
}

// ---------------------------------------------------------------- random

std::uint64_t Rng::next() {
  // Zero would map to itself for ever, which is why the constructor replaces a zero seed.
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545f4914f6cdd1dull;
}

// The top 53 bits over 2^53 fit a double exactly, so the result stays below 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::between(double lo, double hi) { return lo + (hi - lo) * uniform(); }

// A count of zero or less returns 0 without drawing a number.
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(uniform() * n); }

// ---------------------------------------------------------------- effects

Reverb::Reverb(double room, double damp)
    : feedback_(static_cast<float>(0.7 + 0.28 * std::clamp(room, 0.0, 1.0))),
      damp_(static_cast<float>(0.4 * std::clamp(damp, 0.0, 1.0))) {
  // Mutually prime delays so that the echoes never line up into a flutter.
  for (std::size_t len : {1116u, 1188u, 1277u, 1356u, 1422u, 1491u, 1557u, 1617u}) {
    combs_.push_back({std::vector<float>(len, 0.0f)});
  }
  for (std::size_t len : {556u, 441u, 341u, 225u}) {
    allpasses_.push_back({std::vector<float>(len, 0.0f)});
  }
}

float Reverb::process(float in) {
  // Scaled down first because the combs build up: at feedback 0.98 a steady input grows 50 times
  // in each.
  const float x = in * 0.015f;
  float sum = 0;
  for (Comb& c : combs_) {
    const float y = c.buf[c.pos];
    // This low-pass sits inside the loop, so highs fade faster with every pass. The feedback stays
    // between 0.70 and 0.98, below 1, so the tail dies out.
    c.store = y * (1.0f - damp_) + c.store * damp_;
    c.buf[c.pos] = x + c.store * feedback_;
    if (++c.pos == c.buf.size()) c.pos = 0;
    sum += y;
  }
  for (AllPass& a : allpasses_) {
    const float y = a.buf[a.pos];
    // Must be written before sum is replaced, since it needs this stage's input.
    a.buf[a.pos] = sum + y * 0.5f;
    sum = y - sum;
    if (++a.pos == a.buf.size()) a.pos = 0;
  }
  return sum * 3.0f;
}

// The buffer holds at least one sample, so process can always read at pos_.
Echo::Echo(double delay_seconds, double feedback, double tone_hz)
    : buf_(std::max<std::size_t>(1, samples_for(delay_seconds)), 0.0f),
      feedback_(static_cast<float>(feedback)),
      coef_(static_cast<float>(1.0 - std::exp(-kTwoPi * tone_hz / kSampleRate))) {}

float Echo::process(float in) {
  // Reads what went in one delay ago. Only the repeats are returned, so the caller mixes in the
  // dry sound.
  const float y = buf_[pos_];
  store_ += coef_ * (y - store_);
  buf_[pos_] = in + store_ * feedback_;
  if (++pos_ == buf_.size()) pos_ = 0;
  return store_;
}

// The coefficient is the share of the gap to the input closed per sample: about 0.23 at 1800 Hz.
LowPass::LowPass(double cutoff_hz)
    : coef_(static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff_hz / kSampleRate))) {}

float LowPass::process(float in) {
  state_ += coef_ * (in - state_);
  return state_;
}

// ---------------------------------------------------------------- finishing

void mix_into(Samples& dst, const Samples& src, double gain) {
  const std::size_t n = std::min(dst.size(), src.size());
  for (std::size_t i = 0; i < n; ++i) dst[i] += static_cast<float>(gain * src[i]);
}

void fade_in(Samples& s, double seconds) {
  const std::size_t n = std::min(s.size(), samples_for(seconds));
  for (std::size_t i = 0; i < n; ++i) {
    s[i] *= static_cast<float>(raised_cosine(static_cast<double>(i) / static_cast<double>(n)));
  }
}

void fade_out(Samples& s, double seconds) {
  const std::size_t n = std::min(s.size(), samples_for(seconds));
  const std::size_t from = s.size() - n;
  for (std::size_t i = 0; i < n; ++i) {
    // Runs from 1 to exactly 0: for n = 5 it gives 1, 0.75, 0.5, 0.25, 0. With n = 1 the max
    // avoids 0/0 and the sample is silenced.
    const double x = static_cast<double>(n - 1 - i) / static_cast<double>(std::max<std::size_t>(1, n - 1));
    s[from + i] *= static_cast<float>(raised_cosine(x));
  }
}

double peak(const Samples& s) {
  double p = 0;
  for (float x : s) p = std::max(p, static_cast<double>(std::fabs(x)));
  return p;
}

double rms(const Samples& s) {
  if (s.empty()) return 0;
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return std::sqrt(sum / static_cast<double>(s.size()));
}

// Silence has no logarithm, so it gets a floor value.
double to_dbfs(double level) { return level > 0 ? 20.0 * std::log10(level) : -999.0; }

void normalize_peak(Samples& s, double dbfs) {
  const double p = peak(s);
  // A silent buffer stays as it is; the gain would divide by zero.
  if (p <= 0) return;
  // Quiet sounds are raised as well: -4 dBFS is 0.631, so a peak of 0.5 gives a gain of 1.26.
  const double gain = std::pow(10.0, dbfs / 20.0) / p;
  for (float& x : s) x = static_cast<float>(x * gain);
}

}  // namespace synth
