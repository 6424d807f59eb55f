// Checks on the synthesized sounds: the files the game embeds must have the exact
// header it reads lengths from, stay clear of clipping and clicks, keep their
// character (a correct move rises, a miss falls, the stars climb), and the music
// must loop without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <set>
#include <string>

#include "dsp.hpp"
#include "sounds.hpp"
#include "wav.hpp"

using namespace synth;

namespace {

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(&b[at]), 4);
}

// Hann-windowed energy of `s` at `hz` between two times (Goertzel).
double energy_at(const Samples& s, double hz, double from, double to) {
  const std::size_t a = samples_for(from);
  const std::size_t b = std::min(s.size(), samples_for(to));
  const double w = 2.0 * std::numbers::pi * hz / kSampleRate;
  double s1 = 0, s2 = 0;
  for (std::size_t i = a; i < b; ++i) {
    const double win = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i - a) / static_cast<double>(b - a));
    const double s0 = win * s[i] + 2.0 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
}

// The strongest semitone (as a MIDI number) in a stretch of sound.
int dominant_note(const Samples& s, double from, double to) {
  int best = 0;
  double best_e = -1;
  for (int n = 36; n <= 108; ++n) {
    const double e = energy_at(s, midi_hz(n), from, to);
    if (e > best_e) {
      best_e = e;
      best = n;
    }
  }
  return best;
}

// Energy-weighted mean pitch in semitones over 150 Hz..4 kHz: where a stretch
// "sits", even when several notes ring together.
double pitch_centre(const Samples& s, double from, double to) {
  double sum = 0, weight = 0;
  for (int n = 51; n <= 107; ++n) {
    const double e = energy_at(s, midi_hz(n), from, to);
    sum += e * n;
    weight += e;
  }
  return weight > 0 ? sum / weight : 0;
}

// Every sound rendered once for the whole suite: the music takes a moment.
class Sounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    rendered_ = new std::map<std::string, Samples>;
    for (const Sound& s : all_sounds()) (*rendered_)[s.name] = s.render();
  }
  static void TearDownTestSuite() {
    delete rendered_;
    rendered_ = nullptr;
  }
  static const Samples& get(const std::string& name) { return rendered_->at(name); }
  static std::map<std::string, Samples>* rendered_;
};
std::map<std::string, Samples>* Sounds::rendered_ = nullptr;

}  // namespace

TEST(Wav, HeaderIsTheCanonicalFortyFourBytes) {
  const Samples s = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f};
  const std::vector<std::uint8_t> b = encode_wav(s);
  ASSERT_EQ(b.size(), kWavHeaderBytes + 2 * s.size());
  EXPECT_EQ(tag(b, 0), "RIFF");
  EXPECT_EQ(u32(b, 4), b.size() - 8);
  EXPECT_EQ(tag(b, 8), "WAVE");
  EXPECT_EQ(tag(b, 12), "fmt ");
  EXPECT_EQ(u32(b, 16), 16u);
  EXPECT_EQ(u16(b, 20), 1u);       // PCM
  EXPECT_EQ(u16(b, 22), 1u);       // mono
  EXPECT_EQ(u32(b, 24), 44100u);
  EXPECT_EQ(u32(b, 28), 88200u);   // byte rate: the game divides by this
  EXPECT_EQ(u16(b, 32), 2u);
  EXPECT_EQ(u16(b, 34), 16u);
  EXPECT_EQ(tag(b, 36), "data");
  EXPECT_EQ(u32(b, 40), 2 * s.size());
  // Samples follow little-endian: 0.5 -> 16384 = 0x4000, -1 -> -32767 = 0x8001.
  EXPECT_EQ(u16(b, 46), 0x4000u);
  EXPECT_EQ(u16(b, 52), 0x8001u);
}

