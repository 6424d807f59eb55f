// How far apart two colours look: CIE L*a*b* under D65 and the CIEDE2000 difference, as
// the level tools measure the pictures and as the game judges whether a board's colours
// can be told apart by eye.
#pragma once
#include <optional>
#include <vector>

#include "engine/core/color.hpp"

namespace game {

struct Rgb {  // sRGB as drawn on the screen (gamma-encoded), channels from 0 to 1
  double r = 0, g = 0, b = 0;
};

struct Lab {  // CIE L*a*b* under D65
  double L = 0, a = 0, b = 0;
};

double srgb_to_linear(double c);
double linear_to_srgb(double c);
Lab lab_of(Rgb c);

// The CIEDE2000 colour difference with kL = kC = kH = 1.
double ciede2000(const Lab& x, const Lab& y);
// The same for two colours as the screen shows them.
double color_difference(engine::Color x, engine::Color y);

// The difference of the closest two different colours among `colors`; nothing when fewer
// than two of them differ.
std::optional<double> closest_difference(const std::vector<engine::Color>& colors);

}  // namespace game
