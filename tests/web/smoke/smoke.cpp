// Smoke check of the web build's libraries, not part of the game: SDL2 video and renderer,
// a line of text through SDL2_ttf and FreeType, a WAV through SDL2_mixer (played after the
// first click or touch, as browsers allow), one Argon2id key through libsodium, and a JSON
// report through nlohmann-json. Each check prints one "SMOKE {...}" line to the console,
// which tests/web/smoke/run.mjs reads; the canvas shows the same results as text.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <sodium.h>

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

SDL_Renderer* renderer = nullptr;
TTF_Font* font = nullptr;
Mix_Chunk* beep = nullptr;
std::vector<std::string> lines;
volatile bool beep_done = false;
bool beep_started = false;

void report(const nlohmann::json& j) {
  std::printf("SMOKE %s\n", j.dump().c_str());
  std::fflush(stdout);
  std::string line = j.value("check", "?") + ": " + (j.value("ok", false) ? "ok" : "FAILED");
  if (j.contains("detail")) line += " (" + j["detail"].get<std::string>() + ")";
  lines.push_back(line);
}

// A 0.15 s, 880 Hz mono 16-bit WAV, built in memory so the check needs no sample file.
std::vector<std::uint8_t> make_wav() {
  const int rate = 22050, samples = rate * 15 / 100;
  std::vector<std::uint8_t> w;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(v >> (8 * i)); };
  auto u16 = [&](std::uint16_t v) { w.push_back(v & 0xff); w.push_back(v >> 8); };
  auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  tag("RIFF"); u32(36 + samples * 2); tag("WAVE");
  tag("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  tag("data"); u32(samples * 2);
  for (int i = 0; i < samples; ++i) {
    const int phase = (i * 880 * 2 / rate) % 2;  // a square wave, quiet
    u16(static_cast<std::uint16_t>(phase ? 4000 : -4000));
  }
  return w;
}

void check_sodium() {
  // Known answer from the native libsodium: Argon2id, 2 passes over 4 MiB (the cost the
  // game's progress file uses), password "velmo pilvex", salt bytes 0..15.
  const char* expected = "be9e4a635f027c59fd03badc3791a73d21b5a8b760e33bd443ef37692f834dcb";
  unsigned char salt[crypto_pwhash_SALTBYTES];
  for (unsigned i = 0; i < sizeof salt; ++i) salt[i] = static_cast<unsigned char>(i);
  unsigned char key[32];
  const double t0 = emscripten_get_now();
  const bool derived = sodium_init() >= 0 &&
                       crypto_pwhash(key, sizeof key, "velmo pilvex", 12, salt, 2, 4u << 20,
                                     crypto_pwhash_ALG_ARGON2ID13) == 0;
  const double ms = emscripten_get_now() - t0;
  char hex[2 * sizeof key + 1] = "";
  if (derived) sodium_bin2hex(hex, sizeof hex, key, sizeof key);
  report({{"check", "sodium"}, {"ok", derived && std::string(hex) == expected},
          {"detail", "pwhash " + std::to_string(static_cast<int>(ms + 0.5)) + " ms"},
          {"ms", ms}});
}

void frame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    const bool tap = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN;
    if (tap && beep && !beep_started) {
      beep_started = true;
      const int ch = Mix_PlayChannel(-1, beep, 0);
      report({{"check", "play"}, {"ok", ch >= 0}, {"detail", "channel " + std::to_string(ch)}});
    }
  }
  if (beep_done) {
    beep_done = false;
    // The channel ends only when the browser's audio really pulled the samples.
    report({{"check", "played"}, {"ok", true}});
  }
  SDL_SetRenderDrawColor(renderer, 0xfd, 0xf6, 0xec, 0xff);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawColor(renderer, 0x7f, 0xb8, 0xd9, 0xff);
  const SDL_Rect band{0, 0, 640, 64};
  SDL_RenderFillRect(renderer, &band);
  int y = 12;
  for (std::size_t i = 0; i < lines.size() + 1 && font; ++i) {
    const std::string text = i == 0 ? "Velmo Pilvex web smoke check" : lines[i - 1];
    const SDL_Color ink{0x2b, 0x2f, 0x3a, 0xff};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), ink);
    if (!s) continue;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    const SDL_Rect at{16, y, s->w, s->h};
    SDL_RenderCopy(renderer, t, nullptr, &at);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(s);
    y += i == 0 ? 64 : 40;
  }
  SDL_RenderPresent(renderer);
}

}  // namespace

int main() {
  const bool video = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) == 0;
  SDL_Window* window = video ? SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED,
                                                SDL_WINDOWPOS_UNDEFINED, 640, 400, 0)
                             : nullptr;
  renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_RendererInfo info{};
  if (renderer) SDL_GetRendererInfo(renderer, &info);
  report({{"check", "video"}, {"ok", renderer != nullptr},
          {"detail", renderer ? std::string(info.name) : std::string(SDL_GetError())}});
  if (!renderer) return 1;

  font = TTF_Init() == 0 ? TTF_OpenFont("/font.ttf", 26) : nullptr;
  SDL_Surface* probe = font ? TTF_RenderUTF8_Blended(font, "Velmo", SDL_Color{0, 0, 0, 255}) : nullptr;
  report({{"check", "ttf"}, {"ok", probe && probe->w > 0 && probe->h > 0},
          {"detail", probe ? std::to_string(probe->w) + "x" + std::to_string(probe->h)
                           : std::string(TTF_GetError())}});
  SDL_FreeSurface(probe);

  const std::vector<std::uint8_t> wav = make_wav();
  const bool audio = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  beep = audio ? Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1)
               : nullptr;
  Mix_ChannelFinished([](int) { beep_done = true; });
  // 0.15 s resampled to 44.1 kHz stereo 16-bit.
  report({{"check", "wav"}, {"ok", beep && beep->alen > 20000},
          {"detail", beep ? std::to_string(beep->alen) + " bytes" : std::string(Mix_GetError())}});

  check_sodium();
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
