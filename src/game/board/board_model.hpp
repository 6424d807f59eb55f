// The board's model `BoardModel`: which cells of the field hold a square, each square's
// colour as an identity (its place in the board's list of colours) and whether it holds
// its ball. It judges drops by identity, numbers the colours for the numbers assist and
// rearranges the squares; it knows no element and draws nothing: the square board
// (`SquareBoard`) shows it, tinting each square with its identity's colour.
#pragma once
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "engine/core/color.hpp"

namespace game {

// A place on the board or in the tray: column and row, from 0 at the top left.
struct Cell {
  int column = 0, row = 0;
  bool operator==(const Cell&) const = default;
};

// A colour of the board by identity: its index into BoardModel::colors(). Balls carry
// the identity of their squares, so a drop compares identities, never drawn channels.
struct ColorId {
  int index = 0;
  bool operator==(const ColorId&) const = default;
};

void PrintTo(const Cell& c, std::ostream* os);
void PrintTo(const ColorId& id, std::ostream* os);

// Two squares trading cells, each with its ball.
struct Swap {
  Cell from, to;
};

// The hue order of the board: a colour of greater hue comes first.
bool hue_before(const engine::Color& a, const engine::Color& b);

class BoardModel {
 public:
  enum class Drop {
    off_board,  // let go outside the board's cells: not a move
    refused,    // on a hole, a filled square or another colour's square: a move, nothing else
    accepted,   // on an empty square of the ball's colour, which it now fills
  };

  // `cells`: one entry per cell in row order (the pattern's order), the square's colour,
  // or none for a hole; cells past the end of the list are holes, entries past the board
  // are left out. Colours drawn alike, on the same 8-bit steps, are one identity, which
  // keeps the first of them in column order; identities are numbered in that order.
  void build(int columns, int rows, std::span<const std::optional<engine::Color>> cells);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  bool on_board(Cell c) const { return c.column >= 0 && c.row >= 0 && c.column < columns_ && c.row < rows_; }
  // The identity of the square on `c`; none for a hole or a cell off the board.
  std::optional<ColorId> color_at(Cell c) const;
  bool filled(Cell c) const;

  int square_count() const { return squares_; }
  int hole_count() const { return columns_ * rows_ - squares_; }
  int filled_count() const { return filled_; }
  bool complete() const { return filled_ == squares_; }

  // The board's colours, one per identity, and the colour an identity is drawn in.
  const std::vector<engine::Color>& colors() const { return colors_; }
  const engine::Color& color(ColorId id) const;

  // Every square's cell, and its identity, column by column from the top left (holes
  // skipped).
  std::vector<Cell> cells_in_column_order() const;
  std::vector<ColorId> colors_in_column_order() const;

  // Whether `c` is an empty square of identity `id`, where its ball would stay.
  bool accepts(Cell c, ColorId id) const;
  // A ball of identity `id` let go over the cell `c`; an accepted ball fills its square.
  Drop drop(Cell c, ColorId id);

  // The numbers assist: every identity numbered from 1 in hue order, highest hue first, as
  // the hue sort orders them. Fixed when the board is built, so a colour keeps its number
  // when the squares move; 0 for an identity the board does not hold.
  int number_of(ColorId id) const;

  // Rearranging the squares toward a target: one identity per square, in column order.
  // The squares' identities in hue order: the hue sort's target.
  std::vector<ColorId> hue_order() const;
  // One walk of the target: for each of its identities, the square at the walk's cell
  // trades cells with the first square of that identity in column order. The swaps made.
  std::vector<Swap> pass(std::span<const ColorId> target);
  // Whether every square has the identity at its place in the target.
  bool matches(std::span<const ColorId> target) const;
  struct Rearrangement {
    std::vector<Swap> swaps;  // in the order they were made
    int passes = 0;
  };
  // Passes until the squares match the target: at least one, and at most one more than
  // there are squares (a shuffled target with repeated colours has no tighter bound).
  Rearrangement rearrange(std::span<const ColorId> target);

 private:
  struct Place {
    std::optional<ColorId> color;  // none: a hole
    bool filled = false;
  };
  std::size_t index(Cell c) const { return static_cast<std::size_t>(c.column * rows_ + c.row); }
  Place* place(Cell c) { return on_board(c) ? &places_[index(c)] : nullptr; }
  const Place* place(Cell c) const { return on_board(c) ? &places_[index(c)] : nullptr; }
  std::optional<Cell> first_of(ColorId id, std::span<const Cell> cells) const;

  int columns_ = 0, rows_ = 0;
  std::vector<Place> places_;  // column by column: the place of (c, r) is c × rows + r
  std::vector<engine::Color> colors_;
  std::vector<int> numbers_;   // by identity
  int squares_ = 0, filled_ = 0;
};

}  // namespace game
