// The SDL window: its events translated into ours, and the real clock.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/platform/sdl/sdl_helpers.hpp"
#include "engine/platform/sdl/sdl_window.hpp"
#include "engine/platform/window_fit.hpp"

namespace engine::sdl {
namespace {

// The keys that move and use the keyboard focus.
Key game_key(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_TAB: return Key::tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::enter;
    case SDLK_SPACE: return Key::space;
    case SDLK_LEFT: return Key::left;
    case SDLK_RIGHT: return Key::right;
    case SDLK_UP: return Key::up;
    case SDLK_DOWN: return Key::down;
    default: return Key::none;
  }
}

// F11, and Alt with Enter, as on most desktops.
bool toggles_fullscreen(const SDL_Keysym& k) {
  const bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
  return k.sym == SDLK_F11 || (enter && (k.mod & KMOD_ALT) != 0);
}

// High-DPI aware: where the system counts windows in points (Wayland, macOS), the
// renderer's output is the display's pixels, and the renderer draws at that size.
constexpr Uint32 kWindowFlags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

// Window coordinates a point on a display. X11 counts windows in the display's pixels, so
// there a point is as many pixels as the display has over 96 an inch, in whole steps (a
// display of 1.6 is still taken at 1: its desktop draws at 1 too); every other system
// counts in points already.
float display_scale(int display) {
  const char* driver = SDL_GetCurrentVideoDriver();
  float ddpi = 0, hdpi = 0, vdpi = 0;
  if (!driver || std::string_view(driver) != "x11" || SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) != 0 || !(hdpi > 0))
    return 1;
  return std::clamp(std::floor(hdpi / 96.0f + 0.25f), 1.0f, 3.0f);
}

}  // namespace

SdlWindow::~SdlWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

std::string SdlWindow::create(const AppOptions& o, bool gpu) {
  if (!gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  windowed_ = {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), o.window_w, o.window_h};
  int min_w = 0, min_h = 0;
  SDL_Rect usable;
  if (!o.headless) {
    min_w = std::min(kMinWindowW, o.window_w);
    min_h = std::min(kMinWindowH, o.window_h);
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      const bool asked = !o.fit_window;
      if (auto fit = fit_first_window({usable.x, usable.y, usable.w, usable.h}, display_scale(0), o.design_size,
                                      asked ? o.window_w : 0, asked ? o.window_h : 0)) {
        windowed_ = {fit->rect.x, fit->rect.y, fit->rect.w, fit->rect.h};
        min_w = fit->min_w;
        min_h = fit->min_h;
      }
    }
  }
  const Uint32 flags = kWindowFlags | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(o.title.c_str(), windowed_.x, windowed_.y, windowed_.w, windowed_.h, flags);
  if (!window_) return "cannot open a window: " + sdl_error();
  // Only a player's drag is held to it: scripts and tests take any size.
  if (min_w > 0 && min_h > 0) SDL_SetWindowMinimumSize(window_, min_w, min_h);
  return "";
}

std::string SdlWindow::create_without_gl(const AppOptions& o) {
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_GL_UnloadLibrary();
  return create(o, false);
}

// SDL hands it to the desktop's clipboard; where the video driver has none (offscreen),
// SDL keeps it itself, and reads it back from there.
bool SdlWindow::set_clipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

double SdlWindow::clock_seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The first poll takes only what SDL holds already: asking the display for its news (the
// window's mapping, exposure and focus, several round trips to an X server) would keep
// the first frame from the screen, and nothing the player did can be among it yet. The
// next frame's poll asks.
void SdlWindow::poll(std::vector<InputEvent>& out, Vec2 logical) {
  if (polled_) SDL_PumpEvents();
  polled_ = true;
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const Vec2 points{static_cast<float>(std::max(1, ww)), static_cast<float>(std::max(1, wh))};
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    if (std::optional<InputEvent> ie = translate(e, points, logical)) out.push_back(*ie);
}

std::optional<InputEvent> SdlWindow::translate(const SDL_Event& e, Vec2 points, Vec2 logical) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: return mouse_event(e, points, logical);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return finger_event(e.tfinger, logical);
    case SDL_KEYDOWN: return key_event(e.key);
    case SDL_QUIT: {
      // The system asks the game to end (SDL turns SIGTERM and SIGINT into this): at
      // once, without the back guard, which is there for the player.
      InputEvent ie;
      ie.type = InputEvent::Type::quit;
      return ie;
    }
    case SDL_WINDOWEVENT: return window_event(e.window);
    default: return std::nullopt;
  }
}

std::optional<InputEvent> SdlWindow::mouse_event(const SDL_Event& e, Vec2 points, Vec2 logical) {
  auto to_logical = [&](int x, int y) {
    return Vec2{static_cast<float>(x) * logical.x / points.x, static_cast<float>(y) * logical.y / points.y};
  };
  InputEvent ie;
  if (e.type == SDL_MOUSEMOTION) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
    ie.type = InputEvent::Type::pointer_move;
    ie.pos = to_logical(e.motion.x, e.motion.y);
    return ie;
  }
  // Touches arrive as finger events too: count each touch once.
  if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
  ie.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::pointer_press : InputEvent::Type::pointer_release;
  ie.pos = to_logical(e.button.x, e.button.y);
  return ie;
}

