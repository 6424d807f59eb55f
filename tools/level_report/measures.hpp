// The numbers the level report judges pictures by: how far apart two colours look
// (CIEDE2000 on CIE L*a*b*, the game's own), how they look to a dichromat, and how a
// set's levels climb.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/colors/color_difference.hpp"

namespace level_report {

// The colour science is the game's own (game/colors/color_difference.hpp): the game
// judges its boards by the same measure.
using game::ciede2000;
using game::Lab;
using game::lab_of;
using game::linear_to_srgb;
using game::Rgb;
using game::srgb_to_linear;

enum class Vision : std::uint8_t { normal, deuteranopia, protanopia };
inline constexpr Vision kVisions[] = {Vision::normal, Vision::deuteranopia, Vision::protanopia};
const char* vision_name(Vision v);

// The colour as someone with this vision sees it, as the sRGB colour that looks the same
// to normal vision. Normal vision returns the colour unchanged.
Rgb simulate(Rgb c, Vision v);

// The ranks of the values from 1, ties sharing the mean of the ranks they span.
std::vector<double> average_ranks(std::span<const double> values);
// Spearman's rank correlation (Pearson's on the average ranks); nothing for fewer than
// two pairs, unequal lengths, or a side whose values are all equal.
std::optional<double> spearman(std::span<const double> x, std::span<const double> y);

// Squares two board shapes share, over the squares of either (1 for two empty boards).
double intersection_over_union(std::uint64_t a, std::uint64_t b);

}  // namespace level_report