TEST(Wav, SamplesRoundAndHoldAtFullScale) {
  struct Case { float in; std::int16_t want; };
  const Case cases[] = {
      {0.0f, 0},          {1.0f, 32767},       {-1.0f, -32767},
      {1.5f, 32767},      {-7.0f, -32767},     // held, never wrapped to the other sign
      {0.5f, 16384},      {-0.5f, -16384},     {1e-6f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(to_pcm16(c.in), c.want) << c.in;
}

TEST(Dsp, WrappedNoteFoldsItsTailToTheStart) {
  // A note that runs past the end of a loop must sound at the start exactly as it
  // would have carried on in a longer buffer.
  const double loop = 1.0;
  Samples wrapped = silence(loop);
  Samples straight = silence(2 * loop);
  add_note(wrapped, bell(), 440.0, 0.8, 0.6, 0.5, Placement::wrap);
  add_note(straight, bell(), 440.0, 0.8, 0.6, 0.5);
  const std::size_t n = wrapped.size();
  double worst = 0;
  for (std::size_t i = 0; i < n; ++i) {
    worst = std::max(worst, std::fabs(static_cast<double>(wrapped[i]) - (straight[i] + straight[i + n])));
  }
  EXPECT_LT(worst, 1e-6);
  EXPECT_GT(peak(Samples(wrapped.begin(), wrapped.begin() + samples_for(0.3))), 0.05);
}

TEST(Dsp, WrappedEffectStartsWithTheTailOfTheLoop) {
  // Over a looped input the reverb and echo must give the steady state: what a long
  // run of the loop gives in its third repeat.
  Samples one = silence(3.0);
  add_note(one, kalimba(), 660.0, 2.9, 0.3, 0.8, Placement::wrap);
  Samples three;
  for (int i = 0; i < 3; ++i) three.insert(three.end(), one.begin(), one.end());

  Reverb r1(0.7, 0.5), r2(0.7, 0.5);
  const Samples looped = run(r1, one, Placement::wrap);
  const Samples longer = run(r2, three);
  Echo e1(0.3, 0.4, 2000), e2(0.3, 0.4, 2000);
  const Samples looped_echo = run(e1, one, Placement::wrap);
  const Samples longer_echo = run(e2, three);

  const std::size_t n = one.size();
  double worst = 0, worst_echo = 0;
  for (std::size_t i = 0; i < n; ++i) {
    worst = std::max(worst, std::fabs(static_cast<double>(looped[i]) - longer[2 * n + i]));
    worst_echo = std::max(worst_echo, std::fabs(static_cast<double>(looped_echo[i]) - longer_echo[2 * n + i]));
  }
  EXPECT_LT(worst, 1e-3 * peak(looped));
  EXPECT_LT(worst_echo, 1e-3 * peak(looped_echo));
  EXPECT_GT(peak(Samples(looped.begin(), looped.begin() + samples_for(0.2))), 0.01);
}

TEST(Dsp, FadesStartAndEndOnSilence) {
  Samples s(1000, 0.7f);
  fade_in(s, 0.005);
  fade_out(s, 0.005);
  EXPECT_EQ(s.front(), 0.0f);
  EXPECT_EQ(s.back(), 0.0f);
  EXPECT_FLOAT_EQ(s[500], 0.7f);
  // Monotonic in the fades: no bump that would be heard as a tick.
  for (std::size_t i = 1; i < samples_for(0.005); ++i) EXPECT_GE(s[i], s[i - 1]);
}

TEST_F(Sounds, EachHasItsLengthLevelAndCleanEnds) {
  struct Case { const char* name; double min_s, max_s, min_peak_db, max_peak_db; bool loops; };
  const Case cases[] = {
      {"correct", 0.25, 0.35, -12, -1, false},
      {"wrong", 0.25, 0.35, -12, -1, false},
      {"level_complete", 1.8, 2.4, -12, -1, false},
      {"music", 16, 24, -11, -9, true},
      {"Rise01", 0.6, 0.9, -12, -1, false},
      {"Rise02", 0.6, 0.9, -12, -1, false},
      {"Rise03", 0.6, 0.9, -12, -1, false},
      {"click", 0.05, 0.08, -20, -6, false},
  };
  ASSERT_EQ(std::size(cases), all_sounds().size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Samples& s = get(c.name);
    const double seconds = static_cast<double>(s.size()) / kSampleRate;
    EXPECT_GE(seconds, c.min_s);
    EXPECT_LE(seconds, c.max_s);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); }));
    const double db = to_dbfs(peak(s));
    EXPECT_GE(db, c.min_peak_db);
    EXPECT_LE(db, c.max_peak_db);
    if (!c.loops) {
      // A one-shot rises from and returns to silence, or it clicks.
      const double quiet = 1e-3;
      EXPECT_LT(std::fabs(s.front()), quiet);
      EXPECT_LT(std::fabs(s.back()), quiet);
      const Samples tail(s.end() - static_cast<std::ptrdiff_t>(samples_for(0.005)), s.end());
      EXPECT_LT(peak(tail), 0.02 * peak(s)) << "still loud in its last 5 ms";
      const Samples head(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(samples_for(0.00025)));
      EXPECT_LT(peak(head), 0.1 * peak(s)) << "jumps in without an attack";
    }
  }
}

