#include "game/board/square_board.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app.hpp"
#include "game/board/ball.hpp"
#include "game/board/square.hpp"
#include "game/colors/colormap.hpp"
#include "game/state/global.hpp"
#include "game/ui/paths.hpp"

namespace game {

using engine::Color;
using engine::Vec2;

void SquareBoard::init(engine::Element* container, int columns, int rows, std::span<const PatternCell> pattern,
                            bool random_colors) {
  main_container = container;
  filled_squares = 0;
  Vec2 origin = container ? container->global_position() : Vec2{};
  x_start = origin.x;
  y_start = origin.y;
  width = std::max(0, columns);
  height = std::max(0, rows);
  offset = (container && width > 0) ? container->size().x / static_cast<float>(width) : 0.0f;

  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (pattern.size() > cells) pattern = pattern.first(cells);
  hole_count = static_cast<int>(cells - pattern.size());  // a short pattern: the missing cells are holes
  std::vector<Color> picture_colors;
  for (const PatternCell& h : pattern) {
    if (!h.present()) {
      ++hole_count;
      continue;
    }
    if (!random_colors) picture_colors.push_back(color_from_text(h.color));
  }
  int n = static_cast<int>(cells) - hole_count;

  std::vector<Color> colors;
  engine::App* app = engine::app_of(container);
  RandomColor* rc = app ? random_color(*app) : nullptr;
  if (random_colors) {
    std::string family = (app && global(*app)) ? global(*app)->selection.family : std::string{};
    if (rc) colors = rc->generate(family, n, true);
  } else {
    colors = rc ? rc->adapt_colors(picture_colors) : picture_colors;
  }
  colors.resize(static_cast<std::size_t>(n), Color{0.75f, 0.25f, 0.25f, 1});

  squares.assign(static_cast<std::size_t>(width), std::vector<Square*>(static_cast<std::size_t>(height), nullptr));
  spawn_squares(pattern, colors);
  read_square_colors();
  number_colors();
}

void SquareBoard::number_colors() {
  std::vector<Color> hue_order = square_colors;
  std::stable_sort(hue_order.begin(), hue_order.end(), hue_before);
  numbered_colors.clear();
  for (const Color& c : hue_order)
    if (std::find(numbered_colors.begin(), numbered_colors.end(), c) == numbered_colors.end())
      numbered_colors.push_back(c);
}

int SquareBoard::number_of(const Color& c) const {
  auto it = std::find(numbered_colors.begin(), numbered_colors.end(), c);
  return it == numbered_colors.end() ? 0 : static_cast<int>(it - numbered_colors.begin()) + 1;
}

void SquareBoard::spawn_squares(std::span<const PatternCell> pattern, const std::vector<Color>& colors) {
  engine::App* in = engine::app_of(main_container);
  if (!in) return;
  engine::App& app = *in;
  std::size_t k = 0;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      std::size_t idx = static_cast<std::size_t>(r * width + c);
      if (idx >= pattern.size() || !pattern[idx].present()) continue;
      auto sq = app.instance_as<Square>(layouts::kSquare);
      if (!sq) return;
      sq->set_position(cell_position({c, r}));
      sq->set_self_modulate(colors[k++]);
      squares[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = main_container->add_child(std::move(sq));
    }
  }
}

void SquareBoard::read_square_colors() {
  square_colors.clear();
  for (Cell cell : cells_in_column_order()) square_colors.push_back(at(cell)->self_modulate());
}

std::vector<Cell> SquareBoard::cells_in_column_order() const {
  std::vector<Cell> out;
  for (int c = 0; c < width; ++c)
    for (int r = 0; r < height; ++r)
      if (at({c, r})) out.push_back({c, r});
  return out;
}

Square* SquareBoard::at(Cell c) const {
  if (c.column < 0 || c.row < 0 || c.column >= static_cast<int>(squares.size())) return nullptr;
  const auto& col = squares[static_cast<std::size_t>(c.column)];
  if (c.row >= static_cast<int>(col.size())) return nullptr;
  return col[static_cast<std::size_t>(c.row)];
}

