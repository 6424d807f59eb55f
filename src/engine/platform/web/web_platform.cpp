// The web platform's parts: the SDL platform's window, renderer, text and audio as they
// are, a window that says it cannot block, and the persistent user data folder.
#include "engine/platform/web/web_platform.hpp"

#include <emscripten.h>

#include <string>
#include <system_error>

#include "engine/platform/sdl/sdl_platform.hpp"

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
  double clock_seconds() override { return sdl_.window().clock_seconds(); }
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
  std::string open(const AppOptions& options, int& w, int& h) override { return sdl_->open(options, w, h); }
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

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE const char* velmo_clipboard_text() { return engine::clipboard_text().c_str(); }
