/*
 * Emits one command for the sprite's picture, or none when the combined tint is fully transparent;
 * "rect" needs no texture.
 */
#include "engine/widgets/sprite.hpp"

namespace engine {

void Sprite::draw(DrawList& out, const DrawCmd& base) const {
  DrawCmd c = base;
  c.kind = texture_ == "rect" ? DrawCmd::Kind::rect : DrawCmd::Kind::texture;
  c.texture = texture_;
  c.color = base.color * self_modulate();
  if (c.color.a <= 0.0f) return;
  out.cmds.push_back(std::move(c));
}

}  // namespace engine
