#include "game/colors/tinta.hpp"

namespace game {

using engine::Color;

Color tinta(Color fondo, double minimo) {
  fondo.a = 1;
  // Toward black and toward white in small steps, the darker side first at equal steps.
  constexpr int kSteps = 50;
  for (int k = 1; k <= kSteps; ++k) {
    float t = static_cast<float>(k) / kSteps;
    for (Color extremo : {engine::colors::black, engine::colors::white}) {
      Color c = fondo.lerp(extremo, t);
      if (engine::contrast_ratio(c, fondo) >= minimo) return c;
    }
  }
  return engine::contrast_ratio(engine::colors::black, fondo) >= engine::contrast_ratio(engine::colors::white, fondo)
             ? engine::colors::black
             : engine::colors::white;
}

Color halo(Color fondo, Color tinta_texto) {
  fondo.a = 1;
  bool texto_oscuro = engine::relative_luminance(tinta_texto) < engine::relative_luminance(fondo);
  return fondo.lerp(texto_oscuro ? engine::colors::white : engine::colors::black, 0.8f);
}

}  // namespace game
