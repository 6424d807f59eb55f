// Writes the game's sounds as the plain WAV files the game reads: 16-bit signed PCM,
// mono, 44100 Hz, with the canonical 44-byte header. The game takes a sound's length
// from that header (data size / byte rate), so the header must be exact.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dsp.hpp"

namespace synth {

inline constexpr std::size_t kWavHeaderBytes = 44;

// Full-scale samples map to +-32767; anything beyond is held at full scale, never
// wrapped round to the other sign.
std::int16_t to_pcm16(float x);

std::vector<std::uint8_t> encode_wav(const Samples& s);

// False when the file cannot be written completely.
bool write_wav(const std::string& path, const Samples& s);

}  // namespace synth
