// The parts of the SDL platform, one a file: sdl_window.cpp (window, events, clock),
// sdl_renderer.cpp (the draw list through SDL_Renderer, textures and glyphs at the
// device pixel scale), sdl_text.cpp (fonts through SDL_ttf), sdl_audio.cpp (SDL_mixer,
// silent when no audio device opens), sdl_user_data.cpp; sdl_platform.cpp opens them in
// turn and closes them in the order SDL needs.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <array>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/app_options.hpp"
#include "engine/core/color.hpp"
#include "engine/platform/audio_channels.hpp"
#include "engine/platform/platform.hpp"

namespace engine::sdl {

// One line on standard error, for what the player should know of the platform.
void say(const std::string& program, const std::string& line);

SDL_Color to_sdl(Color c);

class SdlWindow final : public Window {
 public:
  ~SdlWindow() override;
  // Hidden until the renderer exists: otherwise SDL maps the window twice. Fitted to the
  // first display unless headless (see window_fit.hpp).
  std::string create(const AppOptions& o, bool gpu);
  // Again, without GL behind it (see SdlRenderer::open).
  std::string create_without_gl(const AppOptions& o);
  void show() { SDL_ShowWindow(window_); }
  SDL_Window* sdl() const { return window_; }

  double clock_seconds() override;
  void poll(std::vector<InputEvent>& out, Vec2 logical) override;
  void wait_for_event(double seconds) override;
  std::pair<int, int> set_size(int w, int h) override;
  void set_fullscreen(bool on) override;
  void set_icon(const std::vector<std::uint8_t>& rgba, int w, int h) override;
  WindowInfo info() const override;
  void delay(int ms) override;

 private:
  SDL_Window* window_ = nullptr;
  SDL_FingerID finger_ = -1;  // the finger that owns the pointer, -1 for none
  SDL_Rect windowed_{0, 0, 0, 0};  // where the window goes back to from fullscreen
};

class SdlText final : public TextService {
 public:
  ~SdlText() override;
  void open(const std::string& program);
  float text_width(const std::string& font_file, int px, std::string_view text) override;
  // The font file at a pixel size with an outline of `outline` pixels; nullptr when it
  // cannot be loaded (said once per file).
  TTF_Font* font(const std::string& file, int px, int outline);

 private:
  std::string program_ = "app";
  std::unordered_map<std::string, TTF_Font*> fonts_;
  std::set<std::string> unusable_;  // font files already said to be missing
};

class SdlRenderer final : public Renderer {
 public:
  explicit SdlRenderer(SdlText& text) : text_(text) {}
  ~SdlRenderer() override;
  std::string open(SdlWindow& window, const AppOptions& o, bool gpu);
  void render(const DrawList& list, const Painters& painters, Vec2 logical, bool present) override;
  bool read_pixels(std::vector<unsigned char>& rgba, int& w, int& h) override;

 private:
  struct TextTex {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    int w = 0, h = 0, ow = 0, oh = 0, outline_px = 0;
  };
  bool gl_is_software();
  bool fit_picture();
  void present_picture();
  SDL_Texture* from_surface(SDL_Surface* s);
  void draw_text(const DrawCmd& c, float sx, float sy);
  void draw_polyline(const DrawCmd& c, float sx, float sy, const Painters& painters);
  SDL_Texture* texture(const std::string& desc, int w, int h, const Painters& painters);
  void clear_texts();
  void clear_textures();

  SdlText& text_;
  SDL_Renderer* renderer_ = nullptr;
  // Above one pixel a point, the renderer draws into a picture of its own, `density_` times
  // the window's size, which is shown in the window (see AppOptions::pixel_density).
  int density_ = 1;
  SdlWindow* window_ = nullptr;
  SDL_Surface* picture_ = nullptr;
  std::unordered_map<std::string, SDL_Texture*> textures_;
  std::unordered_map<std::string, TextTex> texts_;
};

class SdlAudio final : public AudioService {
 public:
  ~SdlAudio() override;
  void open(const std::string& program);
  int play(const std::string& path, bool loop, float volume) override;
  void stop(int handle) override;
  void set_master_mute(bool muted) override;
  // The ALSA library held open for its quieted error handler; closed after SDL_Quit.
  void* take_alsa() { return std::exchange(alsa_, nullptr); }

 private:
  void quiet_alsa_errors();
  static void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}
  static void fade_effect(int channel, void* stream, int bytes, void* self);
  Mix_Chunk* chunk(const std::string& path);

  static constexpr int kChannels = 32;
  static constexpr int kFadeMs = 8;       // long enough not to click, short enough to be a stop
  static constexpr int kFadeMargin = 40;  // then the channel, silent, is halted and free again
  std::string program_ = "app";
  void* alsa_ = nullptr;
  bool audio_ok_ = false;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  ChannelHandles handles_{kChannels};
  std::array<FadeOut, kChannels> fades_;
  int fade_frames_ = 0, mix_channels_ = 2;
  int generation_ = 0;
};

class SdlUserData final : public UserData {
 public:
  std::filesystem::path folder(const std::string& org, const std::string& app) override;
};

}  // namespace engine::sdl
