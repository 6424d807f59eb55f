// Sound: the game's own small mixer on SDL's audio device. The sounds are short WAV files
// made at build time; each is converted once to the device's format and mixed on the
// audio thread, up to 32 at a time. The device is paused whenever nothing plays, and
// closed once the game has rested quiet for a while.
// Without a sound device the game runs silent, and says so once.
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstring>

#include "engine/core/resources.hpp"
#include "engine/platform/sdl/sdl_audio.hpp"
#include "engine/platform/sdl/sdl_helpers.hpp"

namespace engine::sdl {

namespace {
constexpr int kRate = 44100, kChannels = 2, kBufferFrames = 1024;
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudio::open(const std::string& program, bool device, bool at_first_sound) {
  program_ = program;
  if (!device) return;
  quiet_alsa_errors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || (!at_first_sound && !open_device())) {
    say(program_, "no sound device (" + sdl_error() + "): the game runs silent");
    return;
  }
  if (at_first_sound) {
    // As after a rest: the first sound opens it, in exactly the format asked for.
    device_format_ = wanted();
    resting_ = true;
  }
  fade_frames_ = device_format_.freq * kFadeMs / 1000;
  sum_.resize(static_cast<std::size_t>(device_format_.samples) * device_format_.channels);
  part_.resize(sum_.size());
}

SDL_AudioSpec SdlAudio::wanted() {
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = &SdlAudio::mix;
  want.userdata = this;
  return want;
}

bool SdlAudio::open_device() {
  const SDL_AudioSpec want = wanted();
  // Exactly this format (SDL converts to the device's own where that differs), so the
  // sounds made for it stay right when it is opened again. Opened paused.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &device_format_, 0);
  paused_ = true;
  return device_ != 0;
}

// Closing the device waits for SDL's audio thread to finish its buffer (tens of
// milliseconds, which a tap in that moment would wait too), and opening it again delays
// the next sound: so it is let go only once the game has been quiet for a while.
double SdlAudio::rest(double now) {
  if (!device_) return kRestForever;
  if (!playing_nothing()) {
    quiet_since_.reset();
    return kQuietBeforeClose;  // to see again whether it is over by then
  }
  if (!quiet_since_) quiet_since_ = now;
  const double left = *quiet_since_ + kQuietBeforeClose - now;
  if (left > 0) return left;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  resting_ = true;
  quiet_since_.reset();
  return kRestForever;
}

// ALSA writes its own errors straight to the terminal (eight lines when a machine has no
// sound card). Its error handler is set in the library SDL loads, so nothing is linked
// for it; the game tells of a missing device in its own one line.
void SdlAudio::quiet_alsa_errors() {
#if defined(__linux__)
  const char* driver = SDL_getenv("SDL_AUDIODRIVER");
  if (alsa_ || (driver && (std::string_view(driver) == "dummy" || std::string_view(driver) == "disk"))) return;
  alsa_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa_) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa_, "snd_lib_error_set_handler"))) set(&ignore_alsa_error);
#endif
}

int SdlAudio::play(const std::string& path, bool loop, float volume) {
  ++generation_;
  quiet_since_.reset();
  if (!device_ && resting_) {
    resting_ = false;
    if (!open_device()) say(program_, "the sound device went (" + sdl_error() + "): the game runs silent");
  }
  if (!device_) return generation_;
  const Sound& s = sound(path);
  if (!s.ok) return generation_;
  SDL_LockAudioDevice(device_);
  int v = 0;
  while (v < kVoices && voices_[static_cast<std::size_t>(v)].sound) ++v;
  if (v < kVoices) {
    Voice& voice = voices_[static_cast<std::size_t>(v)];
    voice.sound = &s;
    voice.at = 0;
    voice.loop = loop;
    voice.volume = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * 256.0f + 0.5f);
    voice.fade.cancel();
    voice.fading = false;
    handles_.started(generation_, v);
    if (paused_) {
      paused_ = false;
      SDL_PauseAudioDevice(device_, 0);
    }
  }
  SDL_UnlockAudioDevice(device_);
  return generation_;
}

// A sound cut off mid-wave clicks: it fades out over a few milliseconds instead, and its
// voice is free once it is silent. Only a handle's own sound is stopped, never a later
// one that took its voice.
void SdlAudio::stop(int handle) {
  std::optional<int> v = handles_.take(handle);
  if (!v || !device_) return;
  SDL_LockAudioDevice(device_);
  Voice& voice = voices_[static_cast<std::size_t>(*v)];
  if (voice.sound && !voice.fading) {
    voice.fade.start(fade_frames_);
    voice.fading = true;
  }
  SDL_UnlockAudioDevice(device_);
}

// Kept also while the device rests closed, for the sounds after it opens again.
void SdlAudio::set_master_mute(bool muted) {
  if (!device_) {
    muted_ = muted;
    return;
  }
  SDL_LockAudioDevice(device_);
  muted_ = muted;
  SDL_UnlockAudioDevice(device_);
}

bool SdlAudio::playing() { return device_ && !playing_nothing(); }

bool SdlAudio::playing_nothing() {
  SDL_LockAudioDevice(device_);
  const bool quiet = paused_;
  SDL_UnlockAudioDevice(device_);
  return quiet;
}

