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

}  // namespace engine

// Still reached through here by files written before these had headers of their own.
#include "engine/widgets/container.hpp"
#include "engine/widgets/layer.hpp"
#include "engine/widgets/popup.hpp"
