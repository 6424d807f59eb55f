// The web platform's parts: the SDL platform's window, renderer, text and audio as they
// are, a window that says it cannot block and whose clock stops while the page is hidden,
// and the persistent user data folder.
#include "engine/platform/web/web_platform.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/resources.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/widgets/sound_player.hpp"

namespace engine {

// The text the page's copy reads (velmo_clipboard_text).
std::string& clipboard_text() {
  static std::string text;
  return text;
}

namespace {

// The browser calls each frame and shows nothing of it until the frame returns: a frame
// may not wait in it, so the App pauses its loop instead of blocking.
class WebWindow final : public Window {
 public:
  explicit WebWindow(Platform& sdl) : sdl_(sdl) {}
  // The real clock without the time the page was hidden: a hidden game stands still.
  double clock_seconds() override { return (stopped_at_ ? *stopped_at_ : sdl_.window().clock_seconds()) - stopped_for_; }
  void stop_clock(bool stop) {
    const double now = sdl_.window().clock_seconds();
    if (stop && !stopped_at_) stopped_at_ = now;
    if (!stop && stopped_at_) {
      stopped_for_ += now - *stopped_at_;
      stopped_at_.reset();
    }
  }
  void poll(std::vector<InputEvent>& out, Vec2 logical) override { sdl_.window().poll(out, logical); }
  void wait_for_event(double) override {}  // the browser calls the next frame when it is due
  std::pair<int, int> set_size(int w, int h) override { return sdl_.window().set_size(w, h); }
  void set_fullscreen(bool on) override { sdl_.window().set_fullscreen(on); }
  // The page's own icon stands for the game in a browser's tab.
  void set_icon(const std::vector<std::uint8_t>&, int, int) override {}
  WindowInfo info() const override { return sdl_.window().info(); }
  void delay(int) override {}
  bool can_block() const override { return false; }
  // SDL's clipboard stays inside the page in a browser: the text goes to the browser's own
  // (web_clipboard.js), in the frame of the tap, while the page may still write it.
  bool set_clipboard(const std::string& text) override {
    sdl_.window().set_clipboard(text);
    clipboard_text() = text;
    return EM_ASM_INT({ return Module.velmoCopy ? Module.velmoCopy() : 0; }) != 0;
  }

 private:
  Platform& sdl_;
  std::optional<double> stopped_at_;
  double stopped_for_ = 0;
};

// Whether the browser gives the page WebGL; asked on a canvas of its own, let go at once.
EM_JS(int, browser_has_webgl, (), {
  try {
    var c = document.createElement('canvas');
    var gl = c.getContext('webgl2') || c.getContext('webgl');
    if (!gl) return 0;
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return 1;
  } catch (e) {
    return 0;
  }
});

// SDL's audio device in a browser plays through an AudioContext that a browser lets start
// only after a touch or a key; closing the device closes it, and a new one may then stay
// silent until the next touch (so the device the native game lets go while quiet stays
// open here). Instead, once nothing has played for a while, the audio context is
// suspended: no audio thread runs for a game at rest; the next sound resumes it.
class WebAudio final : public AudioService {
 public:
  explicit WebAudio(Platform& sdl, Window& clock) : sdl_(sdl), clock_(clock) {}
  int play(const std::string& path, bool loop, float volume) override {
    wake_context();
    const int handle = sdl_.audio().play(path, loop, volume);
    double length = kRestForever;
    if (!loop) {
      auto bytes = resources::find(path);
      length = bytes ? wav_seconds(bytes->data(), bytes->size()) : 0.0;
    }
    sounding_[handle] = clock_.clock_seconds() + length;
    quiet_since_.reset();
    return handle;
  }
  void stop(int handle) override {
    sdl_.audio().stop(handle);
    sounding_.erase(handle);
  }
  void set_master_mute(bool muted) override { sdl_.audio().set_master_mute(muted); }
  double rest(double now) override {
    std::erase_if(sounding_, [now](const auto& s) { return s.second <= now; });
    if (!sounding_.empty()) {
      quiet_since_.reset();
      double next = kQuietBeforeRest;
      for (const auto& s : sounding_) next = std::min(next, s.second - now + kQuietBeforeRest);
      return next;
    }
    if (!quiet_since_) quiet_since_ = now;
    const double left = *quiet_since_ + kQuietBeforeRest - now;
    if (left > 0) return left;
    rest_context();
    return kRestForever;
  }

 private:
  static constexpr double kQuietBeforeRest = 2.0;  // seconds, as the native device waits
  // Also when the page's own gesture handler has woken it since (see index.html).
  void rest_context() {
    EM_ASM({
      var ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (ctx && ctx.state === 'running') {
        Module.velmoAudioRests = ctx;
        ctx.suspend();
      }
    });
  }
  void wake_context() {
    EM_ASM({
      var ctx = Module.velmoAudioRests;
      Module.velmoAudioRests = null;
      if (ctx && ctx.state === 'suspended' && document.visibilityState !== 'hidden') ctx.resume();
    });
  }
  Platform& sdl_;
  Window& clock_;
  std::map<int, double> sounding_;  // what plays, until when (forever for a loop)
  std::optional<double> quiet_since_;
};

// Under the folder that web_storage.js mounts from IndexedDB before the game starts.
class WebUserData final : public UserData {
 public:
  std::filesystem::path folder(const std::string& org, const std::string& app) override {
    std::filesystem::path p = std::filesystem::path("/persistent") / org / app;
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return p;
  }
};

class WebPlatform final : public Platform {
 public:
  std::string open(const AppOptions& options, int& w, int& h) override {
    // Without WebGL, SDL draws in software into a picture of the window's size in points,
    // put on the canvas at its top left: the canvas then keeps that size too, so the game
    // fills the page (at one pixel a point) and touches land where things are drawn.
    if (!browser_has_webgl()) {
      SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
      EM_ASM({ Module.velmoNoWebGL = true; });
    }
    return sdl_->open(options, w, h);
  }
  Window& window() override { return window_; }
  Renderer& renderer() override { return sdl_->renderer(); }
  TextService& text() override { return sdl_->text(); }
  AudioService& audio() override { return audio_; }
  UserData& user_data() override { return user_data_; }

 private:
  std::unique_ptr<Platform> sdl_ = make_sdl_platform();
  WebWindow window_{*sdl_};
  WebAudio audio_{*sdl_, window_};
  WebUserData user_data_;
};

}  // namespace

std::unique_ptr<Platform> make_web_platform() { return std::make_unique<WebPlatform>(); }

void stop_clock(Platform& platform, bool stop) {
  if (auto* window = dynamic_cast<WebWindow*>(&platform.window())) window->stop_clock(stop);
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE const char* velmo_clipboard_text() { return engine::clipboard_text().c_str(); }
