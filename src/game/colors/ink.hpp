// Text colours for numbers drawn on a colour of the board: tones of that colour's own
// hue, toward black or toward white.
#pragma once
#include <optional>

#include "engine/core/color.hpp"

namespace game {

// The tone of `ground`'s hue nearest to it that still reads at `minimum` : 1 against it,
// also where a shaded picture shows `ground` at only `shade` of its brightness; when no
// tone reaches that, black or white, whichever stands out more.
engine::Color ink(engine::Color ground, double minimum, float shade = 1.0f);

// `c` at `k` of its brightness, as a shaded picture tinted `c` shows it.
engine::Color shaded(engine::Color c, float k);

// How well text of colour `text` reads on `ground` shaded down to `shade`: its contrast
// ratio where it is lowest, on the ground itself or on its shade.
double legibility(engine::Color text, engine::Color ground, float shade);

// A halo for text of colour `text_ink` on `ground`: a pale or deep tone of the
// background's hue on the side away from the text, so the glyphs' edges read on any
// shading of the background.
engine::Color halo(engine::Color ground, engine::Color text_ink);

// Quiet text on `ground` shaded down to `shade`: `ink(ground, minimum, shade)`, and, on a
// middle colour where no tone reaches 4.5 : 1 on all of the shading, a halo as well.
struct HaloedInk {
  engine::Color ink;
  std::optional<engine::Color> halo;
};
HaloedInk quiet_ink(engine::Color ground, double minimum, float shade);

}  // namespace game
