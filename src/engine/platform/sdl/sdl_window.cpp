// The SDL window: its events translated into ours, and the real clock.
#include <algorithm>

#include "engine/platform/sdl/sdl_parts.hpp"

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

constexpr Uint32 kWindowFlags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

}  // namespace

SdlWindow::~SdlWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

std::string SdlWindow::create(const AppOptions& o, bool gpu) {
  if (!gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.window_w, o.window_h, kWindowFlags);
  if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
  return "";
}

std::string SdlWindow::create_without_gl(const AppOptions& o) {
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_GL_UnloadLibrary();
  return create(o, false);
}

double SdlWindow::clock_seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlWindow::poll(std::vector<InputEvent>& out, Vec2 logical) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  auto to_logical = [&](float x, float y) {
    return Vec2{x * logical.x / static_cast<float>(std::max(1, ww)), y * logical.y / static_cast<float>(std::max(1, wh))};
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    InputEvent ie;
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events too: count each touch once.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) continue;
        ie.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::pointer_press : InputEvent::Type::pointer_release;
        ie.pos = to_logical(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
        ie.type = InputEvent::Type::pointer_move;
        ie.pos = to_logical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // One pointer: the first finger down owns it until it lifts.
        if (e.type == SDL_FINGERDOWN) {
          if (finger_ != -1) continue;
          finger_ = e.tfinger.fingerId;
        } else if (e.tfinger.fingerId != finger_) {
          continue;
        }
        ie.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::pointer_press
                  : e.type == SDL_FINGERUP ? InputEvent::Type::pointer_release
                                           : InputEvent::Type::pointer_move;
        if (e.type == SDL_FINGERUP) finger_ = -1;
        ie.pos = {e.tfinger.x * logical.x, e.tfinger.y * logical.y};
        break;
      }
      case SDL_KEYDOWN:
        if (Key k = game_key(e.key.keysym.sym); k != Key::none) {
          // Held arrows and Tab step on; a held Enter or Space acts once.
          if (e.key.repeat && (k == Key::enter || k == Key::space)) continue;
          ie.type = InputEvent::Type::key_press;
          ie.key = k;
          ie.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
          break;
        }
        if (e.key.repeat) continue;
        if (e.key.keysym.sym != SDLK_ESCAPE && e.key.keysym.sym != SDLK_AC_BACK) continue;
        ie.type = InputEvent::Type::back_request;
        ie.from = e.key.keysym.sym == SDLK_ESCAPE ? BackFrom::escape : BackFrom::back_key;
        break;
      case SDL_QUIT:
        // The system asks the game to end (SDL turns SIGTERM and SIGINT into this): at
        // once, without the back guard, which is there for the player.
        ie.type = InputEvent::Type::quit;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          // The window's close button is a back request. SDL sends no quit for it (the
          // game keeps its window open when asked to close), so this is the only notice.
          ie.type = InputEvent::Type::back_request;
          ie.from = BackFrom::close_button;
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          ie.type = InputEvent::Type::resize;
          ie.width = e.window.data1;
          ie.height = e.window.data2;
        } else if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          ie.type = InputEvent::Type::hidden;
        } else if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                   e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          ie.type = InputEvent::Type::shown;
        } else {
          continue;
        }
        break;
      default:
        continue;
    }
    out.push_back(ie);
  }
}

void SdlWindow::wait_for_event(double seconds) { SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000)); }

void SdlWindow::set_size(int w, int h) {
  SDL_SetWindowSize(window_, w, h);
  // The App has taken the new size already: the platform's own notice of it (or of an
  // earlier request, arriving late) must not resize the game a second time.
  SDL_PumpEvents();
  SDL_FilterEvents(
      [](void*, SDL_Event* e) -> int {
        return !(e->type == SDL_WINDOWEVENT &&
                 (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e->window.event == SDL_WINDOWEVENT_RESIZED));
      },
      nullptr);
}

void SdlWindow::delay(int ms) { SDL_Delay(static_cast<Uint32>(std::max(0, ms))); }

}  // namespace engine::sdl
