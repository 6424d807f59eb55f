// The colour family table `colormap_base` and the palette generator `RandomColor`,
// which turns a family into evenly spaced pastel colours and softens picture colours
// into pastel.
#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/element.hpp"

namespace engine {
class App;
}

namespace game {

struct ColorFamily {
  std::array<int, 2> hue_range;  // degrees; a negative low end h stands for h + 360
  int set_row;                   // stars row, -1 for "monochrome"
  std::string font_color;        // six hex digits
  std::string font_outline_modulate;
};

const std::map<std::string, ColorFamily, std::less<>>& colormap_base();
// The family with this key, or nullptr.
const ColorFamily* color_family(std::string_view key);
// The family key whose `set_row` is n ("rainbow" for 0 ... "pink" for 7), or "".
std::string family_of_set_row(int n);

// The colour the pastel mix averages with: white with every channel halved.
inline constexpr engine::Color kMixColor{0.5f, 0.5f, 0.5f, 0.5f};

// What a picture square makes of its colour text before the pastel mix: only the hue
// survives, at full value and saturation (a grey or an unreadable text gives pure red).
engine::Color color_from_text(std::string_view text);
// `count` colours of evenly spaced hues over `hue_range` (degrees), from its low end up,
// each in its pastel mix with `mix` on the screen's 8-bit steps; in that order, not shuffled.
std::vector<engine::Color> spaced_colors(std::array<int, 2> hue_range, int count, engine::Color mix);

class RandomColor : public engine::Element {
 public:
  RandomColor();

  std::map<std::string, ColorFamily, std::less<>> colormap;
  engine::Color mix_color = kMixColor;

  // Both give their colours on the screen's 8-bit steps (Color::quantized): hues closer
  // than a step come out as one colour, so squares that look alike are alike.
  //   generate: `count` pastel colours of evenly spaced hues over the family's range, shuffled.
  //   adapt_colors: the pastel mix of each colour, in the same order.
  std::vector<engine::Color> generate(std::string_view key, int count, bool evenly_spaced = true);
  // The same colours in the order of their hues over the range, not shuffled.
  std::vector<engine::Color> palette(std::string_view key, int count) const;
  std::vector<engine::Color> adapt_colors(const std::vector<engine::Color>& colors) const;
  std::array<int, 2> get_hue_range(std::string_view key) const;
  static double pick_hue(double hue);
  static engine::Color hsv_to_rgb(double h, double s, double v);
  static engine::Color rand_color_mix(engine::Color c, engine::Color mix);

  void entered() override;
};

RandomColor* random_color(engine::App& app);

}  // namespace game
