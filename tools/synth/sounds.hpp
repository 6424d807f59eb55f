// The game's sounds, each one a small score rendered by the toolbox in dsp.hpp.
// Everything is in F major, the key of the background music, so that a pop, a chime
// or the jingle always sits in tune on top of it.
#pragma once
#include <span>
#include <string>

#include "dsp.hpp"
#include "wav.hpp"

namespace synth {

struct Sound {
  const char* name;  // file name without ".wav", as the game looks it up
  Samples (*render)();
};

// Every sound the game embeds, in the order they are written.
std::span<const Sound> all_sounds();

// The background music is one seamless loop of this many seconds.
inline constexpr double kMusicBpm = 96.0;
inline constexpr int kMusicBars = 8;
inline constexpr double kMusicSeconds = kMusicBars * 4 * 60.0 / kMusicBpm;

// Renders and writes every sound into `dir` (made if missing). On failure returns
// false with the reason in `error`.
bool write_all(const std::string& dir, std::string& error, WavFormat format = WavFormat::pcm16);

}  // namespace synth
