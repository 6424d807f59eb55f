#include "engine/widgets/trail_line.hpp"

namespace engine {

void TrailLine::draw(DrawList& out, const DrawCmd& base) const {
  if (points_.size() < 2) return;
  Transform t = global_transform();
  DrawCmd c = base;
  c.kind = DrawCmd::Kind::polyline;
  c.color = base.color * self_modulate() * color_;
  c.width = width_ * t.scale.y;
  c.points.reserve(points_.size());
  for (Vec2 p : points_) c.points.push_back(t.apply(p));
  out.cmds.push_back(std::move(c));
}

void ProgressBar::draw(DrawList& out, const DrawCmd& base) const {
  DrawCmd back = base;
  back.kind = DrawCmd::Kind::texture;
  back.texture = "rounded:0.5";
  back.color = base.color * self_modulate() * bg_;
  out.cmds.push_back(back);
  double f = (value_ - min_) / (max_ - min_);
  if (f <= 0) return;
  DrawCmd bar = back;
  float inset = base.rect.size.y * 0.12f;
  bar.rect.pos = base.rect.pos + Vec2(inset, inset);
  float full = base.rect.size.x - 2 * inset;
  float h = base.rect.size.y - 2 * inset;
  // Never thinner than its height, so the rounded ends stay round.
  bar.rect.size = {std::max(h, full * static_cast<float>(f)), h};
  bar.color = base.color * self_modulate() * fill_;
  bar.order = base.order;
  out.cmds.push_back(bar);
}

}  // namespace engine
