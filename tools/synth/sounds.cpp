#include "sounds.hpp"

#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "wav.hpp"

namespace synth {

namespace {

// Note names used in the scores (MIDI numbers).
enum : int {
  A1 = 33, Bb1 = 34, C2 = 36, D2 = 38, F2 = 41,
  E3 = 52, F3 = 53, G3 = 55, A3 = 57, Bb3 = 58,
  C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69,
  C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81,
  C6 = 84, D6 = 86, F6 = 89, G6 = 91, A6 = 93,
  C7 = 96, D7 = 98, F7 = 101,
};

double hz(int note) { return midi_hz(note); }

// Mixes a reverb of `s` back into it; the room is small for the quick effects.
void add_room(Samples& s, double room, double damp, double wet) {
  Reverb r(room, damp);
  mix_into(s, run(r, s), wet);
}

// Sparkles: tiny high bells scattered over a stretch, fading as they go.
void add_sparkles(Samples& s, Rng& rng, int count, double from, double to, double gain,
                  std::span<const int> notes) {
  for (int i = 0; i < count; ++i) {
    const double t = from + (to - from) * (i + rng.between(0.0, 0.8)) / count;
    const double fade = 1.0 - 0.6 * (t - from) / (to - from);
    const int note = notes[static_cast<std::size_t>(rng.below(static_cast<int>(notes.size())))];
    add_note(s, glint(), hz(note), t, 0.35, gain * fade * rng.between(0.7, 1.0));
  }
}

// ---------------------------------------------------------------- effects

// A ball lands on its square: a wooden pop that flicks up into a bright pluck a
// fifth higher.
Samples correct() {
  Samples s = silence(0.30);
  Voice pop = marimba();
  pop.glide_semitones = -5;  // starts low and snaps up: the "pop"
  pop.glide_time = 0.03;
  pop.partials[0].decay = 0.12;  // the pop is over at once; the pluck is what rings
  add_note(s, pop, hz(F5), 0.0, 0.28, 0.8);
  add_note(s, kalimba(), hz(C6), 0.065, 0.235, 0.7);
  add_room(s, 0.3, 0.6, 0.18);
  fade_out(s, 0.08);
  normalize_peak(s, -4.0);
  return s;
}

// A miss: two round low boops that sag downwards. Kept dark and soft so that a
// player who misses often is never scolded.
Samples wrong() {
  Samples s = silence(0.32);
  Voice b = boop();
  b.glide_semitones = 4;  // sags from above: the "bonk"
  b.glide_time = 0.09;
  add_note(s, b, hz(D4), 0.0, 0.20, 0.8);
  b.glide_semitones = 3;
  add_note(s, b, hz(A3), 0.11, 0.21, 0.9);
  LowPass lp(1800);
  s = run(lp, s);
  add_room(s, 0.3, 0.7, 0.12);
  fade_out(s, 0.08);
  normalize_peak(s, -5.0);
  return s;
}

// Level done: a plucked arpeggio up the F major chord that opens into a ringing
// chord with sparkles.
Samples level_complete() {
  Samples s = silence(2.0);
  const std::array<int, 4> arp = {F5, A5, C6, F6};
  for (std::size_t i = 0; i < arp.size(); ++i) {
    add_note(s, kalimba(), hz(arp[i]), 0.11 * static_cast<double>(i), 0.5, 0.55);
  }
  const double chord = 0.45;
  for (int n : {F5, A5, C6, F6}) add_note(s, bell(), hz(n), chord, 1.55, 0.33);
  Voice warm = pad();
  warm.attack = 0.08;
  warm.release = 0.9;
  for (int n : {F4, A4, C5}) add_note(s, warm, hz(n), chord - 0.03, 1.58, 0.12);
  add_note(s, bass(), hz(F3), chord, 1.55, 0.30);
  Rng rng(0x7e1a0c0de5ull);
  const std::array<int, 6> high = {F6, G6, A6, C7, D7, F7};
  add_sparkles(s, rng, 9, chord + 0.05, 1.5, 0.2, high);
  add_room(s, 0.6, 0.5, 0.3);
  fade_out(s, 0.35);
  normalize_peak(s, -3.0);
  return s;
}

// Star awards: a grace note flicks up into a chime. Each star sits higher than the
// one before and gets more sparkle, so three stars in a row climb.
Samples rise(int grace, int main, int sparkles, std::uint64_t seed) {
  Samples s = silence(0.8);
  add_note(s, kalimba(), hz(grace), 0.0, 0.3, 0.35);
  add_note(s, bell(), hz(main), 0.06, 0.74, 0.7);
  add_note(s, bell(), hz(main + 7), 0.06, 0.74, 0.12);
  if (sparkles > 0) {
    Rng rng(seed);
    const std::array<int, 4> above = {main + 12, main + 16, main + 19, main + 24};
    add_sparkles(s, rng, sparkles, 0.12, 0.5, 0.22, above);
  }
  add_room(s, 0.5, 0.5, 0.28);
  fade_out(s, 0.2);
  normalize_peak(s, -4.0);
  return s;
}
Samples rise01() { return rise(F5, A5, 0, 1); }
Samples rise02() { return rise(A5, C6, 2, 0x5ea12ull); }
Samples rise03() { return rise(C6, F6, 5, 0x5ea13ull); }

// A button press: the smallest soft tick, a blink of a high sine over a low knock.
Samples click() {
  Samples s = silence(0.06);
  Voice tick;
  tick.partials = {{1.0, 1.0, 0.007}, {2.3, 0.25, 0.003}};
  tick.attack = 0.0015;
  tick.release = 0.01;
  add_note(s, tick, 1320.0, 0.0, 0.06, 1.0);
  Voice knock;
  knock.partials = {{1.0, 1.0, 0.012}};
  knock.attack = 0.0015;
  knock.release = 0.01;
  add_note(s, knock, 660.0, 0.0, 0.06, 0.6);
  fade_out(s, 0.015);
  normalize_peak(s, -10.0);
  return s;
}

// ---------------------------------------------------------------- music

// Eight bars at 96 bpm in F major: Fmaj7 Dm7 Bbmaj7 C(add9) Fmaj7 Am7 Bbmaj7 Csus,
// the last bar leaning back into the first. A slow pad, a soft bass, a kalimba
// melody with a dotted echo, and a few twinkles. Every note and every tail wraps
// round, so the loop has no seam and no fade.
struct MelodyNote {
  int bar;
  double beat;
  int note;
  double beats;
};

Samples music() {
  constexpr double beat = 60.0 / kMusicBpm;
  constexpr double bar = 4 * beat;
  constexpr auto wrap = Placement::wrap;
  const double len = kMusicSeconds;

  // Close voicings that move by steps, so the pad glides from chord to chord.
  const int chords[kMusicBars][4] = {
      {F3, A3, C4, E4}, {F3, A3, C4, D4}, {F3, A3, D4, F4}, {E3, G3, C4, D4},
      {F3, A3, C4, E4}, {E3, G3, A3, C4}, {F3, A3, D4, F4}, {F3, G3, C4, D4},
  };
  const int roots[kMusicBars] = {F2, D2, Bb1, C2, F2, A1, Bb1, C2};
  const MelodyNote melody[] = {
      {0, 0, A4, 1},   {0, 1, C5, 1},   {0, 2, E5, 1.5}, {0, 3.5, D5, 0.5},
      {1, 0, C5, 1.5}, {1, 1.5, A4, 0.5}, {1, 2, D5, 2},
      {2, 0, F5, 1.5}, {2, 1.5, D5, 0.5}, {2, 2, A4, 1}, {2, 3, C5, 1},
      {3, 0, G4, 1.5}, {3, 1.5, A4, 0.5}, {3, 2, G4, 2},
      {4, 0, C5, 1},   {4, 1, A4, 0.5}, {4, 1.5, C5, 0.5}, {4, 2, F5, 2},
      {5, 0, E5, 1.5}, {5, 1.5, D5, 0.5}, {5, 2, C5, 1}, {5, 3, E5, 1},
      {6, 0, D5, 2},   {6, 2, F5, 1},   {6, 3, D5, 1},
      {7, 0, C5, 2},   {7, 2, G4, 1.5},
  };

  Samples pads = silence(len);
  Voice p = pad();
  for (int b = 0; b < kMusicBars; ++b) {
    // The swell starts a little before the bar so the chord is there on the beat.
    const double start = b * bar - 0.35;
    for (int n : chords[b]) {
      for (double cents : {-5.0, 5.0}) {  // two slightly detuned voices: a slow chorus
        add_note(pads, p, hz(n) * std::pow(2.0, cents / 1200.0), start, bar + 1.6, 0.16, wrap);
      }
    }
  }

  Samples low = silence(len);
  for (int b = 0; b < kMusicBars; ++b) {
    add_note(low, bass(), hz(roots[b]), b * bar, 2.2 * beat, 0.55, wrap);
    add_note(low, bass(), hz(roots[b] + 7), b * bar + 2 * beat, 2.2 * beat, 0.35, wrap);
  }

  Samples lead = silence(len);
  Voice k = kalimba();
  k.partials[0].decay = 0.9;
  k.partials[1].decay = 0.25;
  k.attack = 0.004;
  k.release = 0.25;
  for (const MelodyNote& m : melody) {
    add_note(lead, k, hz(m.note), m.bar * bar + m.beat * beat, m.beats * beat + 0.6, 0.5, wrap);
  }

  // Twinkles at the end of every second bar: two chord tones an octave up.
  Samples twinkle = silence(len);
  for (int b = 1; b < kMusicBars; b += 2) {
    add_note(twinkle, glint(), hz(chords[b][3] + 24), b * bar + 3 * beat, 0.5, 0.12, wrap);
    add_note(twinkle, glint(), hz(chords[b][1] + 24), b * bar + 3.5 * beat, 0.5, 0.10, wrap);
  }

  Echo echo(0.75 * beat, 0.35, 2500);
  const Samples echoes = run(echo, lead, wrap);

  Samples dry = pads;
  mix_into(dry, low, 1.0);
  mix_into(dry, lead, 1.0);
  mix_into(dry, echoes, 0.3);
  mix_into(dry, twinkle, 1.0);

  Samples send = silence(len);
  mix_into(send, pads, 0.5);
  mix_into(send, lead, 0.6);
  mix_into(send, echoes, 0.3);
  mix_into(send, twinkle, 0.8);
  Reverb room(0.75, 0.5);
  mix_into(dry, run(room, send, wrap), 0.35);

  LowPass warmth(9000);
  Samples out = run(warmth, dry, wrap);
  normalize_peak(out, -10.0);
  return out;
}

constexpr Sound kSounds[] = {
    {"correct", correct}, {"wrong", wrong},   {"level_complete", level_complete},
    {"music", music},     {"Rise01", rise01}, {"Rise02", rise02},
    {"Rise03", rise03},   {"click", click},
};

}  // namespace

std::span<const Sound> all_sounds() { return kSounds; }

bool write_all(const std::string& dir, std::string& error, WavFormat format) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot make " + dir + ": " + ec.message();
    return false;
  }
  for (const Sound& sound : all_sounds()) {
    const std::string path = (std::filesystem::path(dir) / (std::string(sound.name) + ".wav")).string();
    if (!write_wav(path, sound.render(), format)) {
      error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

}  // namespace synth
