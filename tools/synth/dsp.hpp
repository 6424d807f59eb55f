// The small toolbox the game's sounds are built from: additive notes with their own
// envelopes, a soft room reverb, an echo, a gentle low-pass and the finishing steps.
// Everything is plain double/float arithmetic with fixed seeds, so a build always
// gives the same bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;
using Samples = std::vector<float>;

// A buffer long enough for `seconds` of sound.
Samples silence(double seconds);
std::size_t samples_for(double seconds);

// Pitch of a MIDI note number (69 is A4 at 440 Hz).
double midi_hz(double note);

// One sine partial of a note: its pitch as a multiple of the note's pitch, its level,
// and how quickly it dies away (seconds to fall to 1/e; 0 keeps it ringing).
struct Partial {
  double ratio = 1.0;
  double amp = 1.0;
  double decay = 0.0;
};

// How a note sounds: its partials and its shape in time.
struct Voice {
  std::vector<Partial> partials;
  double attack = 0.004;        // raised-cosine fade in, so no note starts with a click
  double release = 0.03;        // raised-cosine fade out at the end of the note
  double glide_semitones = 0;   // the note starts this far off its pitch and slides in
  double glide_time = 0;
  double vibrato_cents = 0;
  double vibrato_hz = 5.0;
  double vibrato_delay = 0.25;
  double brightness_cut = 14000;  // partials above this pitch are left out (warmth, no aliasing)
};

// The timbres of the game: soft and round, nothing buzzy.
Voice marimba();
Voice kalimba();
Voice bell();
Voice glint();   // a tiny high bell for sparkles
Voice pad();     // warm triangle-like stack with a slow swell
Voice boop();    // round low tone for a miss
Voice bass();

// Where a note goes in its buffer. Looping music wraps a note's end round to the
// start of the buffer, so the loop point has the same tails as any other bar.
enum class Placement { clip, wrap };

// Mixes one note into `out`, starting at `start` seconds and lasting `length` seconds
// (the release is inside that length).
void add_note(Samples& out, const Voice& v, double hz, double start, double length, double gain,
              Placement where = Placement::clip);

// Deterministic generator (xorshift64*): same seed, same sparkles on every machine.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
  std::uint64_t next();
  double uniform();                 // [0, 1)
  double between(double lo, double hi);
  int below(int n);                 // [0, n)

 private:
  std::uint64_t state_;
};

// A mono room in the manner of the classic comb + all-pass reverbs. `room` sets the
// length of the tail (0..1), `damp` how quickly the highs fade in it.
class Reverb {
 public:
  Reverb(double room, double damp);
  float process(float in);

 private:
  struct Comb {
    std::vector<float> buf;
    std::size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> buf;
    std::size_t pos = 0;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> allpasses_;
  float feedback_;
  float damp_;
};

// A soft repeating echo whose repeats get darker.
class Echo {
 public:
  Echo(double delay_seconds, double feedback, double tone_hz);
  float process(float in);

 private:
  std::vector<float> buf_;
  std::size_t pos_ = 0;
  float feedback_;
  float coef_;
  float store_ = 0;
};

// One-pole low-pass.
class LowPass {
 public:
  explicit LowPass(double cutoff_hz);
  float process(float in);

 private:
  float coef_;
  float state_ = 0;
};

// Runs a stateful effect over `in` and returns its output. With Placement::wrap the
// input is taken as one period of a loop: the effect runs over it twice and only the
// second pass is kept, so the tails at the start are the ones the end leaves behind.
template <class Effect>
Samples run(Effect& fx, const Samples& in, Placement where = Placement::clip) {
  Samples out(in.size());
  if (where == Placement::wrap) {
    for (float x : in) fx.process(x);
  }
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = fx.process(in[i]);
  return out;
}

// `dst += gain * src` over the common length.
void mix_into(Samples& dst, const Samples& src, double gain);

// Finishing steps.
void fade_in(Samples& s, double seconds);
void fade_out(Samples& s, double seconds);   // ends on an exact zero
void normalize_peak(Samples& s, double dbfs);
double peak(const Samples& s);
double rms(const Samples& s);
double to_dbfs(double level);

}  // namespace synth
