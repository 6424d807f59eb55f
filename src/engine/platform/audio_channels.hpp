// The mixer's channels seen from the game: which sound (by handle) plays on which
// channel, and the short fade that ends a sound cut off while it plays. No SDL here.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// Handles of the sounds on a fixed number of channels. A channel holds one sound at a
// time, so the table holds at most one handle a channel: a sound that ended by itself is
// forgotten when its channel is taken again, and a long run never grows it.
class ChannelHandles {
 public:
  explicit ChannelHandles(int channels) : owner_(static_cast<std::size_t>(channels > 0 ? channels : 0), 0) {}
  // The sound with this handle (never 0) has just started on `channel`.
  void started(int handle, int channel);
  // The channel of the sound with this handle while no later sound has taken it; the
  // handle is forgotten, so a second stop of it does nothing.
  std::optional<int> take(int handle);
  std::size_t size() const;  // handles held

 private:
  std::vector<int> owner_;  // per channel: the handle of its sound, 0 for none
};

// A linear fade to silence of interleaved 16-bit samples as they are mixed, and silence
// after it. Started by the game, applied by the audio thread.
class FadeOut {
 public:
  void start(int frames);  // from the next samples on; at least one frame
  void cancel();           // for the channel's next sound
  void apply(std::int16_t* samples, int count, int channels);
  bool done() const { return left_.load(std::memory_order_acquire) == 0; }  // faded to silence

 private:
  std::atomic<int> total_{1}, left_{-1};  // frames of the fade; frames still to fade, -1: none
};

}  // namespace engine
