/*
 * Tries each possible break in one pass, measuring both halves in the given font; the result can
 * still be wider than `width`.
 */
#include "game/ui/line_break.hpp"

#include <algorithm>

#include "game/language/language.hpp"

namespace game {

TwoLines break_in_two(const engine::Font& font, std::string_view text, float width) {
  TwoLines out{without_soft_hyphens(text), {}};
  if (font.text_width(out.one) <= width) return out;
  float best = font.text_width(out.one);
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::string left, right;
    if (text[at] == ' ') {
      left = text.substr(0, at), right = text.substr(at + 1);
    } else if (text[at] == '-') {
      left = text.substr(0, at + 1), right = text.substr(at + 1);
    } else if (text.compare(at, kSoftHyphen.size(), kSoftHyphen) == 0) {
      left = std::string(text.substr(0, at)) + "-", right = text.substr(at + kSoftHyphen.size());
    } else {
      continue;
    }
    // Soft hyphens not broken at must go before measuring, or they could count towards the width.
    left = without_soft_hyphens(left), right = without_soft_hyphens(right);
    // Skips a break at either end, such as the space in "red ".
    if (left.empty() || right.empty()) continue;
    const float longer = std::max(font.text_width(left), font.text_width(right));
    // Strictly less, so equal splits keep the earliest.
    if (longer < best) {
      best = longer;
      out = {left, right};
    }
  }
  return out;
}

}  // namespace game
