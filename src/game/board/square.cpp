#include "game/board/square.hpp"

#include <string>

#include "game/ui/names.hpp"

namespace game {

using engine::Color;
using engine::Vec2;

void Square::ready() {
  if (auto* label = get_as<engine::Label>(names::kPointsLabel)) label->set_text("+" + std::to_string(points));
  if (auto* a = animator())
    a->finished.connect(this, [this](int) {
      if (auto* p = points_popup()) p->set_z(1);
    });
}

void Square::show_points() {
  engine::Element* p = points_popup();
  engine::Sprite* fx = flash();
  engine::Animator* a = animator();
  if (!p || !fx || !a) return;
  Color fade = self_modulate().with_alpha(0);
  p->set_z(100);  // in front of the neighbouring squares
  p->set_modulate({1, 1, 1, 1});
  a->animate(p, engine::Property::scale, p->scale(), Vec2{5, 5}, 1.0, engine::Curve::linear);
  a->animate(p, engine::Property::modulate, Color{1, 1, 1, 1}, Color{1, 1, 1, 0}, 1.0, engine::Curve::linear);
  a->animate(fx, engine::Property::scale, Vec2{0.5f, 0.5f}, Vec2{1, 1}, 1.0, engine::Curve::linear);
  a->animate(fx, engine::Property::modulate, self_modulate(), fade, 1.0, engine::Curve::linear);
  a->start();
}

void Square::draw(engine::DrawList& out, const engine::DrawCmd& base) const {
  // The tile leaves a slim gap to its neighbours: it nearly fills its cell.
  engine::DrawCmd c = base;
  float inset = base.rect.size.x * 0.04f;
  c.rect.pos = c.rect.pos + Vec2{inset, inset};
  c.rect.size = c.rect.size - Vec2{2 * inset, 2 * inset};
  engine::Sprite::draw(out, c);
}

}  // namespace game
