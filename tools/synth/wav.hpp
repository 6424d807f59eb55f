// Writes the game's sounds as the WAV files the game reads: 16-bit signed PCM, mono,
// 44100 Hz, with the canonical 44-byte header; or, for the browser's build, where every
// byte is downloaded, IMA ADPCM (4 bits a sample, a quarter of the size). The game takes
// a sound's length from the header (data size / byte rate), so the header must be exact.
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

enum class WavFormat { pcm16, ima_adpcm };

// IMA ADPCM in blocks of this many bytes, each a header (the first sample as it is, and
// the step index) and two samples a byte: 1017 samples a block, in mono.
inline constexpr std::size_t kAdpcmBlockBytes = 512;
inline constexpr std::size_t kAdpcmBlockSamples = (kAdpcmBlockBytes - 4) * 2 + 1;

std::vector<std::uint8_t> encode_wav(const Samples& s, WavFormat format = WavFormat::pcm16);

// False when the file cannot be written completely.
bool write_wav(const std::string& path, const Samples& s, WavFormat format = WavFormat::pcm16);

}  // namespace synth
