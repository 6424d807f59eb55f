// The browser's sounds: IMA ADPCM as our synthesizer writes it, read back by SDL (the
// decoder the game plays them through) close to the sound it was made from, and as long
// as the game takes it to be.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/resources.hpp"
#include "engine/widgets/sound_player.hpp"
#include "sounds.hpp"
#include "support/harness.hpp"
#include "wav.hpp"

namespace {

struct Decoded {
  bool ok = false;
  SDL_AudioSpec audio{};
  std::vector<std::int16_t> samples;
};

Decoded decode(const std::vector<std::uint8_t>& wav) {
  Decoded d;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &d.audio, &buf, &len)) return d;
  d.samples.resize(len / 2);
  std::memcpy(d.samples.data(), buf, d.samples.size() * 2);
  SDL_FreeWAV(buf);
  d.ok = true;
  return d;
}

// Signal to error of the decoded sound against the 16-bit sound, in decibels.
double snr_db(const synth::Samples& in, const std::vector<std::int16_t>& out) {
  double signal = 0, noise = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const double want = synth::to_pcm16(in[i]);
    signal += want * want;
    noise += (want - out[i]) * (want - out[i]);
  }
  return noise == 0 ? 200 : 10 * std::log10(signal / noise);
}

}  // namespace

TEST(AdpcmSounds, SdlReadsThemBackCloseToTheSoundAndAsLongAsTheGameThinks) {
  testing_support::TestApp t;  // the SDL platform, set up to read them as the game does
  struct Case {
    std::string name;
    synth::Samples samples;
    double min_snr_db;
  };
  std::vector<Case> cases;
  // Around the block's edges: one sample, a whole block, a block and a bit.
  for (std::size_t n : {std::size_t{1}, std::size_t{2}, synth::kAdpcmBlockSamples, synth::kAdpcmBlockSamples + 1,
                        synth::kAdpcmBlockSamples + 9, 3 * synth::kAdpcmBlockSamples - 5}) {
    synth::Samples s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * i / 44100.0));
    cases.push_back({"tone of " + std::to_string(n), s, n < 4 ? 0.0 : 25.0});
  }
  // The game's own: the quietest chime and the music, with its long soft tails.
  for (const synth::Sound& s : synth::all_sounds())
    if (std::string(s.name) == "click" || std::string(s.name) == "music") cases.push_back({s.name, s.render(), 30.0});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> wav = synth::encode_wav(c.samples, synth::WavFormat::ima_adpcm);
    EXPECT_LT(wav.size(), 100 + c.samples.size() / 2 + c.samples.size() / 100) << "about 4 bits a sample";
    const Decoded d = decode(wav);
    ASSERT_TRUE(d.ok) << SDL_GetError();
    EXPECT_EQ(d.audio.freq, 44100);
    EXPECT_EQ(d.audio.channels, 1);
    EXPECT_EQ(d.audio.format, AUDIO_S16SYS);
    // The last block is short, and the file's sample count cuts off what fills it up.
    ASSERT_EQ(d.samples.size(), c.samples.size());
    EXPECT_EQ(d.samples[0], synth::to_pcm16(c.samples[0])) << "each block begins with its sample as it is";
    if (c.min_snr_db > 0) {
      EXPECT_GT(snr_db(c.samples, d.samples), c.min_snr_db);
    }

    // The game ends a sound by the clock, from the header's data size and byte rate.
    // The resource table keeps pointers: what they point at stays for the whole run.
    static std::list<std::pair<std::string, std::vector<std::uint8_t>>> kept;
    const auto& [path, bytes] = kept.emplace_back("test/adpcm/" + c.name + ".wav", wav);
    const engine::Resource r{path.c_str(), bytes.data(), bytes.size()};
    engine::resources::add({&r, 1});
    engine::SoundPlayer player;
    player.set_stream(path);
    EXPECT_NEAR(player.length(), static_cast<double>(c.samples.size()) / 44100.0, 0.001 + 8.0 / 44100);
  }
}
