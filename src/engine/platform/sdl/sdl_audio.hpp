// The game's own mixer on SDL's audio device (see the class).
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/services.hpp"
#include "engine/platform/audio_channels.hpp"

namespace engine::sdl {

// The game's own mixer on SDL's audio device: every sound is converted to the device's
// format once, when first played, and mixed on the audio thread. The device is paused
// while nothing plays, and closed once the game has rested with nothing to play for a
// couple of seconds (SDL's audio thread wakes dozens of times a second even while
// paused), opened again for the next sound.
class SdlAudio final : public AudioService {
 public:
  ~SdlAudio() override;
  // Without `device` (headless runs) nothing is opened and nothing is said. With
  // `at_first_sound` the device itself is opened by the first sound played.
  void open(const std::string& program, bool device, bool at_first_sound = false);
  int play(const std::string& path, bool loop, float volume) override;
  void stop(int handle) override;
  void set_master_mute(bool muted) override;
  double rest(double now) override;
  static constexpr double kQuietBeforeClose = 2.0;  // seconds
  // The ALSA library held open for its quieted error handler; closed after SDL_Quit.
  void* take_alsa() { return std::exchange(alsa_, nullptr); }
  bool playing();  // any sound on the device (it runs unpaused)
  bool device_open() const { return device_ != 0; }

 private:
  struct Sound {
    // In the device's format and rate; a mono sound stays mono (half the memory, a
    // minute of music 5 MB instead of 10) and is played on every channel alike. 16-bit
    // samples, interleaved when there are several channels: the game's own file where it
    // is in that format already (no copy of it), else `converted`.
    const std::uint8_t* bytes = nullptr;
    std::size_t count = 0;  // samples
    std::vector<std::int16_t> converted;
    int channels = 1;  // 1, or the device's
    bool ok = false;
    std::int16_t at(std::size_t i) const {
      std::int16_t v;
      std::memcpy(&v, bytes + 2 * i, 2);
      return v;
    }
  };
  // The samples of a WAV file in the game's files that the device plays as they are: 16-bit
  // PCM at its rate, mono or in its channels; false for anything else.
  bool plays_as_it_is(std::span<const unsigned char> wav, Sound& s) const;
  bool convert(std::span<const unsigned char> wav, Sound& s, std::string& why);
  struct Voice {
    const Sound* sound = nullptr;  // nullptr: the voice is free
    std::size_t at = 0;            // next sample
    bool loop = false;
    int volume = 0;  // of 256
    FadeOut fade;
    bool fading = false;
  };
  SDL_AudioSpec wanted();
  bool open_device();
  bool playing_nothing();  // with the device open
  void quiet_alsa_errors();
  static void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}
  static void mix(void* self, Uint8* stream, int bytes);
  void mix_into(std::int16_t* out, int samples);
  const Sound& sound(const std::string& path);

  static constexpr int kVoices = 32;
  static constexpr int kFadeMs = 8;  // long enough not to click, short enough to be a stop
  std::string program_ = "app";
  void* alsa_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec device_format_{};
  std::unordered_map<std::string, Sound> sounds_;
  ChannelHandles handles_{kVoices};
  std::array<Voice, kVoices> voices_{};  // touched under the device's lock only
  std::vector<std::int32_t> sum_;        // the audio thread's own
  std::vector<std::int16_t> part_;
  int fade_frames_ = 0;
  bool muted_ = false, paused_ = true, resting_ = false;
  std::optional<double> quiet_since_;  // the first rest since the last sound ended
  int generation_ = 0;
};

}  // namespace engine::sdl
