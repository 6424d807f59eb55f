/*
 * Finds text colours that read on a coloured ground and on its shaded part. ink searches for the
 * tone, legibility scores each candidate, and quiet_ink adds a halo where the tone found is still
 * weak.
 */
#include "game/colors/ink.hpp"

#include <algorithm>

namespace game {

using engine::Color;

Color shaded(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

double legibility(Color text, Color ground, float shade) {
  return std::min(engine::contrast_ratio(text, ground), engine::contrast_ratio(text, shaded(ground, shade)));
}

Color ink(Color ground, double minimum, float shade) {
  ground.a = 1;
  auto reads = [&](Color c) { return legibility(c, ground, shade); };
  // Toward black and toward white in small steps, the darker side first at equal steps.
  constexpr int kSteps = 50;
  // Starts at k = 1, so the ground itself is not tried; each step moves 2% and the last one is
  // pure black or white.
  for (int k = 1; k <= kSteps; ++k) {
    float t = static_cast<float>(k) / kSteps;
    for (Color extreme : {engine::colors::black, engine::colors::white}) {
      Color c = ground.lerp(extreme, t);
      if (reads(c) >= minimum) return c;
    }
  }
  return reads(engine::colors::black) >= reads(engine::colors::white) ? engine::colors::black : engine::colors::white;
}

HaloedInk quiet_ink(Color ground, double minimum, float shade) {
  const Color t = ink(ground, minimum, shade);
  ground.a = 1;
  // The 4.5 limit is separate from minimum: a tone accepted at 3 still gets a halo.
  if (legibility(t, ground, shade) >= 4.5) return {t, std::nullopt};
  return {t, halo(ground, t)};
}

Color halo(Color ground, Color text_ink) {
  ground.a = 1;
  bool dark_text = engine::relative_luminance(text_ink) < engine::relative_luminance(ground);
  return ground.lerp(dark_text ? engine::colors::white : engine::colors::black, 0.8f);
}

}  // namespace game
