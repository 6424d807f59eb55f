// The parts of the SDL platform, one a file: sdl_window.cpp (window, events, clock),
// sdl_renderer.cpp (the draw list through SDL_Renderer, textures and glyphs at the
// device pixel scale), sdl_text.cpp (fonts through SDL_ttf), sdl_audio.cpp (the game's
// mixer on SDL's audio device, silent when none opens), sdl_user_data.cpp; sdl_platform.cpp
// opens them in turn and closes them in the order SDL needs.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/app_options.hpp"
#include "engine/core/color.hpp"
#include "engine/platform/audio_channels.hpp"
#include "engine/platform/painters.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/sdl/soft_blend.hpp"
#include "engine/platform/texture_cache.hpp"

namespace engine::sdl {

// One line on standard error, for what the player should know of the platform.
void say(const std::string& program, const std::string& line);
// SDL's word for its last failure, or that it gave none: a message never ends in a bare colon.
std::string sdl_error();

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
  int refresh_rate() override;
  bool set_clipboard(const std::string& text) override;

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
  // The fonts open at once, at most: a screen's texts and their outlines at their sizes.
  static constexpr int kMaxOpenFonts = 24;
  int open_fonts() const { return open_fonts_; }

 private:
  struct OpenFont {
    TTF_Font* font = nullptr;  // nullptr: the file cannot be loaded
    std::uint64_t used = 0;
  };
  std::string program_ = "app";
  std::unordered_map<std::string, OpenFont> fonts_;
  std::uint64_t uses_ = 0;
  int open_fonts_ = 0;
  std::set<std::string> unusable_;  // font files already said to be missing
};

class SdlRenderer final : public Renderer {
 public:
  explicit SdlRenderer(SdlText& text);
  ~SdlRenderer() override;
  std::string open(SdlWindow& window, const AppOptions& o, bool gpu);
  void render(const DrawList& list, const Painters& painters, Vec2 logical, bool present) override;
  bool prepare(const DrawList& list, const Painters& painters, Vec2 logical, double seconds) override;
  bool read_pixels(std::vector<unsigned char>& rgba, int& w, int& h) override;
  bool vsync() const override { return vsync_; }

 private:
  struct Tex {
    SDL_Texture* t = nullptr;
    int w = 0, h = 0;
  };
  // A copy of fading text made for the frame: its pixels cut to what shows, as a texture,
  // or as pixels blended onto the picture by the game itself (see draw_text).
  struct Faded {
    SDL_Texture* t = nullptr;
    SDL_Surface* px = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // the part that shows
  };
  struct TextTex {
    Tex fill, outline;
    int outline_px = 0;
    // For text that fades or changes size on the software renderer: its glyph pictures,
    // from which each frame's copy is made at its size with its alpha in it.
    SDL_Surface* fill_px = nullptr;
    SDL_Surface* outline_px_surface = nullptr;
  };
  // What a command drew in the last frame: a command that keeps its size and colour is
  // drawn from a texture of exactly its size with its colour in it, one that changes
  // (an animation) from a few sizes, scaled and tinted as it is drawn.
  struct Seen {
    int w = 0, h = 0;
    Uint32 rgb = 0;
  };
  bool gl_is_software();
  // "" when the picture of its own and its renderer are there, else why not.
  std::string fit_picture();
  void present_picture();
  Tex make_texture(SDL_Surface* s, bool exact);
  const Seen* seen(const std::string& key, int w, int h, SDL_Color c);
  // Paints the pictures the list needs that are not kept yet; with `seconds`, one after
  // another until that time is spent. Gives how many are still to be painted.
  std::size_t prepaint(const DrawList& list, const Painters& painters, float sx, float sy, double seconds = 0);
  void draw_texture(const DrawCmd& c, float sx, float sy, const Painters& painters);
  void draw_text(const DrawCmd& c, float sx, float sy);
  Faded* faded_copy(const std::string& key, SDL_Surface* glyphs, int w, int h, Uint8 alpha);
  bool find_own_target(int out_w, int out_h);
  void draw_polyline(const DrawCmd& c, float sx, float sy, const Painters& painters);
  Tex* texture(const std::string& desc, int w, int h, int out_w, int out_h, SDL_Color tint, bool exact,
               const Painters& painters);

  SdlText& text_;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false, software_ = true;
  // Above one pixel a point, the renderer draws into a picture of its own, `density_` times
  // the window's size, which is shown in the window (see AppOptions::pixel_density).
  int density_ = 1;
  SdlWindow* window_ = nullptr;
  SDL_Surface* picture_ = nullptr;
  TextureCache<Tex> textures_;
  TextureCache<Pixels> pictures_;  // the painted pictures the textures are tinted from
  TextureCache<TextTex> texts_;
  TextureCache<Faded> faded_;  // this frame's copies of fading text (see draw_text)
  // This frame's picture, where the game blends onto it itself (see find_own_target).
  bool own_blend_ = false;
  PixelTarget target_;
  std::unordered_map<std::string, Seen> seen_, seen_next_;
};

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
    // minute of music 5 MB instead of 10) and is played on every channel alike.
    std::vector<std::int16_t> samples;  // interleaved when there are several channels
    int channels = 1;                    // 1, or the device's
    bool ok = false;
  };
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

class SdlUserData final : public UserData {
 public:
  std::filesystem::path folder(const std::string& org, const std::string& app) override;
};

}  // namespace engine::sdl
