// The inks of the game's texts and icons: calm violets, each dark enough to read on the
// light grounds it is used on, and a tone of a tile's own colour for text on that tile.
#pragma once
#include <algorithm>

#include "engine/core/color.hpp"
#include "game/colors/ink.hpp"

namespace game::layouts {

inline const engine::Color kInk = engine::Color::hex("5f4fa0");      // titles, numbers, notices
inline const engine::Color kCaption = engine::Color::hex("6c5f9e");  // captions, a quieter tone
inline const engine::Color kIcon = engine::Color::hex("7a6cb8");     // icons on white tiles

// Text this large (design pixels) reads at 3 : 1; smaller text needs 4.5 : 1.
inline constexpr int kLargeTextPx = 48;

// A tile is shaded from its top down to this share of its colour at its lowest text.
inline constexpr float kTileShade = 0.92f;

// Text on a tile tinted `tile`, in a deep shade of the colour `hue`: the lightest that
// reads at 4.5 : 1 on all of the tile (black when none does).
inline engine::Color ink_on(engine::Color tile, engine::Color hue) {
  for (int k = 0; k <= 50; ++k) {
    const engine::Color c = hue.lerp(engine::colors::black, static_cast<float>(k) / 50.0f);
    if (legibility(c, tile, kTileShade) >= 4.6) return c;
  }
  return engine::colors::black;
}

}  // namespace game::layouts
