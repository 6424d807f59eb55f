// Text colours for numbers drawn on a colour of the board: tones of that colour's own
// hue, toward black or toward white.
#pragma once
#include "engine/core/color.hpp"

namespace game {

// The tone of `fondo`'s hue nearest to it that still reads at `minimo` : 1 against it;
// when no tone reaches that, black or white, whichever stands out more.
engine::Color tinta(engine::Color fondo, double minimo);

// A halo for text of colour `tinta_texto` on `fondo`: a pale or deep tone of the
// background's hue on the side away from the text, so the glyphs' edges read on any
// shading of the background.
engine::Color halo(engine::Color fondo, engine::Color tinta_texto);

}  // namespace game
