/*
 * Holds the table of colour families and makes pastel palettes from it. A family key gives a hue
 * range, spaced_colors steps through that range, and each pure hue is averaged with the mix colour
 * and rounded to 8-bit steps. generate is palette plus a shuffle, while adapt_colors applies the
 * same mix to colours that already exist. RandomColor works from its own copy of the table, filled
 * in entered.
 */
#include "game/colors/colormap.hpp"

#include <cmath>

#include "engine/app.hpp"

namespace game {

const std::map<std::string, ColorFamily, std::less<>>& colormap_base() {
  static const std::map<std::string, ColorFamily, std::less<>> table{
      {"monochrome", {{0, 0}, -1, "FFFFFF", "444444"}},
      {"rainbow", {{0, 360}, 0, "FFFFFF", "444444"}},
      {"red", {{-26, 18}, 1, "FF4136", "800600"}},
      {"orange", {{19, 46}, 2, "FF851B", "663000"}},
      {"yellow", {{47, 62}, 3, "FFDC00", "665800"}},
      {"green", {{63, 178}, 4, "2ECC40", "11541D"}},
      {"blue", {{179, 257}, 5, "00B0DC", "114BEC"}},
      {"purple", {{258, 282}, 6, "B10DC9", "6D0994"}},
      {"pink", {{283, 334}, 7, "EF8BDF", "F012BE"}},
  };
  return table;
}

const ColorFamily* color_family(std::string_view key) {
  auto it = colormap_base().find(key);
  return it == colormap_base().end() ? nullptr : &it->second;
}

std::string family_of_set_row(int n) {
  for (const auto& [key, fam] : colormap_base())
    if (fam.set_row == n && n >= 0) return key;
  return {};
}

engine::Color color_from_text(std::string_view text) {
  engine::Color c = engine::Color::from_hex(text).value_or(engine::Color{0, 0, 0, 1});
  c.set_v(1);
  c.set_s(1);
  return c;
}

std::vector<engine::Color> spaced_colors(std::array<int, 2> hue_range, int count, engine::Color mix) {
  std::vector<engine::Color> out;
  if (count <= 0) return out;
  auto [low, high] = hue_range;
  // Dividing by count leaves out the high end, so "rainbow" does not give red at both 0 and 360.
  // The range -26 to 18 with count 4 steps by 11: -26, -15, -4, 7, drawn as hues 334, 345, 356, 7.
  double d = static_cast<double>(high - low) / count;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    double hue = RandomColor::pick_hue(low + i * d);
    // Rounding comes after the mix, so equality is judged on the final colour. Pure red with
    // kMixColor gives (0.75, 0.25, 0.25) before rounding.
    out.push_back(RandomColor::rand_color_mix(RandomColor::hsv_to_rgb(hue / 360.0, 1, 1), mix).quantized());
  }
  return out;
}

RandomColor::RandomColor() : engine::Element("RandomColor") {}

void RandomColor::entered() {
  engine::App* app = engine::app_of(*this);
  if (app) app->randomize();
  colormap = colormap_base();
}

std::array<int, 2> RandomColor::get_hue_range(std::string_view key) const {
  if (!key.empty()) {
    auto it = colormap.find(key);
    if (it != colormap.end()) return it->second.hue_range;
  }
  // An empty or unknown key gets the whole circle, and so does every key before entered has filled
  // colormap.
  return {0, 360};
}

double RandomColor::pick_hue(double hue) { return hue < 0 ? hue + 360.0 : hue; }

engine::Color RandomColor::hsv_to_rgb(double h, double s, double v) { return engine::hsv_to_rgb(h, s, v); }

engine::Color RandomColor::rand_color_mix(engine::Color c, engine::Color mix) {
  // The result is opaque whatever the alpha of either input.
  return {(c.r + mix.r) / 2, (c.g + mix.g) / 2, (c.b + mix.b) / 2, 1.0f};
}

std::vector<engine::Color> RandomColor::generate(std::string_view key, int count, bool) {
  std::vector<engine::Color> out = palette(key, count);
  engine::App* app = engine::app_of(*this);
  if (app) app->random().shuffle(out);
  return out;
}

std::vector<engine::Color> RandomColor::palette(std::string_view key, int count) const {
  return spaced_colors(get_hue_range(key), count, mix_color);
}

std::vector<engine::Color> RandomColor::adapt_colors(const std::vector<engine::Color>& colors) const {
  std::vector<engine::Color> out;
  out.reserve(colors.size());
  for (const engine::Color& c : colors) out.push_back(rand_color_mix(c, mix_color).quantized());
  return out;
}

RandomColor* random_color(engine::App& app) { return app.global_as<RandomColor>("RandomColor"); }

}  // namespace game
