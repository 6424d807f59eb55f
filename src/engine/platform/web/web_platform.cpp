// The web platform's parts: the SDL platform's window, renderer, text and audio as they
// are, a window that says it cannot block and whose clock stops while the page is hidden,
// and the persistent user data folder.
#include "engine/platform/web/web_platform.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <optional>
#include <system_error>

#include "engine/platform/sdl/sdl_platform.hpp"

namespace engine {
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
  AudioService& audio() override { return sdl_->audio(); }
  UserData& user_data() override { return user_data_; }

 private:
  std::unique_ptr<Platform> sdl_ = make_sdl_platform();
  WebWindow window_{*sdl_};
  WebUserData user_data_;
};

}  // namespace

std::unique_ptr<Platform> make_web_platform() { return std::make_unique<WebPlatform>(); }

void stop_clock(Platform& platform, bool stop) {
  if (auto* window = dynamic_cast<WebWindow*>(&platform.window())) window->stop_clock(stop);
}

}  // namespace engine
