/*
 * Joins the board model to the square elements on screen. init must come first: it fixes the
 * origin and cell size, chooses the colours, builds the model and spawns an element for its
 * squares. A drop goes from screen point to cell to the model's verdict, and only then touches the
 * element. Rearrangements run in the model first, and the swaps it returns are replayed on the
 * elements, which keeps the grid and the model in step.
 */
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

namespace {

// The colour of a square when no palette generator is running (only in tests).
constexpr Color kFallbackColor{0.75f, 0.25f, 0.25f, 1};

}  // namespace

void SquareBoard::init(engine::Element* container, int columns, int rows, std::span<const PatternCell> pattern,
                       bool random_colors) {
  main_container_ = container;
  Vec2 origin = container ? container->global_position() : Vec2{};
  x_start_ = origin.x;
  y_start_ = origin.y;
  columns = std::max(0, columns);
  rows = std::max(0, rows);
  offset_ = (container && columns > 0) ? container->size().x / static_cast<float>(columns) : 0.0f;

  const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  // Cut before counting, so entries beyond the board take no colour from those that are on it.
  if (pattern.size() > cells) pattern = pattern.first(cells);
  std::vector<Color> picture_colors;
  int n = 0;
  for (const PatternCell& h : pattern) {
    if (!h.present()) continue;
    ++n;
    if (!random_colors) picture_colors.push_back(color_from_text(h.color));
  }

  std::vector<Color> colors;
  engine::App* app = engine::app_of(container);
  RandomColor* rc = app ? random_color(*app) : nullptr;
  if (random_colors) {
    std::string family = (app && global(*app)) ? global(*app)->selection.family : std::string{};
    // Without a generator the list stays empty here, and the resize below fills it with the
    // fallback colour.
    if (rc) colors = rc->generate(family, n, true);
  } else {
    colors = rc ? rc->adapt_colors(picture_colors) : picture_colors;
  }
  // Guarantees exactly n colours whatever the generator returned, so colors[k++] below stays in
  // range.
  colors.resize(static_cast<std::size_t>(n), kFallbackColor);

  // The colours fall on the squares in the pattern's order, row by row.
  std::vector<std::optional<Color>> square_of_cell(pattern.size());
  // k moves on only for a present entry: square, hole, square take colour 0, none and colour 1.
  std::size_t k = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i].present()) square_of_cell[i] = colors[k++];
  model_.build(columns, rows, square_of_cell);
  // The list starts as the order just built, so in_order holds until a pass moves the squares away
  // from it.
  color_list_ = model_.colors_in_column_order();
  passes_last_ = 0;

  squares_.assign(static_cast<std::size_t>(columns), std::vector<Square*>(static_cast<std::size_t>(rows), nullptr));
  spawn_squares();
}

void SquareBoard::spawn_squares() {
  engine::App* in = engine::app_of(main_container_);
  // Without an app the grid stays nullptr although the model has its squares, which is why users
  // of at() test the result.
  if (!in) return;
  engine::App& app = *in;
  for (int r = 0; r < height(); ++r) {
    for (int c = 0; c < width(); ++c) {
      std::optional<ColorId> id = model_.color_at({c, r});
      if (!id) continue;
      auto sq = app.instance_as<Square>(layouts::kSquare);
      if (!sq) return;
      sq->set_position(cell_position({c, r}));
      // The tint comes from the identity, not from the pattern, so squares of one identity are
      // drawn in exactly the same colour.
      sq->set_self_modulate(tint(*id));
      // The container takes ownership; the grid keeps only a pointer.
      squares_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = main_container_->add_child(std::move(sq));
    }
  }
}

std::vector<Color> SquareBoard::square_colors() const {
  std::vector<Color> out;
  for (ColorId id : model_.colors_in_column_order()) out.push_back(tint(id));
  return out;
}

Square* SquareBoard::at(Cell c) const {
  if (c.column < 0 || c.row < 0 || c.column >= static_cast<int>(squares_.size())) return nullptr;
  const auto& col = squares_[static_cast<std::size_t>(c.column)];
  if (c.row >= static_cast<int>(col.size())) return nullptr;
  return col[static_cast<std::size_t>(c.row)];
}

