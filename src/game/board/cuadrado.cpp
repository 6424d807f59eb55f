/*
 * Writes the square's points into its label and plays the score pop-up on request: the pop-up is
 * raised, animated, and lowered again when the animator reports it has finished. Parts are looked
 * up at each use; a missing label is skipped, while any other missing part cancels the pop-up.
 */
#include "game/board/cuadrado.hpp"

#include <string>

namespace game {

using engine::Color;
using engine::Vec2;

void Cuadrado::ready() {
  if (auto* label = get_as<engine::Label>("Puntos/puntuacion")) label->set_text("+" + std::to_string(puntuacion));
  if (auto* a = animator())
    a->finished.connect(this, [this](int) {
      // Undoes the raise to 100 made by mostrar_puntuacion.
      if (auto* p = puntos()) p->set_z(1);
    });
}

void Cuadrado::mostrar_puntuacion() {
  engine::Element* p = puntos();
  engine::Sprite* fx = efecto();
  engine::Animator* a = animator();
  if (!p || !fx || !a) return;
  // The same tint with zero alpha, so the flash fades out without changing colour.
  Color fade = self_modulate().with_alpha(0);
  p->set_z(100);  // in front of the neighbouring squares
  p->set_modulate({1, 1, 1, 1});
  a->animate(p, engine::Property::scale, p->scale(), Vec2{5, 5}, 1.0, engine::Curve::linear);
  a->animate(p, engine::Property::modulate, Color{1, 1, 1, 1}, Color{1, 1, 1, 0}, 1.0, engine::Curve::linear);
  a->animate(fx, engine::Property::scale, Vec2{0.5f, 0.5f}, Vec2{1, 1}, 1.0, engine::Curve::linear);
  a->animate(fx, engine::Property::modulate, self_modulate(), fade, 1.0, engine::Curve::linear);
  a->start();
}

void Cuadrado::draw(engine::DrawList& out, const engine::DrawCmd& base) const {
  // The tile leaves a slim gap to its neighbours: it nearly fills its cell.
  engine::DrawCmd c = base;
  // Taken from the width for both axes: a tile 100 wide gets 4 on each side and is drawn 92 wide.
  float inset = base.rect.size.x * 0.04f;
  c.rect.pos = c.rect.pos + Vec2{inset, inset};
  c.rect.size = c.rect.size - Vec2{2 * inset, 2 * inset};
  engine::Sprite::draw(out, c);
}

}  // namespace game
