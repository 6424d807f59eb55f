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

// A bar that fills from left to right with its value, from 0 to 100 (fractions kept).
class ProgressBar : public Element {
 public:
  explicit ProgressBar(std::string name = "ProgressBar") : Element(std::move(name)) {}
  double value() const { return value_; }
  void set_value(double v) { value_ = v < min_ ? min_ : (v > max_ ? max_ : v); }
  double min() const { return min_; }
  double max() const { return max_; }
  Color background() const { return bg_; }
  void set_background(Color c) { bg_ = c; }
  Color fill() const { return fill_; }
  void set_fill(Color c) { fill_ = c; }
  void draw(DrawList& out, const DrawCmd& base) const override;

 private:
  double value_ = 0, min_ = 0, max_ = 100;
  Color bg_{0.9f, 0.9f, 0.95f, 1}, fill_{0.55f, 0.8f, 0.6f, 1};
};

}  // namespace engine