Vec2 SquareBoard::cell_position(Cell c) const {
  return {offset * static_cast<float>(c.column), offset * static_cast<float>(c.row)};
}

Vec2 SquareBoard::cell_global_position(Cell c) const {
  return {x_start + offset * static_cast<float>(c.column), y_start + offset * static_cast<float>(c.row)};
}

Cell SquareBoard::cell_at(Vec2 p) const {
  if (offset <= 0) return {-1, -1};
  return {static_cast<int>(std::floor((p.x - x_start) / offset)), static_cast<int>(std::floor((p.y - y_start) / offset))};
}

std::optional<Vec2> SquareBoard::judge_drop(Ball* ball, Vec2 point, Color color) {
  Cell cell = cell_at(point);
  if (cell.column < 0 || cell.column >= width || cell.row < 0 || cell.row >= height) return std::nullopt;
  engine::App* app = engine::app_of(main_container);
  Global* g = app ? global(*app) : nullptr;
  if (g) g->moves += 1;  // every drop on the board is a move
  Square* sq = at(cell);
  if (sq && sq->ball == nullptr && sq->self_modulate() == color) {
    sq->ball = ball;
    sq->show_points();
    if (g) g->score += sq->points;
    filled_squares += 1;
    return cell_global_position(cell);
  }
  return std::nullopt;
}

void SquareBoard::resize(engine::Element* container) {
  if (!container) return;
  Vec2 origin = container->global_position();
  x_start = origin.x;
  y_start = origin.y;
}

// ---------------------------------------------------------------- reordering

bool SquareBoard::hue_before(const Color& a, const Color& b) { return a.h() > b.h(); }

void SquareBoard::hue_sort() {
  std::stable_sort(square_colors.begin(), square_colors.end(), hue_before);
  reorder();
}

void SquareBoard::shuffle_ball_colors() {
  engine::App* app = engine::app_of(main_container);
  if (app) app->random().shuffle(square_colors);
  reorder();
}

std::optional<Cell> SquareBoard::find_square_of_color(const Color& c) const {
  for (Cell cell : cells_in_column_order())
    if (at(cell)->self_modulate() == c) return cell;
  return std::nullopt;
}

bool SquareBoard::in_order() const {
  std::vector<Cell> cells = cells_in_column_order();
  if (cells.size() != square_colors.size()) return false;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (at(cells[i])->self_modulate() != square_colors[i]) return false;
  return true;
}

void SquareBoard::pass() {
  std::vector<Cell> cells = cells_in_column_order();
  for (std::size_t i = 0; i < square_colors.size() && i < cells.size(); ++i) {
    Cell a = cells[i];
    std::optional<Cell> found = find_square_of_color(square_colors[i]);
    if (!found || *found == a) continue;
    Cell b = *found;
    Square* sa = at(a);
    Square* sb = at(b);
    sa->set_position(cell_position(b));
    sb->set_position(cell_position(a));
    std::swap(squares[static_cast<std::size_t>(a.column)][static_cast<std::size_t>(a.row)],
              squares[static_cast<std::size_t>(b.column)][static_cast<std::size_t>(b.row)]);
    // A placed ball jumps with its square to the square's new cell.
    for (Square* sq : {sa, sb})
      if (sq->ball) sq->ball->place_at(sq->global_position());
  }
}

int SquareBoard::reorder() {
  // The hue order settles after at most one pass per colour block; a shuffled order
  // with repeated colours has no such bound, so the passes are capped.
  const int limit = std::max(1, static_cast<int>(square_colors.size())) + 1;
  int passes = 0;
  do {
    pass();
    ++passes;
  } while (!in_order() && passes < limit);
  passes_last_ = passes;
  return passes;
}

}  // namespace game
