// The SDL platform's parts, opened in turn and closed in the order SDL needs.
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "engine/platform/sdl/sdl_platform.hpp"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/text_checks.hpp"
#include "engine/platform/sdl/renderer_choice.hpp"
#include "engine/platform/sdl/sdl_audio.hpp"
#include "engine/platform/sdl/sdl_helpers.hpp"
#include "engine/platform/sdl/sdl_renderer.hpp"
#include "engine/platform/sdl/sdl_text.hpp"
#include "engine/platform/sdl/sdl_user_data.hpp"
#include "engine/platform/sdl/sdl_window.hpp"

namespace engine {
namespace sdl {

void say(const std::string& program, const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), printable(line).c_str());
}

std::string sdl_error() {
  const char* e = SDL_GetError();
  return e && *e ? std::string(e) : std::string("SDL gave no reason");
}

namespace {

// Without a graphics device any GL would rasterize in software: SDL's own software
// renderer does the same work with a fraction of the memory.
bool graphics_device() {
#ifdef __linux__
  std::error_code ec;
  return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
  return true;
#endif
}

// Drivers whose windows no screen shows.
bool shows_nothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// SDL_VIDEODRIVER names `driver`: one name or a comma-separated list, in any case.
bool named_by_user(std::string_view driver) {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  std::string_view names = hint ? hint : "";
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    const std::string_view name = names.substr(0, comma);
    if (name.size() == driver.size() && SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0) return true;
    names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
  }
  return false;
}

// A game in a window is for a player to see: one that SDL put in a driver with no screen
// behind it, by itself (no DISPLAY, no WAYLAND_DISPLAY: a terminal over SSH), would run
// on unseen until killed. Asked for by name, such a driver is what tests and scripts use.
std::string no_display(const AppOptions& o) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (o.headless || !driver || !shows_nothing(driver) || named_by_user(driver)) return "";
  return "no display to show the game on (SDL found none and chose its " + std::string(driver) +
         " driver): play it in a desktop session, or run it with --headless --script FILE";
}

// Closing the terminal that started the game (SIGHUP) ends it as SIGTERM and SIGINT do:
// SDL's own handler of those turns them into a quit, and the game saves on its way out.
// raise() may be called from a handler. A hang-up ignored when the game was started
// (nohup) stays ignored; and where SDL set no handler, none is put in its place.
#if !defined(__EMSCRIPTEN__)
void hang_up_as_terminate(int) { ::raise(SIGTERM); }
#endif

bool forward_hang_up() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  struct sigaction hup {}, term {};
  if (::sigaction(SIGHUP, nullptr, &hup) != 0 || (hup.sa_flags & SA_SIGINFO) != 0 || hup.sa_handler != SIG_DFL) return false;
  if (::sigaction(SIGTERM, nullptr, &term) != 0 || (term.sa_flags & SA_SIGINFO) != 0 || term.sa_handler == SIG_DFL ||
      term.sa_handler == SIG_IGN)
    return false;
  struct sigaction forward {};
  forward.sa_handler = hang_up_as_terminate;
  sigemptyset(&forward.sa_mask);
  return ::sigaction(SIGHUP, &forward, nullptr) == 0;
#endif
}

void stop_forwarding_hang_up() {
#if !defined(__EMSCRIPTEN__)
  ::signal(SIGHUP, SIG_DFL);
#endif
}

class SdlPlatform final : public Platform {
 public:
  ~SdlPlatform() override {
    if (hang_up_forwarded_) stop_forwarding_hang_up();
    // Textures and glyphs go with the renderer, before the fonts they were made from and
    // the window they were drawn in; SDL itself last.
    renderer_.reset();
    text_.reset();
    void* alsa = audio_->take_alsa();
    audio_.reset();
    window_.reset();
    SDL_Quit();
#if defined(__linux__)
    if (alsa) dlclose(alsa);
#else
    (void)alsa;
#endif
  }

  std::string open(const AppOptions& o, int& w, int& h) override {
    if (o.headless) {
      // Never touch a display in headless runs; no Mesa either (software framebuffer).
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      setenv("SDL_RENDER_DRIVER", "software", 0);
      setenv("SDL_AUDIODRIVER", "dummy", 0);
      setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    }
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // The browser's sounds are IMA ADPCM whose last block is short: all of it is sound,
    // and the sample count in the file says where it ends.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropframe");
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    // No SDL_INIT_TIMER: the game sets no SDL timers, and it would start a thread for them.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return "cannot open a window: " + sdl_error();
    if (std::string none = no_display(o); !none.empty()) return none;
    hang_up_forwarded_ = forward_hang_up();
    audio_->open(o.program, !o.headless || o.headless_sound, o.sound_device_at_first_sound);
    text_->open(o.program);
    const bool gpu = want_accelerated({o.headless, o.pixel_density, std::getenv("SDL_RENDER_DRIVER") != nullptr,
                                       !o.headless && graphics_device()});
    if (std::string error = window_->create(o, gpu); !error.empty()) return error;
    if (std::string error = renderer_->open(*window_, o, gpu); !error.empty()) return error;
    if (!o.headless) window_->show();
    SDL_GetWindowSize(window_->sdl(), &w, &h);
    return "";
  }

  Window& window() override { return *window_; }
  Renderer& renderer() override { return *renderer_; }
  TextService& text() override { return *text_; }
  AudioService& audio() override { return *audio_; }
  UserData& user_data() override { return user_data_; }

 private:
  std::unique_ptr<SdlWindow> window_ = std::make_unique<SdlWindow>();
  std::unique_ptr<SdlText> text_ = std::make_unique<SdlText>();
  std::unique_ptr<SdlRenderer> renderer_ = std::make_unique<SdlRenderer>(*text_);
  std::unique_ptr<SdlAudio> audio_ = std::make_unique<SdlAudio>();
  SdlUserData user_data_;
  bool hang_up_forwarded_ = false;
};

}  // namespace
}  // namespace sdl

std::unique_ptr<Platform> make_sdl_platform() { return std::make_unique<sdl::SdlPlatform>(); }

}  // namespace engine
