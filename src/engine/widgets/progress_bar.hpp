// A bar that fills from left to right with its value, from 0 to 100 (fractions kept).
#pragma once
#include "engine/core/element.hpp"

namespace engine {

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
