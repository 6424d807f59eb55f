#include "wav.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace synth {

namespace {
// WAV is little-endian whatever the build machine is.
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xff));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}
void put_tag(std::vector<std::uint8_t>& b, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

std::int16_t to_pcm16(float x) {
  const double v = std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767.0;
  return static_cast<std::int16_t>(std::lround(v));
}

std::vector<std::uint8_t> encode_wav(const Samples& s) {
  constexpr std::uint16_t channels = 1;
  constexpr std::uint16_t bits = 16;
  constexpr std::uint16_t block_align = channels * bits / 8;
  constexpr std::uint32_t byte_rate = kSampleRate * block_align;
  const auto data_bytes = static_cast<std::uint32_t>(s.size() * block_align);

  std::vector<std::uint8_t> b;
  b.reserve(kWavHeaderBytes + data_bytes);
  put_tag(b, "RIFF");
  put32(b, 36 + data_bytes);
  put_tag(b, "WAVE");
  put_tag(b, "fmt ");
  put32(b, 16);  // size of the PCM format block
  put16(b, 1);   // PCM
  put16(b, channels);
  put32(b, kSampleRate);
  put32(b, byte_rate);
  put16(b, block_align);
  put16(b, bits);
  put_tag(b, "data");
  put32(b, data_bytes);
  for (float x : s) put16(b, static_cast<std::uint16_t>(to_pcm16(x)));
  return b;
}

bool write_wav(const std::string& path, const Samples& s) {
  const std::vector<std::uint8_t> bytes = encode_wav(s);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  f.close();
  return static_cast<bool>(f);
}

}  // namespace synth
