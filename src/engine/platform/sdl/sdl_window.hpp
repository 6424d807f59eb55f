// The SDL window: its events translated into ours, and the real clock.
#pragma once
#include <SDL.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app_options.hpp"
#include "engine/platform/platform.hpp"

namespace engine::sdl {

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
  // Our event for one of SDL's, if it is one the game hears of: `points` is the window's
  // size, `logical` the logical size (fingers come in shares of it).
  std::optional<InputEvent> translate(const SDL_Event& e, Vec2 points, Vec2 logical);
  static std::optional<InputEvent> mouse_event(const SDL_Event& e, Vec2 points, Vec2 logical);
  std::optional<InputEvent> finger_event(const SDL_TouchFingerEvent& f, Vec2 logical);
  static std::optional<InputEvent> key_event(const SDL_KeyboardEvent& k);
  static std::optional<InputEvent> window_event(const SDL_WindowEvent& w);

  SDL_Window* window_ = nullptr;
  bool polled_ = false;  // the first poll asks the display for nothing (see poll)
  SDL_FingerID finger_ = -1;  // the finger that owns the pointer, -1 for none
  SDL_Rect windowed_{0, 0, 0, 0};  // where the window goes back to from fullscreen
};

}  // namespace engine::sdl
