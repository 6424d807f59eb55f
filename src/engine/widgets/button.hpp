// A pressable element. Frame table of one press:
//   pointer down on it (visible, enabled, topmost) -> held, `pressed`
//   pointer up anywhere                            -> not held, `released`
//   ... and the pointer is still over it           -> (toggle mode: state flips, `toggled`), `activated`
// A disabled button takes no new press; a press already held still gets its release.
// In toggle mode set_pressed() raises `toggled` when the state changes.
// Hover (a mouse over it without a press, see App::hovered):
//   pointer moves onto it, nothing held  -> hovered, `hover_changed(true)`
//   pointer moves off it, or leaves the window, or presses anywhere -> `hover_changed(false)`
//   disabled                              -> never hovered
#pragma once
#include "engine/core/element.hpp"

namespace engine {

class Button : public Element {
 public:
  explicit Button(std::string name = "Button", std::string texture = {})
      : Element(std::move(name)), texture_(std::move(texture)) {}

  Signal<> pressed, released, activated;
  Signal<bool> toggled;
  Signal<bool> hover_changed;

  bool disabled() const { return disabled_; }
  void set_disabled(bool d) { disabled_ = d; }
  bool held() const { return held_; }
  bool hovered() const { return hovered_; }
  bool toggle_mode() const { return toggle_mode_; }
  void set_toggle_mode(bool t) { toggle_mode_ = t; }
  bool is_pressed() const { return toggle_state_; }
  void set_pressed(bool p);

  // Pictures: the normal one and, for toggles, the one shown while the state is on.
  void set_texture(std::string t) { texture_ = std::move(t); }
  void set_pressed_texture(std::string t) { pressed_texture_ = std::move(t); }
  const std::string& texture() const { return texture_; }

  bool takes_pointer() const override { return !disabled_; }
  // Enabled buttons take the keyboard focus.
  bool focusable() const override { return !disabled_; }
  void pointer_pressed(Vec2 p) override;
  void pointer_released(Vec2 p, bool inside) override;
  bool shows_hover() const override { return !disabled_; }
  void pointer_hovered(bool over) override;
  void draw(DrawList& out, const DrawCmd& base) const override;

 private:
  bool disabled_ = false, held_ = false, hovered_ = false, toggle_mode_ = false, toggle_state_ = false;
  std::string texture_, pressed_texture_;
};

}  // namespace engine
