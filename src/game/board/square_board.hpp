// The square board `SquareBoard`: the 8 × 8 field on screen. It builds the level's board
// model (`BoardModel`) and a square element for each of its squares in the board
// container, tinted with its colour; converts between cells and screen positions; judges
// every drop of a ball against the model; and moves the squares, with their balls, when
// the model rearranges them. It counts nothing: the game screen counts moves and score.
#pragma once
#include <optional>
#include <span>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/element.hpp"
#include "game/board/board_model.hpp"
#include "game/levels/catalogue.hpp"

namespace game {

class Ball;
class Square;

// What the board made of a ball let go over a point.
struct DropResult {
  bool on_board = false;               // over one of the board's cells: the drop is a move
  std::optional<engine::Vec2> corner;  // accepted: the cell's top-left corner on screen
  int points = 0;                      // accepted: what filling the square earns
};

class SquareBoard {
 public:
  // Builds the level's board in the container: the model from the pattern, its colours
  // from the picture or the selected set's palette, and a square for each of its squares.
  void init(engine::Element* container, int columns, int rows, std::span<const PatternCell> pattern, bool random_colors);
  // A ball of identity `color` let go with its centre at `point` (screen coordinates). An
  // accepted ball is bound to its square, whose score pop-up starts.
  DropResult judge_drop(Ball* ball, engine::Vec2 point, ColorId color);
  void resize(engine::Element* container);

  const BoardModel& model() const { return model_; }
  int width() const { return model_.columns(); }
  int height() const { return model_.rows(); }
  // The side of a cell, from the container's width when the board was built.
  float offset() const { return offset_; }
  // The board's origin on screen: the container's top-left corner, read again at resize.
  float x_start() const { return x_start_; }
  float y_start() const { return y_start_; }
  int square_count() const { return model_.square_count(); }
  int hole_count() const { return model_.hole_count(); }
  int filled_squares() const { return model_.filled_count(); }
  bool complete() const { return model_.complete(); }

  engine::Vec2 cell_position(Cell c) const;
  engine::Vec2 cell_global_position(Cell c) const;
  Cell cell_at(engine::Vec2 p) const;

  Square* at(Cell c) const;
  // Every square cell in column order (holes skipped).
  std::vector<Cell> cells_in_column_order() const { return model_.cells_in_column_order(); }
  std::optional<ColorId> color_at(Cell c) const { return model_.color_at(c); }
  // Whether the square on `c` is empty and of identity `color`.
  bool accepts(Cell c, ColorId color) const { return model_.accepts(c, color); }
  // The colour a square of this identity is drawn in.
  const engine::Color& tint(ColorId id) const { return model_.color(id); }
  // Every square's colour in column order, as drawn.
  std::vector<engine::Color> square_colors() const;
  // The numbers assist's number of an identity (BoardModel::number_of).
  int number_of(ColorId id) const { return model_.number_of(id); }

  // Rearranging the squares (balls go with their squares, at once). The board's colour
  // list is one identity per square in column order; it becomes each rearrangement's
  // target, which the squares then match.
  void hue_sort();
  void shuffle_ball_colors();
  // Toward any target; returns the number of passes made.
  int rearrange(std::vector<ColorId> target);
  // One pass toward the target, the squares following the model.
  void pass(std::span<const ColorId> target);
  bool in_order() const { return model_.matches(color_list_); }
  const std::vector<ColorId>& color_list() const { return color_list_; }
  int passes_last() const { return passes_last_; }

 private:
  void spawn_squares();
  void follow(const Swap& swap);

  BoardModel model_;
  engine::Element* main_container_ = nullptr;
  float offset_ = 0;
  float x_start_ = 0, y_start_ = 0;
  std::vector<std::vector<Square*>> squares_;  // [column][row], nullptr for a hole
  std::vector<ColorId> color_list_;
  int passes_last_ = 0;
};

}  // namespace game
