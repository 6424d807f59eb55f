// Where a text too wide for one line parts into two: at a space (which goes), after a
// hyphen, or at a soft hyphen that a translation marks (shown as a hyphen there), at the
// place that leaves the longer line shortest in the font as it is.
#pragma once
#include <string>
#include <string_view>

#include "engine/widgets/font.hpp"

namespace game {

struct TwoLines {
  std::string one, two;  // `two` empty: the text stays on one line (no soft hyphens left in it)
};

// The text on one line where it fits `width`, else parted as above (where no place to part
// it shortens it, on one line all the same).
TwoLines break_in_two(const engine::Font& font, std::string_view text, float width);

}  // namespace game
