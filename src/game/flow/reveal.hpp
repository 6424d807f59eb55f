// The reveal `Reveal` (element `reveal`): when the last ball lands, the board turns into
// its picture. Over the board, every square settles from a ball's size
// into a flat, clean cell of its colour that meets its neighbours (pixel art: no gloss, no
// gaps), in a wave from the top-left corner; then a soft sheen runs once across the
// picture and a few small stars twinkle round it. A picture shows as it was drawn, also
// when the power-up moved its squares; a random board's colours lie in a smooth gradient,
// in the order of their hues over the set's range (see gradient_of). Everything is
// over well within the completion sound, whose end still switches to the results screen.
//   time from the start   what shows
//   0 .. kRevealDelay      nothing yet: the last ball glides home
//   then, diagonal d       its cells grow and fill in over kCellSeconds, d × kWaveStep later
//   kSheenAt ..            the sheen crosses, the stars twinkle, for kSheenSeconds
#pragma once
#include <array>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/element.hpp"
#include "game/board/square_board.hpp"

namespace game {

using PictureCells = std::array<std::optional<engine::Color>, 64>;  // row by row from the top-left

// A picture's cells: its squares where the board put them at the start.
PictureCells picture_of(const SquareBoard& board);
// A random board's cells: its colours in the order of their hues from the low end of
// `hue_range` (degrees, the set's), laid along the diagonals from the top-left (a set's
// range) or round the board's middle (the whole circle, the rainbow's); its holes stay holes.
PictureCells gradient_of(const SquareBoard& board, std::array<int, 2> hue_range);
// The same for the cells `present` (row by row) and `colors`, one a cell.
PictureCells gradient_cells(const std::array<bool, 64>& present, std::vector<engine::Color> colors, std::array<int, 2> hue_range);

inline constexpr double kRevealDelay = 0.25;
inline constexpr double kWaveStep = 0.04;
inline constexpr double kCellSeconds = 0.35;
inline constexpr double kSheenAt = 1.2;
inline constexpr double kSheenSeconds = 0.5;
inline constexpr double kRevealSeconds = kSheenAt + kSheenSeconds;
// A ball's share of its cell, where a square starts from.
inline constexpr float kBallInset = 0.09f;
// A whole cell reaches this share of a cell into its neighbour to the right and below,
// which is drawn over it: at least two of the screen's pixels on the smallest window, so
// that no seam of the board shows between two squares wherever the pixels fall.
inline constexpr float kCellReach = 0.08f;

class Reveal : public engine::Element {
 public:
  Reveal();
  PictureCells cells;
  bool gradient = false;  // a random board's colours, smoothed

  void start();
  bool started() const { return started_at_.has_value(); }
  // Seconds since the start (0 before it).
  double elapsed() const;
  // Every cell is flat and whole.
  bool settled() const { return elapsed() >= kRevealDelay + 14 * kWaveStep + kCellSeconds; }
  bool over() const { return elapsed() >= kRevealSeconds; }

  void process(double dt) override;
  void draw(engine::DrawList& out, const engine::DrawCmd& base) const override;
  void describe(nlohmann::json& out) const;

 private:
  std::optional<double> started_at_;
};

}  // namespace game
