/*
 * Picks a tone of the background's colour for text on it. tinta walks outward from fondo until
 * lectura is high enough, and tinta_callada calls halo when the contrast stays under 4.5.
 */
#include "game/colors/tinta.hpp"

#include <algorithm>

namespace game {

using engine::Color;

Color sombreado(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

double lectura(Color texto, Color fondo, float sombra) {
  // The lower ratio counts, since dark text can read on fondo and yet be lost on its shade.
  return std::min(engine::contrast_ratio(texto, fondo), engine::contrast_ratio(texto, sombreado(fondo, sombra)));
}

Color tinta(Color fondo, double minimo, float sombra) {
  fondo.a = 1;
  auto lee = [&](Color c) { return lectura(c, fondo, sombra); };
  // Toward black and toward white in small steps, the darker side first at equal steps.
  constexpr int kSteps = 50;
  for (int k = 1; k <= kSteps; ++k) {
    float t = static_cast<float>(k) / kSteps;
    for (Color extremo : {engine::colors::black, engine::colors::white}) {
      Color c = fondo.lerp(extremo, t);
      // The first hit is the smallest shift that works; for equal shifts black wins.
      if (lee(c) >= minimo) return c;
    }
  }
  return lee(engine::colors::black) >= lee(engine::colors::white) ? engine::colors::black : engine::colors::white;
}

TintaConHalo tinta_callada(Color fondo, double minimo, float sombra) {
  const Color t = tinta(fondo, minimo, sombra);
  fondo.a = 1;
  if (lectura(t, fondo, sombra) >= 4.5) return {t, std::nullopt};
  return {t, halo(fondo, t)};
}

Color halo(Color fondo, Color tinta_texto) {
  fondo.a = 1;
  bool texto_oscuro = engine::relative_luminance(tinta_texto) < engine::relative_luminance(fondo);
  // Goes 80% of the way to the extreme opposite the text, which leaves a fifth of fondo in the
  // halo.
  return fondo.lerp(texto_oscuro ? engine::colors::white : engine::colors::black, 0.8f);
}

}  // namespace game
