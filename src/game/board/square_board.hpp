// The square board `SquareBoard`: the model of the 8 × 8 field. It builds the
// level's squares into the board container, colours them, converts between cells and
// screen positions, judges every drop of a ball, and reorders the squares by hue.
#pragma once
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/element.hpp"
#include "game/board/board_model.hpp"
#include "game/levels/catalogue.hpp"

namespace game {

class Ball;
class Square;

class SquareBoard {
 public:
  int width = 8;
  int height = 8;
  float offset = 0;
  float x_start = 0, y_start = 0;
  engine::Element* main_container = nullptr;
  std::vector<engine::Color> square_colors;
  int filled_squares = 0;
  int hole_count = 0;
  std::vector<std::vector<Square*>> squares;  // [column][row], nullptr for a hole

  void init(engine::Element* container, int columns, int rows, std::span<const PatternCell> pattern, bool random_colors);
  // The screen position of the cell's top-left corner when the drop is accepted.
  std::optional<engine::Vec2> judge_drop(Ball* ball, engine::Vec2 point, engine::Color color);
  void resize(engine::Element* container);

  engine::Vec2 cell_position(Cell c) const;
  engine::Vec2 cell_global_position(Cell c) const;
  Cell cell_at(engine::Vec2 p) const;

  // Reordering of the squares (balls go with their squares).
  void hue_sort();
  void shuffle_ball_colors();
  // Returns the number of passes made.
  int reorder();
  static bool hue_before(const engine::Color& a, const engine::Color& b);
  // The first square of this colour in column order, or nothing.
  std::optional<Cell> find_square_of_color(const engine::Color& c) const;
  bool in_order() const;
  // One walk of the list against the squares in column order; reorder repeats it.
  void pass();
  int passes_last() const { return passes_last_; }

  // The numbers assist: every distinct colour of the board numbered from 1 in hue
  // order, highest hue first as the hue sort orders them; colour i has number i + 1.
  // Set by init; a colour keeps its number when the squares are reordered.
  std::vector<engine::Color> numbered_colors;
  void number_colors();
  int number_of(const engine::Color& c) const;  // 0 for a colour the board does not hold

  Square* at(Cell c) const;
  // Every square cell in column order (holes skipped).
  std::vector<Cell> cells_in_column_order() const;

 private:
  void spawn_squares(std::span<const PatternCell> pattern, const std::vector<engine::Color>& colors);
  void read_square_colors();
  int passes_last_ = 0;
};

}  // namespace game
