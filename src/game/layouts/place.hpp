// Placing layout elements by their position on the 720 × 1280 design: the element keeps
// that place at the design size, and in a larger window the extra room is shared evenly
// around the content (the background grows, the content stays centred).
#pragma once
#include "engine/core/element.hpp"
#include "game/design.hpp"

namespace game::layouts {

inline void place(engine::Element* e, engine::Vec2 design_pos, engine::Vec2 size) {
  e->set_size(size);
  engine::Vec2 half = game::kDesignSize * 0.5f;
  e->set_anchor({0.5f, 0.5f}, design_pos - half + size * 0.5f);
}

}  // namespace game::layouts
