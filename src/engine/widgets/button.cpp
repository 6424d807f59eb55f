/*
 * Turns pointer events into a button's signals and keeps the held, hovered and toggle flags that
 * decide which of them are raised and which picture is drawn.
 */
#include "engine/widgets/button.hpp"

namespace engine {

void Button::set_pressed(bool p) {
  if (p == toggle_state_) return;
  toggle_state_ = p;
  toggled.emit(p);
}

void Button::pointer_pressed(Vec2) {
  held_ = true;
  pressed.emit();
}

void Button::pointer_released(Vec2, bool inside) {
  if (!held_) return;
  held_ = false;
  released.emit();
  if (inside) {
    // Flipped before `activated`, so its listeners already read the new state.
    if (toggle_mode_) set_pressed(!toggle_state_);
    activated.emit();
  }
}

void Button::pointer_hovered(bool over) {
  if (over == hovered_) return;
  hovered_ = over;
  hover_changed.emit(over);
}

void Button::draw(DrawList& out, const DrawCmd& base) const {
  // Without a pressed picture the normal one serves both states.
  const std::string& tex = (toggle_state_ && !pressed_texture_.empty()) ? pressed_texture_ : texture_;
  if (tex.empty()) return;
  DrawCmd c = base;
  c.kind = tex == "rect" ? DrawCmd::Kind::rect : DrawCmd::Kind::texture;
  c.texture = tex;
  c.color = base.color * self_modulate();
  out.cmds.push_back(std::move(c));
}

}  // namespace engine
