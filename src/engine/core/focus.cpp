/*
 * Keeps the keyboard focus on an element that can hold it, moves it in tree order or by direction,
 * and builds the outline drawn round it. step and move go through keep_valid first, so they start
 * from a focusable element or stop when there is none. The focus is a bare pointer that is read on
 * the next call, so forget has to run before that element is destroyed.
 */
#include "engine/core/focus.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/element.hpp"

namespace engine {

namespace {

bool inside(const Element& e, const Element& scope) {
  for (const Element* p = &e; p; p = p->parent())
    if (p == &scope) return true;
  return false;
}

// Every element under scope in tree order, hidden ones too (a focus may be hidden).
void walk(const Element& e, std::vector<Element*>& out) {
  for (auto& c : e.children()) {
    out.push_back(c.get());
    walk(*c, out);
  }
}

}  // namespace

bool Focus::can_focus(const Element& e) { return e.focusable() && e.visible_in_tree() && !e.queued_for_removal(); }

std::vector<Element*> Focus::focusables(const Element& scope) {
  std::vector<Element*> all, out;
  walk(scope, all);
  for (Element* e : all)
    if (can_focus(*e)) out.push_back(e);
  return out;
}

void Focus::show(const Element& scope) {
  shown_ = true;
  keep_valid(scope);
}

void Focus::keep_valid(const Element& scope) {
  if (current_ && inside(*current_, scope) && can_focus(*current_)) return;
  std::vector<Element*> all;
  walk(scope, all);
  // The list holds hidden elements too, so a focus that was just hidden still marks the place to
  // go on from. One outside the scope is not found, and the search starts at the top.
  auto at = current_ ? std::find(all.begin(), all.end(), current_) : all.end();
  Element* next = nullptr;
  if (at != all.end()) {
    // The first focusable after it, wrapping round to the start.
    for (auto it = std::next(at); it != all.end() && !next; ++it)
      if (can_focus(**it)) next = *it;
    for (auto it = all.begin(); it != at && !next; ++it)
      if (can_focus(**it)) next = *it;
  } else {
    for (Element* e : all)
      if (can_focus(*e)) {
        next = e;
        break;
      }
  }
  current_ = next;
}

void Focus::step(const Element& scope, bool backwards) {
  // Read before the next two lines change both values; otherwise the first key would show the ring
  // and move it at once.
  bool had = current_ != nullptr && shown_;
  shown_ = true;
  keep_valid(scope);
  if (!current_ || !had) return;  // the first key only shows where the focus is
  std::vector<Element*> list = focusables(scope);
  auto at = std::find(list.begin(), list.end(), current_);
  if (at == list.end()) return;
  std::size_t i = static_cast<std::size_t>(at - list.begin());
  std::size_t n = list.size();
  // Adding n before taking 1 keeps the unsigned index from wrapping below zero: i = 0 of n = 4
  // goes back to 3.
  current_ = list[backwards ? (i + n - 1) % n : (i + 1) % n];
}

void Focus::move(const Element& scope, Vec2 dir) {
  bool had = current_ != nullptr && shown_;
  shown_ = true;
  keep_valid(scope);
  if (!current_ || !had) return;  // the first key only shows where the focus is
  Vec2 from = current_->global_rect().center();
  Element* best = nullptr;
  float best_score = 0;
  for (Element* e : focusables(scope)) {
    if (e == current_) continue;
    Vec2 d = e->global_rect().center() - from;
    float along = d.x * dir.x + d.y * dir.y;
    // Leaves out whatever lies behind or level with the focus, less than one pixel ahead.
    if (along < 1) continue;
    // Straight ahead wins over nearer but off to the side.
    float score = along + 2 * std::fabs(d.x * dir.y - d.y * dir.x);
    // The lowest score wins, and a tie stays with the earlier in tree order. With dir (1, 0), a
    // centre at (100, 0) scores 100 and beats a nearer one at (60, 30), which scores 60 + 2 * 30 =
    // 120.
    if (!best || score < best_score) {
      best = e;
      best_score = score;
    }
  }
  if (best) current_ = best;
}

std::string frame_texture(Vec2 size, float radius_px, float thickness_px) {
  // At least 1, so an element without size does not divide by zero.
  float shorter = std::max(1.0f, std::min(size.x, size.y));
  char buf[48];
  std::snprintf(buf, sizeof buf, "frame:%.3f:%.3f", std::clamp(radius_px / shorter, 0.0f, 0.5f),
                std::clamp(thickness_px / shorter, 0.0f, 0.5f));
  return buf;
}

DrawCmd outline_around(const Element& e, Color color, float margin, float thickness, float radius, int layer) {
  Rect r = e.global_rect();
  DrawCmd c;
  c.kind = DrawCmd::Kind::texture;
  c.layer = layer;
  c.rect = {r.pos - Vec2{margin, margin}, r.size + Vec2{2 * margin, 2 * margin}};
  c.color = color;
  // The corner radius grows by the margin, as the box does on each side. A 100 by 50 element with
  // radius 0.3, margin 6 and thickness 6 gets radius 21 on a shorter side of 62:
  // "frame:0.339:0.097".
  c.texture = frame_texture(c.rect.size, radius * std::min(r.size.x, r.size.y) + margin, thickness);
  return c;
}

void Focus::draw(DrawList& out) const {
  if (!shown_ || !current_ || !current_->visible_in_tree()) return;
  // Above every screen and drawing layer.
  out.cmds.push_back(outline_around(*current_, style_.color, style_.margin, style_.thickness, style_.radius, 1000));
}

}  // namespace engine
