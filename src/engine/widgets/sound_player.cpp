/*
 * Reads a WAV's length from its header and plays a sound through the host's audio, timing its end
 * by the host's clock. play() notes when the sound should end, and process() emits `finished` once
 * that time is reached. While looping is on that check is skipped, and stop() ends a sound without
 * the signal.
 */
#include "engine/widgets/sound_player.hpp"

#include <cstdint>
#include <cstring>

#include "engine/core/resources.hpp"

namespace engine {

double wav_seconds(const unsigned char* d, std::size_t n) {
  auto u32 = [d](std::size_t at) {
    return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
           static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
  };
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return 0;
  std::uint32_t byte_rate = 0;
  for (std::size_t at = 12; at + 8 <= n;) {
    std::uint32_t len = u32(at + 4);
    // The bytes per second stand 8 bytes into the chunk's body, which itself starts 8 bytes after
    // `at`.
    if (std::memcmp(d + at, "fmt ", 4) == 0 && at + 20 <= n) byte_rate = u32(at + 16);
    if (std::memcmp(d + at, "data", 4) == 0) {
      if (byte_rate == 0) return 0;
      // A data length beyond the end of the buffer counts only as far as the bytes go.
      std::size_t avail = n - (at + 8);
      return static_cast<double>(len < avail ? len : avail) / byte_rate;
    }
    // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + len + (len & 1);
  }
  return 0;
}

SoundPlayer::~SoundPlayer() {
  if (handle_ && host()) host()->audio().stop(handle_);
}

double SoundPlayer::length() const {
  auto bytes = resources::find(stream_);
  return bytes ? wav_seconds(bytes->data(), bytes->size()) : 0.0;
}

void SoundPlayer::play() {
  if (!host()) return;
  stop();
  if (stream_.empty()) return;
  handle_ = host()->audio().play(stream_, loop_, volume_);
  playing_ = true;
  // An unknown length counts as 0, so unless looped the sound ends at the next process().
  ends_at_ = host()->now() + length();
  host()->keep_awake();
}

void SoundPlayer::stop() {
  if (handle_ && host()) host()->audio().stop(handle_);
  handle_ = 0;
  playing_ = false;
}

void SoundPlayer::ready() {
  if (autoplay_) play();
}

void SoundPlayer::process(double) {
  if (!playing_ || loop_ || !host()) return;
  // The small margin keeps rounding in the clock from delaying the end by a frame.
  if (host()->now() + 1e-9 >= ends_at_) {
    playing_ = false;
    handle_ = 0;
    finished.emit();
  } else {
    host()->keep_awake();
  }
}

void SoundPlayer::exited() { stop(); }

}  // namespace engine
