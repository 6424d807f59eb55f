/*
 * Turns float samples into the bytes of a mono WAV file held in memory, then writes them to disk
 * in one go. encode_wav picks the format: PCM puts each sample through to_pcm16 straight behind
 * its header, while ADPCM first builds every data block, because the header needs their total
 * size. All fields go through the little-endian put helpers, so append order is file layout. The
 * ADPCM coder keeps a running predictor and step index that each code changes, so samples must be
 * coded strictly in order.
 */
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
// The array reference admits only four-character literals, such as "fmt " with its space; the
// terminating zero is not written.
void put_tag(std::vector<std::uint8_t>& b, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

std::int16_t to_pcm16(float x) {
  const double v = std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767.0;
  return static_cast<std::int16_t>(std::lround(v));
}

namespace {

// The IMA ADPCM step sizes and how each code moves the step.
constexpr std::int16_t kSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by a code's low three bits: small differences shrink the step by one entry, large ones
// grow it faster.
constexpr int kIndexMoves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// One sample's 4-bit code; `predictor` and `index` follow exactly what a decoder makes
// of the code, so the error never piles up.
std::uint8_t adpcm_code(int sample, int& predictor, int& index) {
  int step = kSteps[index];
  int diff = sample - predictor;
  std::uint8_t code = 0;
  if (diff < 0) {
    code = 8;
    diff = -diff;
  }
  // Rebuilds the change a decoder will derive from the code, starting with an eighth of the step.
  // With step 7, predictor 0 and sample 10, bit 4 takes 7 and bit 2 takes the remaining 3: code 6,
  // delta 10, predictor 10, and the index rises by 6.
  int delta = step >> 3;
  if (diff >= step) {
    code |= 4;
    diff -= step;
    delta += step;
  }
  step >>= 1;
  if (diff >= step) {
    code |= 2;
    diff -= step;
    delta += step;
  }
  step >>= 1;
  if (diff >= step) {
    code |= 1;
    delta += step;
  }
  predictor = std::clamp(predictor + ((code & 8) ? -delta : delta), -32768, 32767);
  // The clamp keeps the next kSteps lookup inside its 89 entries.
  index = std::clamp(index + kIndexMoves[code & 7], 0, 88);
  return code;
}

std::vector<std::uint8_t> adpcm_blocks(const Samples& s) {
  std::vector<std::uint8_t> out;
  // The index carries over from block to block, whereas the predictor restarts at each block's
  // first sample.
  int index = 0;
  for (std::size_t at = 0; at < s.size(); at += kAdpcmBlockSamples) {
    const std::size_t n = std::min(kAdpcmBlockSamples, s.size() - at);
    int predictor = to_pcm16(s[at]);
    put16(out, static_cast<std::uint16_t>(predictor));
    out.push_back(static_cast<std::uint8_t>(index));
    out.push_back(0);
    // The last block ends early, in whole groups of 8 samples (4 bytes), as decoders
    // count a short block.
    const std::size_t coded = n == kAdpcmBlockSamples ? n - 1 : (n - 1 + 7) / 8 * 8;
    // A full block codes 1016 samples into 508 bytes after its 4-byte header. A last block of 10
    // samples codes 16, padded with silence; one of a single sample is only a header.
    for (std::size_t i = 0; i < coded; i += 2) {
      auto sample = [&](std::size_t k) { return at + 1 + k < s.size() ? to_pcm16(s[at + 1 + k]) : 0; };
      // The earlier sample takes the low half of the byte and must be coded first, since the
      // second call starts from the state it leaves.
      const std::uint8_t lo = adpcm_code(sample(i), predictor, index);
      const std::uint8_t hi = adpcm_code(sample(i + 1), predictor, index);
      out.push_back(static_cast<std::uint8_t>(lo | (hi << 4)));
    }
  }
  return out;
}

std::vector<std::uint8_t> encode_adpcm_wav(const Samples& s) {
  const std::vector<std::uint8_t> data = adpcm_blocks(s);
  const auto data_bytes = static_cast<std::uint32_t>(data.size());
  // What a second of sound takes on average, to the byte: the game's length of a sound.
  const auto byte_rate = static_cast<std::uint32_t>(
      (static_cast<std::uint64_t>(kAdpcmBlockBytes) * kSampleRate + kAdpcmBlockSamples / 2) / kAdpcmBlockSamples);
  std::vector<std::uint8_t> b;
  put_tag(b, "RIFF");
  // Counts everything after this field: 52 bytes of tags and chunks, plus the data.
  put32(b, 4 + 8 + 20 + 8 + 4 + 8 + data_bytes);
  put_tag(b, "WAVE");
  put_tag(b, "fmt ");
  put32(b, 20);
  put16(b, 0x11);  // IMA ADPCM
  put16(b, 1);     // mono
  put32(b, kSampleRate);
  // 512 * 44100 / 1017 is about 22201.77, written as 22202.
  put32(b, byte_rate);
  put16(b, static_cast<std::uint16_t>(kAdpcmBlockBytes));
  put16(b, 4);  // bits a sample
  put16(b, 2);  // what follows
  put16(b, static_cast<std::uint16_t>(kAdpcmBlockSamples));
  put_tag(b, "fact");
  put32(b, 4);
  put32(b, static_cast<std::uint32_t>(s.size()));  // the samples there are, without the padding
  put_tag(b, "data");
  put32(b, data_bytes);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

}  // namespace

std::vector<std::uint8_t> encode_wav(const Samples& s, WavFormat format) {
  if (format == WavFormat::ima_adpcm) return encode_adpcm_wav(s);
  constexpr std::uint16_t channels = 1;
  constexpr std::uint16_t bits = 16;
  constexpr std::uint16_t block_align = channels * bits / 8;
  constexpr std::uint32_t byte_rate = kSampleRate * block_align;
  const auto data_bytes = static_cast<std::uint32_t>(s.size() * block_align);

  std::vector<std::uint8_t> b;
  b.reserve(kWavHeaderBytes + data_bytes);
  put_tag(b, "RIFF");
  // The 44 header bytes less the 8 of the RIFF tag and this size.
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

bool write_wav(const std::string& path, const Samples& s, WavFormat format) {
  const std::vector<std::uint8_t> bytes = encode_wav(s, format);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test, because buffered bytes may fail to reach the disk only now.
  f.close();
  return static_cast<bool>(f);
}

}  // namespace synth