// One pointer: the first finger down owns it until it lifts.
std::optional<InputEvent> SdlWindow::finger_event(const SDL_TouchFingerEvent& f, Vec2 logical) {
  if (f.type == SDL_FINGERDOWN) {
    if (finger_ != -1) return std::nullopt;
    finger_ = f.fingerId;
  } else if (f.fingerId != finger_) {
    return std::nullopt;
  }
  InputEvent ie;
  ie.type = f.type == SDL_FINGERDOWN ? InputEvent::Type::pointer_press
            : f.type == SDL_FINGERUP ? InputEvent::Type::pointer_release
                                     : InputEvent::Type::pointer_move;
  if (f.type == SDL_FINGERUP) finger_ = -1;
  ie.pos = {f.x * logical.x, f.y * logical.y};
  return ie;
}

std::optional<InputEvent> SdlWindow::key_event(const SDL_KeyboardEvent& k) {
  InputEvent ie;
  if (toggles_fullscreen(k.keysym)) {
    if (k.repeat) return std::nullopt;  // held, it toggles once
    ie.type = InputEvent::Type::toggle_fullscreen;
    return ie;
  }
  if (Key key = game_key(k.keysym.sym); key != Key::none) {
    // Held arrows and Tab step on; a held Enter or Space acts once.
    if (k.repeat && (key == Key::enter || key == Key::space)) return std::nullopt;
    ie.type = InputEvent::Type::key_press;
    ie.key = key;
    ie.shift = (k.keysym.mod & KMOD_SHIFT) != 0;
    return ie;
  }
  if (k.repeat || (k.keysym.sym != SDLK_ESCAPE && k.keysym.sym != SDLK_AC_BACK)) return std::nullopt;
  ie.type = InputEvent::Type::back_request;
  ie.from = k.keysym.sym == SDLK_ESCAPE ? BackFrom::escape : BackFrom::back_key;
  return ie;
}

std::optional<InputEvent> SdlWindow::window_event(const SDL_WindowEvent& w) {
  InputEvent ie;
  switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // The window's close button is a back request. SDL sends no quit for it (the game
      // keeps its window open when asked to close), so this is the only notice.
      ie.type = InputEvent::Type::back_request;
      ie.from = BackFrom::close_button;
      return ie;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      ie.type = InputEvent::Type::resize;
      ie.width = w.data1;
      ie.height = w.data2;
      return ie;
    case SDL_WINDOWEVENT_LEAVE: ie.type = InputEvent::Type::pointer_leave; return ie;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: ie.type = InputEvent::Type::hidden; return ie;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_EXPOSED: ie.type = InputEvent::Type::shown; return ie;
    default: return std::nullopt;
  }
}

void SdlWindow::wait_for_event(double seconds) { SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000)); }

std::pair<int, int> SdlWindow::set_size(int w, int h) {
  // A size the window has already is the window's own news: asked for again, a fullscreen
  // window would take the screen's size as the one to go back to.
  int now_w = 0, now_h = 0;
  SDL_GetWindowSize(window_, &now_w, &now_h);
  if (w != now_w || h != now_h) SDL_SetWindowSize(window_, w, h);
  // The App takes the size the window has after this: the platform's notices of it (or of
  // an earlier request, arriving late) must not resize the game a second time.
  SDL_PumpEvents();
  SDL_FilterEvents(
      [](void*, SDL_Event* e) -> int {
        return !(e->type == SDL_WINDOWEVENT &&
                 (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e->window.event == SDL_WINDOWEVENT_RESIZED));
      },
      nullptr);
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void SdlWindow::set_fullscreen(bool on) {
  const bool is_on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (on == is_on) return;
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  }
  // A system that refuses leaves the window as it was; the game plays on in it.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0 || on) return;
  // Without a window manager (and with some) the window keeps the screen's size: put it
  // back where it was.
  SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

void SdlWindow::set_icon(const std::vector<std::uint8_t>& rgba, int w, int h) {
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  SDL_SetWindowIcon(window_, s);
  SDL_FreeSurface(s);
}

WindowInfo SdlWindow::info() const {
  WindowInfo i;
  SDL_GetWindowPosition(window_, &i.x, &i.y);
  SDL_GetWindowSize(window_, &i.w, &i.h);
  SDL_GetWindowMinimumSize(window_, &i.min_w, &i.min_h);
  i.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  i.title = SDL_GetWindowTitle(window_);
  return i;
}

void SdlWindow::delay(int ms) { SDL_Delay(static_cast<Uint32>(std::max(0, ms))); }

int SdlWindow::refresh_rate() {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? std::max(0, mode.refresh_rate) : 0;
}

}  // namespace engine::sdl
