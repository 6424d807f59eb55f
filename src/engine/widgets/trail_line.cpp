/*
 * Turns the trail's points into one polyline in global coordinates; fewer than two points draw
 * nothing.
 */
#include "engine/widgets/trail_line.hpp"

namespace engine {

void TrailLine::draw(DrawList& out, const DrawCmd& base) const {
  if (points_.size() < 2) return;
  Transform t = global_transform();
  DrawCmd c = base;
  c.kind = DrawCmd::Kind::polyline;
  c.color = base.color * self_modulate() * color_;
  // The width follows the vertical scale alone: 10 at a scale of 2 gives 20.
  c.width = width_ * t.scale.y;
  c.points.reserve(points_.size());
  for (Vec2 p : points_) c.points.push_back(t.apply(p));
  out.cmds.push_back(std::move(c));
}

}  // namespace engine