// On the audio thread, with the device locked.
void SdlAudio::mix(void* self, Uint8* stream, int bytes) {
  auto* a = static_cast<SdlAudio*>(self);
  a->mix_into(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
}

void SdlAudio::mix_into(std::int16_t* out, int samples) {
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(0, samples)), sum_.size());
  std::fill(sum_.begin(), sum_.begin() + static_cast<std::ptrdiff_t>(n), 0);
  bool any = false;
  for (Voice& v : voices_) {
    if (!v.sound) continue;
    const Sound& src = *v.sound;
    // Output samples for each sample of the sound: a mono sound goes to every channel.
    const std::size_t spread = src.channels == 1 ? static_cast<std::size_t>(device_format_.channels) : 1;
    std::size_t filled = 0;
    while (filled + spread <= n && v.at < src.count) {
      const std::size_t take = std::min((n - filled) / spread, src.count - v.at);
      if (spread == 1) {
        std::memcpy(part_.data() + filled, src.bytes + 2 * v.at, take * sizeof(std::int16_t));
      } else {
        for (std::size_t i = 0; i < take; ++i) std::fill_n(part_.data() + filled + i * spread, spread, src.at(v.at + i));
      }
      filled += take * spread;
      v.at += take;
      if (v.at >= src.count && v.loop) v.at = 0;
    }
    std::fill(part_.begin() + static_cast<std::ptrdiff_t>(filled), part_.begin() + static_cast<std::ptrdiff_t>(n), 0);
    if (v.fading) v.fade.apply(part_.data(), static_cast<int>(n), device_format_.channels);
    for (std::size_t i = 0; i < n; ++i) sum_[i] += part_[i] * v.volume;
    if ((v.fading && v.fade.done()) || v.at >= src.count) {
      v.sound = nullptr;  // ended, or faded to silence
      continue;
    }
    any = true;
  }
  const int master = muted_ ? 0 : 1;
  for (std::size_t i = 0; i < n; ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(master * sum_[i] / 256, -32768, 32767));
  std::fill(out + n, out + std::max<std::size_t>(n, static_cast<std::size_t>(std::max(0, samples))), 0);
  if (!any && !paused_) {
    // Nothing left to play: the device sleeps until the next sound (the lock is ours).
    paused_ = true;
    SDL_PauseAudioDevice(device_, 1);
  }
}

// A sound in the device's format, loaded when first played; one that cannot be loaded
// is said once and stays silent.
const SdlAudio::Sound& SdlAudio::sound(const std::string& path) {
  auto it = sounds_.find(path);
  if (it != sounds_.end()) return it->second;
  Sound& s = sounds_[path];
  auto bytes = resources::find(path);
  std::string why = "not among the game's files";
  if (bytes && !plays_as_it_is(*bytes, s)) convert(*bytes, s, why);
  if (!s.ok) say(program_, "sound '" + path + "' cannot be loaded (" + why + "): it stays silent");
  return s;
}

bool SdlAudio::plays_as_it_is(std::span<const unsigned char> wav, Sound& s) const {
  auto u16 = [&](std::size_t at) { return static_cast<unsigned>(wav[at] | wav[at + 1] << 8); };
  auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
  if (device_format_.format != AUDIO_S16LSB || wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 ||
      std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
    return false;
  bool format_fits = false;
  int channels = 0;
  for (std::size_t at = 12; at + 8 <= wav.size();) {
    const std::uint32_t size = u32(at + 4);
    const std::size_t body = at + 8;
    if (size > wav.size() - body) return false;
    if (std::memcmp(wav.data() + at, "fmt ", 4) == 0) {
      if (size < 16) return false;
      channels = static_cast<int>(u16(body + 2));
      format_fits = u16(body) == 1 && u32(body + 4) == static_cast<std::uint32_t>(device_format_.freq) && u16(body + 14) == 16 &&
                    (channels == 1 || channels == device_format_.channels);
    } else if (std::memcmp(wav.data() + at, "data", 4) == 0) {
      if (!format_fits) return false;
      s.channels = channels;
      s.bytes = wav.data() + body;
      s.count = size / 2 / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
      s.ok = s.count > 0;
      return s.ok;
    }
    at = body + size + (size & 1);
  }
  return false;
}

// Any other sound SDL reads: converted to the device's format and rate once, in place.
bool SdlAudio::convert(std::span<const unsigned char> wav, Sound& s, std::string& why) {
  SDL_AudioSpec file_format{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &file_format, &buf, &len)) {
    why = sdl_error();
    return false;
  }
  SDL_AudioCVT cvt;
  s.channels = file_format.channels == 1 ? 1 : device_format_.channels;
  if (SDL_BuildAudioCVT(&cvt, file_format.format, file_format.channels, file_format.freq, device_format_.format, static_cast<Uint8>(s.channels),
                        device_format_.freq) < 0) {
    why = sdl_error();
    SDL_FreeWAV(buf);
    return false;
  }
  const std::size_t room = static_cast<std::size_t>(len) * static_cast<std::size_t>(std::max(1, cvt.len_mult));
  s.converted.assign((room + 1) / 2, 0);
  std::memcpy(s.converted.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = reinterpret_cast<Uint8*>(s.converted.data());
  cvt.len = static_cast<int>(len);
  if (SDL_ConvertAudio(&cvt) != 0) {
    why = sdl_error();
    s.converted.clear();
    return false;
  }
  const std::size_t frame = static_cast<std::size_t>(s.channels);
  s.count = static_cast<std::size_t>(cvt.len_cvt) / 2 / frame * frame;
  s.converted.resize(s.count);
  if (cvt.len_mult > 1) s.converted.shrink_to_fit();
  s.bytes = reinterpret_cast<const std::uint8_t*>(s.converted.data());
  s.ok = s.count > 0;
  if (!s.ok) why = "no samples";
  return s.ok;
}

}  // namespace engine::sdl
