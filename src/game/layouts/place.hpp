// Placing layout elements by their position on the 720 × 1280 design: the element keeps
// that place at the design size, and in a larger window the extra room is shared evenly
// around the content (the background grows, the content stays centred).
#pragma once
#include "engine/app.hpp"
#include "engine/core/element.hpp"

namespace game::layouts {

inline void place(engine::Element* e, engine::Vec2 design_pos, engine::Vec2 size) {
  e->set_size(size);
  engine::Vec2 half = engine::kDesignSize * 0.5f;
  e->set_anchor({0.5f, 0.5f}, design_pos - half + size * 0.5f);
}

// Anchored to the top or bottom edge instead of the centre (bars, banners).
inline void place_top(engine::Element* e, engine::Vec2 design_pos, engine::Vec2 size) {
  e->set_size(size);
  e->set_anchor({0.5f, 0.0f}, {design_pos.x - engine::kDesignSize.x * 0.5f + size.x * 0.5f, design_pos.y});
}

}  // namespace game::layouts