// Relative to the container, for placing its children; cell_global_position adds the origin for
// use on screen.
Vec2 SquareBoard::cell_position(Cell c) const {
  return {offset_ * static_cast<float>(c.column), offset_ * static_cast<float>(c.row)};
}

Vec2 SquareBoard::cell_global_position(Cell c) const {
  return {x_start_ + offset_ * static_cast<float>(c.column), y_start_ + offset_ * static_cast<float>(c.row)};
}

Cell SquareBoard::cell_at(Vec2 p) const {
  // A cell size of 0, from no container or no columns, would divide by zero; the cell returned is
  // off the board instead.
  if (offset_ <= 0) return {-1, -1};
  // Rounds down rather than toward zero. With x_start_ 100 and cells of 50, x = 160 gives column
  // 1, while x = 90 gives -0.2 and so -1; a bare cast would make that column 0.
  return {static_cast<int>(std::floor((p.x - x_start_) / offset_)), static_cast<int>(std::floor((p.y - y_start_) / offset_))};
}

// The result separates three cases: off the board leaves it at its defaults, a refusal sets only
// on_board, and acceptance adds the corner. The points come from the square element, so they stay
// 0 when the cell has none.
DropResult SquareBoard::judge_drop(Ball* ball, Vec2 point, ColorId color) {
  const Cell cell = cell_at(point);
  DropResult result;
  switch (model_.drop(cell, color)) {
    case BoardModel::Drop::off_board: return result;
    case BoardModel::Drop::refused: result.on_board = true; return result;
    case BoardModel::Drop::accepted: break;
  }
  result.on_board = true;
  result.corner = cell_global_position(cell);
  if (Square* sq = at(cell)) {
    sq->ball = ball;
    sq->show_points();
    result.points = sq->points;
  }
  return result;
}

// Only the origin is read again; the cell size stays as init set it.
void SquareBoard::resize(engine::Element* container) {
  if (!container) return;
  Vec2 origin = container->global_position();
  x_start_ = origin.x;
  y_start_ = origin.y;
}

// ---------------------------------------------------------------- rearranging

void SquareBoard::hue_sort() { rearrange(model_.hue_order()); }

void SquareBoard::shuffle_ball_colors() {
  // Shuffles a copy of the current list, so the target holds as many squares of an identity as
  // before and the board can still match it. Without an app the order is left unchanged, but
  // rearrange still runs.
  std::vector<ColorId> target = color_list_;
  if (engine::App* app = engine::app_of(main_container_)) app->random().shuffle(target);
  rearrange(std::move(target));
}

int SquareBoard::rearrange(std::vector<ColorId> target) {
  color_list_ = std::move(target);
  BoardModel::Rearrangement done = model_.rearrange(color_list_);
  // Replayed in the order made, because a later swap names cells as the earlier ones left them.
  for (const Swap& s : done.swaps) follow(s);
  passes_last_ = done.passes;
  return done.passes;
}

// Leaves color_list_ and passes_last_ alone, so in_order still compares with the earlier target.
void SquareBoard::pass(std::span<const ColorId> target) {
  for (const Swap& s : model_.pass(target)) follow(s);
}

void SquareBoard::follow(const Swap& swap) {
  // Both pointers are taken before the grid entries are exchanged. The positions are set before
  // the balls move, since a ball is placed at its square's new global position.
  Square* from = at(swap.from);
  Square* to = at(swap.to);
  if (!from || !to) return;
  from->set_position(cell_position(swap.to));
  to->set_position(cell_position(swap.from));
  std::swap(squares_[static_cast<std::size_t>(swap.from.column)][static_cast<std::size_t>(swap.from.row)],
            squares_[static_cast<std::size_t>(swap.to.column)][static_cast<std::size_t>(swap.to.row)]);
  // A placed ball jumps with its square to the square's new cell.
  for (Square* sq : {from, to})
    if (sq->ball) sq->ball->place_at(sq->global_position());
}

}  // namespace game
