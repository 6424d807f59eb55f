// Our own input events: the SDL backend translates into these at the boundary, and
// tests and scripts inject them directly. Positions are logical pixels.
#pragma once
#include "engine/core/vec2.hpp"

namespace engine {

struct InputEvent {
  enum class Type { pointer_press, pointer_move, pointer_release, back_request, resize, hidden, shown, quit };
  Type type = Type::pointer_move;
  Vec2 pos{0, 0};
  int width = 0, height = 0;  // resize: the new window size in window points
};

}  // namespace engine
