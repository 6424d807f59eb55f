/*
 * Draws the bar as two rounded textures, the background and, once the value is above the minimum,
 * an inset fill pushed after it.
 */
#include "engine/widgets/progress_bar.hpp"

#include <algorithm>

namespace engine {

void ProgressBar::draw(DrawList& out, const DrawCmd& base) const {
  DrawCmd back = base;
  back.kind = DrawCmd::Kind::texture;
  back.texture = "rounded:0.5";
  back.color = base.color * self_modulate() * bg_;
  out.cmds.push_back(back);
  double f = (value_ - min_) / (max_ - min_);
  if (f <= 0) return;
  DrawCmd bar = back;
  // A 200 x 20 bar has an inset of 2.4, which leaves 195.2 x 15.2 for the fill; at value 50 it is
  // 97.6 wide.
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
