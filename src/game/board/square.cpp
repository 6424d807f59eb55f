/*
 * Binds the square's parts in ready and works through the stored pointers from then on, so ready
 * must have run before show_points. show_points raises the pop-up and starts four animations of
 * one length; the handler connected in ready lowers it when the animator finishes.
 */
#include "game/board/square.hpp"

#include <string>

#include "engine/core/parts.hpp"
#include "game/ui/names.hpp"

namespace game {

using engine::Color;
using engine::Vec2;

void Square::ready() {
  using engine::bind_part;
  // The struct keeps plain pointers to the bound parts and does not own them.
  parts_.flash = &bind_part<engine::Sprite>(*this, names::kFlash);
  parts_.points_popup = &bind_part<engine::Element>(*this, names::kPointsPopup);
  parts_.points_label = &bind_part<engine::Label>(*this, names::kPointsLabel);
  parts_.number = &bind_part<engine::Label>(*this, names::kNumber);
  parts_.animator = &bind_part<engine::Animator>(*this, names::kAnimator);
  // The text is made once; points changed later would alter what a drop earns but not what the
  // label shows.
  parts_.points_label->set_text("+" + std::to_string(points));
  parts_.animator->finished.connect(this, [this](int) { parts_.points_popup->set_z(1); });
}

void Square::show_points() {
  engine::Element* p = parts_.points_popup;
  engine::Sprite* fx = parts_.flash;
  engine::Animator* a = parts_.animator;
  Color fade = self_modulate().with_alpha(0);
  p->set_z(100);  // in front of the neighbouring squares
  p->set_modulate({1, 1, 1, 1});
  // Growth starts from the scale the pop-up has at this moment, not from a fixed one.
  a->animate(p, engine::Property::scale, p->scale(), Vec2{5, 5}, 1.0, engine::Curve::linear);
  a->animate(p, engine::Property::modulate, Color{1, 1, 1, 1}, Color{1, 1, 1, 0}, 1.0, engine::Curve::linear);
  a->animate(fx, engine::Property::scale, Vec2{0.5f, 0.5f}, Vec2{1, 1}, 1.0, engine::Curve::linear);
  a->animate(fx, engine::Property::modulate, self_modulate(), fade, 1.0, engine::Curve::linear);
  a->start();
}

void Square::draw(engine::DrawList& out, const engine::DrawCmd& base) const {
  // The tile leaves a slim gap to its neighbours: it nearly fills its cell.
  engine::DrawCmd c = base;
  // The width sets the gap on both axes: 50 wide gives 2 per side and a tile of 46.
  float inset = base.rect.size.x * 0.04f;
  c.rect.pos = c.rect.pos + Vec2{inset, inset};
  c.rect.size = c.rect.size - Vec2{2 * inset, 2 * inset};
  engine::Sprite::draw(out, c);
}

}  // namespace game
