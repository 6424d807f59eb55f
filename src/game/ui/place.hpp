// Placing layout elements by their position on the 720 × 1280 design: the element keeps
// that place at the design size. In a larger window `place` shares the extra room evenly
// around the content (the background grows, the content stays centred); `place_top`
// keeps the element as far from the window's top as on the design (a header hugs the
// top of a tall window), centred across.
#pragma once
#include <memory>

#include "engine/core/element.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/design.hpp"
#include "game/ui/arrangement.hpp"
#include "game/ui/names.hpp"

namespace game::layouts {

inline void place(engine::Element* e, engine::Vec2 design_pos, engine::Vec2 size) {
  put(e, Pin::centre, {design_pos, size}, kDesignSize);
}

inline void place_top(engine::Element* e, engine::Vec2 design_pos, engine::Vec2 size) {
  put(e, Pin::top, {design_pos, size}, kDesignSize);
}

// Where the back notice shows on this screen: a band with nothing to tap in it.
inline engine::Element* add_notice_spot(engine::Element* parent, engine::Vec2 pos, engine::Vec2 size = {640, 72}) {
  auto* spot = parent->add_child(std::make_unique<engine::Container>(names::kNoticeSpot));
  spot->set_position(pos);
  spot->set_size(size);
  return spot;
}

}  // namespace game::layouts
