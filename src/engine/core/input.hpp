// Our own input events: the platform translates into these at the boundary, and
// tests and scripts inject them directly. Positions are logical pixels.
#pragma once
#include <optional>
#include <string_view>

#include "engine/core/vec2.hpp"

namespace engine {

// The keys the game answers to besides the back request (Escape and a phone's back key
// arrive as back_request) and the fullscreen toggle (F11, Alt+Enter).
enum class Key { none, tab, enter, space, left, right, up, down };

// What asked to go back: a phone's back key, Escape, or the window's close button.
enum class BackFrom { back_key, escape, close_button };

struct InputEvent {
  enum class Type {
    pointer_press,
    pointer_move,
    pointer_release,
    pointer_leave,  // the pointer left the window (a mouse moved off it)
    back_request,
    resize,
    hidden,
    shown,
    quit,
    key_press,
    toggle_fullscreen,
  };
  Type type = Type::pointer_move;
  Vec2 pos{0, 0};
  int width = 0, height = 0;  // resize: the new window size in window points
  Key key = Key::none;        // key_press
  bool shift = false;         // key_press: a Shift key is held
  BackFrom from = BackFrom::back_key;  // back_request

  static InputEvent of_key(Key k, bool with_shift = false) {
    InputEvent e;
    e.type = Type::key_press;
    e.key = k;
    e.shift = with_shift;
    return e;
  }
};

// A key event from a key's name as SDL spells it ("Tab", "Return", "Space", "Left",
// "Escape", "AC Back", ...; any case), with an optional "Shift+" in front. Escape and
// the back key give a back request, "F11" and "Alt+Return" the fullscreen toggle. Nothing
// for a name the game does not answer to.
std::optional<InputEvent> key_event_from_name(std::string_view name);

}  // namespace engine
