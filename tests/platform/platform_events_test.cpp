// How the SDL platform turns the device's events into the game's own: events put into
// SDL's queue with SDL_PushEvent, read back as the InputEvents the App is handed. One
// pointer from mouse and touch alike (each touch once, the first finger only), the keys
// the game answers to, and what the window tells. The close button, Escape and the
// system's quit, as the App handles them, are in platform_test.cpp.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "support/harness.hpp"

using namespace engine;
using Type = InputEvent::Type;

namespace {

// The real SDL platform in a window of 360 x 640 points, for the design's 720 x 1280
// logical pixels: a window point is two logical pixels.
class PlatformTranslation : public testing::Test {
 protected:
  void SetUp() override {
    int w = 0, h = 0;
    ASSERT_EQ(platform_->open(testing_support::headless_options(dir_.path, 360, 640), w, h), "");
    ASSERT_EQ(w, 360);
    poll();  // whatever the window said of itself while it opened
  }

  // What the game hears of the events in SDL's queue.
  std::vector<InputEvent> poll() {
    std::vector<InputEvent> out;
    platform_->window().poll(out, {720, 1280});
    return out;
  }
  std::vector<InputEvent> translate(const std::vector<SDL_Event>& events) {
    for (SDL_Event e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    return poll();
  }

  testing_support::TempDir dir_;
  std::unique_ptr<Platform> platform_ = make_sdl_platform();
};

SDL_Event mouse_button(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// A finger at (x, y), as fractions of the window.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false, Uint32 type = SDL_KEYDOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event window_event(Uint8 what, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

// An event as a short text, so that a whole stream compares and prints at once.
std::string text(const InputEvent& e) {
  auto at = [&] { return " " + std::to_string(static_cast<int>(e.pos.x)) + "," + std::to_string(static_cast<int>(e.pos.y)); };
  switch (e.type) {
    case Type::pointer_press: return "press" + at();
    case Type::pointer_move: return "move" + at();
    case Type::pointer_release: return "release" + at();
    case Type::pointer_leave: return "leave";
    case Type::back_request: {
      const char* from[] = {"key", "escape", "close"};
      return std::string("back ") + from[static_cast<int>(e.from)];
    }
    case Type::resize: return "resize " + std::to_string(e.width) + "x" + std::to_string(e.height);
    case Type::hidden: return "hidden";
    case Type::shown: return "shown";
    case Type::quit: return "quit";
    case Type::toggle_fullscreen: return "fullscreen";
    case Type::key_press: break;
  }
  const char* names[] = {"none", "tab", "enter", "space", "left", "right", "up", "down"};
  return std::string(e.shift ? "key shift+" : "key ") + names[static_cast<int>(e.key)];
}

std::vector<std::string> texts(const std::vector<InputEvent>& events) {
  std::vector<std::string> out;
  for (const InputEvent& e : events) out.push_back(text(e));
  return out;
}

using Texts = std::vector<std::string>;

}  // namespace

// A touch as SDL delivers it with touch-to-mouse on: the mouse events it makes of the
// touch (marked with SDL_TOUCH_MOUSEID) around the finger's own. The game hears the
// finger alone: one press, its moves, one release, at the finger's place.
TEST_F(PlatformTranslation, ATouchIsOnePointerOnceNotAlsoTheMouseMadeOfIt) {
  const Texts heard = texts(translate({
      mouse_motion(90, 160, SDL_TOUCH_MOUSEID),
      mouse_button(true, 90, 160, SDL_TOUCH_MOUSEID),
      finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f),
      mouse_motion(180, 320, SDL_TOUCH_MOUSEID),
      finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
      mouse_button(false, 180, 320, SDL_TOUCH_MOUSEID),
      finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
  }));
  EXPECT_EQ(heard, (Texts{"press 180,320", "move 360,640", "release 360,640"}));
}

// One pointer: a second finger down while the first is held is not heard, neither its
// moves nor its lifting; once the first lifts, a new finger owns the pointer.
TEST_F(PlatformTranslation, ASecondFingerIsIgnoredUntilTheFirstLifts) {
  const Texts heard = texts(translate({
      finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f),
      finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
      finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f),
      finger(SDL_FINGERMOTION, 1, 0.2f, 0.2f),
      finger(SDL_FINGERUP, 2, 0.8f, 0.8f),
      finger(SDL_FINGERUP, 1, 0.2f, 0.2f),
      finger(SDL_FINGERMOTION, 2, 0.7f, 0.7f),  // still down, but never had the pointer
      finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f),
      finger(SDL_FINGERUP, 3, 0.5f, 0.25f),
  }));
  EXPECT_EQ(heard, (Texts{"press 72,128", "move 144,256", "release 144,256", "press 360,320", "release 360,320"}));
}

