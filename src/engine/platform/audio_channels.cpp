/*
 * Remembers which sound handle sits on which channel, and scales mixed samples down to silence.
 * The handle table has no lock of its own. The fade is shared between threads through two atomics:
 * starting it publishes a length and a count, and each mixing pass carries the count on from where
 * the last pass left it.
 */
#include "engine/platform/audio_channels.hpp"

#include <algorithm>

namespace engine {

void ChannelHandles::started(int handle, int channel) {
  if (channel >= 0 && static_cast<std::size_t>(channel) < owner_.size()) owner_[static_cast<std::size_t>(channel)] = handle;
}

std::optional<int> ChannelHandles::take(int handle) {
  // 0 marks a free channel, so searching for it would give back an empty one.
  if (handle == 0) return std::nullopt;
  auto it = std::find(owner_.begin(), owner_.end(), handle);
  if (it == owner_.end()) return std::nullopt;
  *it = 0;
  return static_cast<int>(it - owner_.begin());
}

std::size_t ChannelHandles::size() const {
  return static_cast<std::size_t>(std::count_if(owner_.begin(), owner_.end(), [](int h) { return h != 0; }));
}

void FadeOut::start(int frames) {
  frames = std::max(1, frames);
  total_.store(frames, std::memory_order_relaxed);
  // Stored after total_ with release, so an apply that sees this count never divides by an older
  // total.
  left_.store(frames, std::memory_order_release);
}

void FadeOut::cancel() { left_.store(-1, std::memory_order_release); }

void FadeOut::apply(std::int16_t* samples, int count, int channels) {
  const int from = left_.load(std::memory_order_acquire);
  if (from < 0 || channels <= 0) return;
  int left = from;
  const float total = static_cast<float>(total_.load(std::memory_order_relaxed));
  // With a total of 4 the frames get gains 1, 0.75, 0.5, 0.25, then 0; an incomplete last frame is
  // left as it is.
  for (int i = 0; i + channels <= count; i += channels) {
    const float gain = static_cast<float>(left) / total;
    for (int c = 0; c < channels; ++c) samples[i + c] = static_cast<std::int16_t>(static_cast<float>(samples[i + c]) * gain);
    if (left > 0) --left;
  }
  // Unless the game started or cancelled a fade meanwhile: that one holds.
  int expected = from;
  left_.compare_exchange_strong(expected, left, std::memory_order_acq_rel);
}

}  // namespace engine