TEST_F(Sounds, MusicLoopsWithoutASeamOrAFade) {
  const Samples& m = get("music");
  ASSERT_GT(m.size(), samples_for(2.0));
  EXPECT_NEAR(static_cast<double>(m.size()) / kSampleRate, kMusicSeconds, 1.0 / kSampleRate);

  // The step from the last sample to the first must look like any other step.
  std::vector<double> steps;
  for (std::size_t i = 1; i < m.size(); ++i) steps.push_back(std::fabs(static_cast<double>(m[i]) - m[i - 1]));
  std::sort(steps.begin(), steps.end());
  const double typical_high = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::fabs(static_cast<double>(m.front()) - m.back()), typical_high);
  // So must the slope: the end heads into the start.
  const double slope_end = static_cast<double>(m.back()) - m[m.size() - 2];
  const double slope_wrap = static_cast<double>(m.front()) - m.back();
  EXPECT_LE(std::fabs(slope_wrap - slope_end), typical_high);

  // No fade to silence at either side of the loop point.
  const std::size_t half = samples_for(0.5);
  const double whole = rms(m);
  EXPECT_GT(rms(Samples(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(half))), 0.4 * whole);
  EXPECT_GT(rms(Samples(m.end() - static_cast<std::ptrdiff_t>(half), m.end())), 0.4 * whole);
}

TEST_F(Sounds, CorrectRisesAndWrongFalls) {
  const Samples& good = get("correct");
  const Samples& bad = get("wrong");
  EXPECT_GT(pitch_centre(good, 0.09, 0.25), pitch_centre(good, 0.0, 0.06) + 2.0);
  EXPECT_LT(pitch_centre(bad, 0.14, 0.30), pitch_centre(bad, 0.0, 0.10) - 2.0);
  // A miss sits well below a hit, so the two can never be confused.
  EXPECT_LT(pitch_centre(bad, 0.0, 0.30), pitch_centre(good, 0.0, 0.30) - 12.0);
}

TEST_F(Sounds, StarChimesClimb) {
  const int one = dominant_note(get("Rise01"), 0.15, 0.5);
  const int two = dominant_note(get("Rise02"), 0.15, 0.5);
  const int three = dominant_note(get("Rise03"), 0.15, 0.5);
  EXPECT_LT(one, two);
  EXPECT_LT(two, three);
}

TEST_F(Sounds, RenderingIsDeterministic) {
  for (const Sound& s : all_sounds()) {
    EXPECT_EQ(encode_wav(s.render()), encode_wav(get(s.name))) << s.name;
  }
}

TEST(WriteAll, WritesExactlyTheFilesTheBuildEmbeds) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("velmo_synth_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  std::string error;
  ASSERT_TRUE(write_all((dir / "nested").string(), error)) << error;

  const std::set<std::string> want = {"correct.wav", "wrong.wav",  "level_complete.wav",
                                      "music.wav",   "Rise01.wav", "Rise02.wav",
                                      "Rise03.wav",  "click.wav"};
  std::set<std::string> got;
  std::uintmax_t total = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir / "nested")) {
    got.insert(e.path().filename().string());
    std::ifstream f(e.path(), std::ios::binary);
    const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GE(b.size(), kWavHeaderBytes) << e.path();
    // The game's length (data size / byte rate) must cover exactly the bytes there.
    EXPECT_EQ(u32(b, 40) + kWavHeaderBytes, b.size()) << e.path();
    total += b.size();
  }
  EXPECT_EQ(got, want);
  EXPECT_LT(total, 3u * 1024 * 1024) << "the sounds are embedded in the game binary";
  std::filesystem::remove_all(dir);
}

TEST(WriteAll, ReportsAFolderItCannotMake) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "velmo_synth_not_a_dir";
  { std::ofstream(file) << "x"; }
  std::string error;
  EXPECT_FALSE(write_all((file / "sounds").string(), error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove(file);
}
