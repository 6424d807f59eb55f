// A picture: a painted texture (see platform/painters.hpp) stretched over the element's
// rectangle, coloured by the tint of its ancestors and its own tint.
#pragma once
#include "engine/core/element.hpp"

namespace engine {

class Sprite : public Element {
 public:
  explicit Sprite(std::string name = "Sprite", std::string texture = "rect") : Element(std::move(name)), texture_(std::move(texture)) {}
  const std::string& texture() const { return texture_; }
  void set_texture(std::string t) { texture_ = std::move(t); }
  void draw(DrawList& out, const DrawCmd& base) const override;

 private:
  std::string texture_;
};

// A filled rectangle of one colour without a texture (backgrounds, shades).
class ColorRect : public Sprite {
 public:
  explicit ColorRect(std::string name = "ColorRect", Color c = colors::white) : Sprite(std::move(name), "rect") { set_self_modulate(c); }
};

// An element that only groups and positions its children.
class Container : public Element {
 public:
  explicit Container(std::string name = "Container") : Element(std::move(name)) {}
};

// A drawing layer: everything inside is drawn above every lower layer (screens are layer 0).
class Layer : public Element {
 public:
  explicit Layer(std::string name = "Layer", int index = 10) : Element(std::move(name)) { set_layer(index); }
};

// A panel that stays hidden until popup(); it shields what lies below from the pointer.
class Popup : public Element {
 public:
  explicit Popup(std::string name = "Popup") : Element(std::move(name)) {
    hide();
    set_blocks_pointer(true);
  }
  void popup() { show(); }
};

}  // namespace engine