// The mouse: its left button and its moves, from window points to logical pixels; the
// other buttons are not the pointer.
TEST_F(PlatformTranslation, TheMousesLeftButtonIsThePointerInLogicalPixels) {
  const Texts heard = texts(translate({
      mouse_motion(10, 20),
      mouse_button(true, 10, 20, 0, SDL_BUTTON_RIGHT),
      mouse_button(true, 10, 20, 0, SDL_BUTTON_MIDDLE),
      mouse_button(true, 100, 200),
      mouse_motion(359, 639),
      mouse_button(false, 359, 639, 0, SDL_BUTTON_RIGHT),
      mouse_button(false, 359, 639),
  }));
  EXPECT_EQ(heard, (Texts{"move 20,40", "press 200,400", "move 718,1278", "release 718,1278"}));
}

// The keys: the focus keys with their Shift, both Enters; a held arrow or Tab steps on,
// a held Enter or Space acts once; Escape and a phone's back key are a back request that
// says which of them asked, once however long they are held; F11 and Alt with either
// Enter toggle fullscreen, once however long they are held; other keys and letting go of
// a key are not heard.
TEST_F(PlatformTranslation, TheKeysTheGameAnswersTo) {
  struct Case {
    SDL_Event event;
    Texts heard;
  };
  const Case cases[] = {
      {key(SDLK_TAB), {"key tab"}},
      {key(SDLK_TAB, KMOD_LSHIFT), {"key shift+tab"}},
      {key(SDLK_TAB, KMOD_RSHIFT, true), {"key shift+tab"}},
      {key(SDLK_RETURN), {"key enter"}},
      {key(SDLK_KP_ENTER), {"key enter"}},
      {key(SDLK_RETURN, KMOD_NONE, true), {}},
      {key(SDLK_SPACE), {"key space"}},
      {key(SDLK_SPACE, KMOD_NONE, true), {}},
      {key(SDLK_LEFT), {"key left"}},
      {key(SDLK_RIGHT, KMOD_NONE, true), {"key right"}},
      {key(SDLK_UP), {"key up"}},
      {key(SDLK_DOWN, KMOD_LSHIFT), {"key shift+down"}},
      {key(SDLK_ESCAPE), {"back escape"}},
      {key(SDLK_ESCAPE, KMOD_NONE, true), {}},
      {key(SDLK_AC_BACK), {"back key"}},
      {key(SDLK_AC_BACK, KMOD_NONE, true), {}},
      {key(SDLK_a), {}},
      {key(SDLK_F11), {"fullscreen"}},
      {key(SDLK_F11, KMOD_NONE, true), {}},
      {key(SDLK_RETURN, KMOD_LALT), {"fullscreen"}},
      {key(SDLK_KP_ENTER, KMOD_RALT), {"fullscreen"}},
      {key(SDLK_RETURN, KMOD_LALT, true), {}},
      {key(SDLK_F11, KMOD_NONE, false, SDL_KEYUP), {}},
      {key(SDLK_TAB, KMOD_NONE, false, SDL_KEYUP), {}},
      {key(SDLK_ESCAPE, KMOD_NONE, false, SDL_KEYUP), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.event.key.keysym.sym) + std::string(c.event.key.repeat ? " held" : "") +
                 (c.event.key.keysym.mod & KMOD_SHIFT ? " with Shift" : "") +
                 (c.event.key.keysym.mod & KMOD_ALT ? " with Alt" : "") + (c.event.type == SDL_KEYUP ? " let go" : ""));
    EXPECT_EQ(texts(translate({c.event})), c.heard);
  }
}

// The window: its close button (a back request that says so), a change of its size (not
// the second notice SDL sends of the same change), hidden or minimized, shown again;
// nothing of its focus or of the pointer crossing it.
TEST_F(PlatformTranslation, WhatTheWindowTells) {
  struct Case {
    SDL_Event event;
    Texts heard;
  };
  const Case cases[] = {
      {window_event(SDL_WINDOWEVENT_CLOSE), {"back close"}},
      {window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 480, 800), {"resize 480x800"}},
      {window_event(SDL_WINDOWEVENT_RESIZED, 480, 800), {}},
      {window_event(SDL_WINDOWEVENT_LEAVE), {"leave"}},
      {window_event(SDL_WINDOWEVENT_ENTER), {}},
      {window_event(SDL_WINDOWEVENT_HIDDEN), {"hidden"}},
      {window_event(SDL_WINDOWEVENT_MINIMIZED), {"hidden"}},
      {window_event(SDL_WINDOWEVENT_SHOWN), {"shown"}},
      {window_event(SDL_WINDOWEVENT_RESTORED), {"shown"}},
      {window_event(SDL_WINDOWEVENT_EXPOSED), {"shown"}},
      {window_event(SDL_WINDOWEVENT_FOCUS_GAINED), {}},
      {window_event(SDL_WINDOWEVENT_FOCUS_LOST), {}},
      {window_event(SDL_WINDOWEVENT_ENTER), {}},
      {window_event(SDL_WINDOWEVENT_MOVED, 5, 5), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("window event " + std::to_string(c.event.window.event));
    EXPECT_EQ(texts(translate({c.event})), c.heard);
  }
}
