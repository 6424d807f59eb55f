// Sound through SDL_mixer; without a sound device the game runs silent, and says so once.
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <algorithm>

#include "engine/core/resources.hpp"
#include "engine/platform/sdl/sdl_parts.hpp"

namespace engine::sdl {

SdlAudio::~SdlAudio() {
  for (auto& [k, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  if (audio_ok_) Mix_CloseAudio();
}

void SdlAudio::open(const std::string& program) {
  program_ = program;
  quiet_alsa_errors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    say(program_, std::string("no sound device (") + SDL_GetError() + "): the game runs silent");
    return;
  }
  audio_ok_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  if (!audio_ok_) {
    say(program_, std::string("no sound device (") + Mix_GetError() + "): the game runs silent");
    return;
  }
  Mix_AllocateChannels(kChannels);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The fade works on the device's samples; in another format a stop is a plain halt.
  if (Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_S16SYS) {
    fade_frames_ = frequency * kFadeMs / 1000;
    mix_channels_ = channels;
  }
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
  if (!audio_ok_) return generation_;
  Mix_Chunk* c = chunk(path);
  if (!c) return generation_;
  // A free channel, chosen here so that its fade is cleared before the sound starts.
  int ch = 0;
  while (ch < kChannels && Mix_Playing(ch)) ++ch;
  if (ch == kChannels) return generation_;
  fades_[static_cast<std::size_t>(ch)].cancel();
  Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) return generation_;
  handles_.started(generation_, ch);
  return generation_;
}

// A sound cut off mid-wave clicks: it fades out over a few milliseconds instead, and its
// channel is freed once it is silent. Only a handle's own sound is stopped, never a later
// one that took its channel.
void SdlAudio::stop(int handle) {
  std::optional<int> ch = handles_.take(handle);
  if (!ch || !audio_ok_ || !Mix_Playing(*ch)) return;
  FadeOut& fade = fades_[static_cast<std::size_t>(*ch)];
  if (fade_frames_ > 0) {
    fade.start(fade_frames_);
    if (Mix_RegisterEffect(*ch, &SdlAudio::fade_effect, nullptr, this) != 0) {
      Mix_ExpireChannel(*ch, kFadeMs + kFadeMargin);
      return;
    }
    fade.cancel();
  }
  Mix_HaltChannel(*ch);
}

void SdlAudio::set_master_mute(bool muted) {
  if (audio_ok_) Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

// Runs on the audio thread, for a channel being faded out.
void SdlAudio::fade_effect(int channel, void* stream, int bytes, void* self) {
  auto* a = static_cast<SdlAudio*>(self);
  if (channel < 0 || channel >= kChannels) return;
  a->fades_[static_cast<std::size_t>(channel)].apply(static_cast<std::int16_t*>(stream), bytes / 2, a->mix_channels_);
}

Mix_Chunk* SdlAudio::chunk(const std::string& path) {
  auto it = chunks_.find(path);
  if (it != chunks_.end()) return it->second;
  auto bytes = resources::find(path);
  Mix_Chunk* c = nullptr;
  if (bytes) c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
  if (!c)
    say(program_, "sound '" + path + "' cannot be loaded (" + (bytes ? Mix_GetError() : "not among the game's files") +
                      "): it stays silent");
  chunks_[path] = c;
  return c;
}

}  // namespace engine::sdl
