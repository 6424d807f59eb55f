// A thick line through points given relative to the element's own origin. Drawn fading
// from its first (oldest) point to its last.
#pragma once
#include <vector>

#include "engine/core/element.hpp"

namespace engine {

class TrailLine : public Element {
 public:
  explicit TrailLine(std::string name = "TrailLine") : Element(std::move(name)) {}
  void add_point(Vec2 p) { points_.push_back(p); }
  void remove_point(std::size_t i) {
    if (i < points_.size()) points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  void clear_points() { points_.clear(); }
  std::size_t point_count() const { return points_.size(); }
  const std::vector<Vec2>& points() const { return points_; }
  float width() const { return width_; }
  void set_width(float w) { width_ = w; }
  Color default_color() const { return color_; }
  void set_default_color(Color c) { color_ = c; }
  void draw(DrawList& out, const DrawCmd& base) const override;

 private:
  std::vector<Vec2> points_;
  float width_ = 10;
  Color color_ = colors::white;
};

}  // namespace engine

// Still reached through here by files written before it had a header of its own.
#include "engine/widgets/progress_bar.hpp"
