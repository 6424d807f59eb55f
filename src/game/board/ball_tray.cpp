/*
 * Groups the board's squares by colour and keeps the tray stocked from those groups. init() counts
 * and shuffles them, then spawns one ball per group until the grid is full; the remaining groups
 * wait. Each accepted drop calls restock(), which picks the colour for the freed cell, while the
 * ball itself is created by the caller.
 */
#include "game/board/ball_tray.hpp"

#include <algorithm>

#include "engine/app.hpp"
#include "game/board/ball.hpp"
#include "game/board/square_board.hpp"
#include "game/ui/paths.hpp"

namespace game {

void BallTray::init(engine::Element* container, int columns, int rows, const SquareBoard& board) {
  main_container_ = container;
  width_ = std::max(0, columns);
  // At least one row, because first_column() divides by the height.
  height_ = std::max(1, rows);
  // The container's side along the columns, shared out among them.
  const float along = container ? (across_ ? container->size().x : container->size().y) : 0.0f;
  offset_ = width_ > 0 ? along / static_cast<float>(width_) : 0.0f;
  // Must be set before spawn_balls(), which reads the colours through tint().
  colors_ = board.model().colors();
  make_groups(board.model().colors_in_column_order());
  spawn_balls();
}

// Squares of colours A, B, A give A a count of 2 and B a count of 1. groups_ owns the groups,
// while all_ and shown_ only point into it, so all three are cleared together.
void BallTray::make_groups(std::span<const ColorId> squares) {
  groups_.clear();
  all_.clear();
  shown_.clear();
  for (ColorId id : squares) {
    auto it = std::find_if(groups_.begin(), groups_.end(), [id](const auto& g) { return g->color == id; });
    if (it != groups_.end()) {
      (*it)->count += 1;
    } else {
      groups_.push_back(std::make_unique<ColorGroup>(ColorGroup{id, 1}));
    }
  }
  for (auto& g : groups_) all_.push_back(g.get());
  engine::App* app = engine::app_of(main_container_);
  if (app) app->random().shuffle(all_);
}

engine::Vec2 BallTray::cell_position(int column, int row) const {
  const engine::Vec2 along{offset_ * static_cast<float>(column), offset_ * static_cast<float>(row)};
  // Down the screen the axes swap: with an offset of 90, column 3, row 1 is at (270, 90) across
  // and at (90, 270) here.
  return across_ ? along : engine::Vec2{along.y, along.x};
}

int BallTray::first_column(int n) const {
  // Centres the used columns: 10 groups in 8 × 2 fill 5 columns, so they start at (8 - 5) / 2 = 1.
  int offs = (width_ - n / height_) / 2;
  return offs < 0 ? 0 : offs;
}

void BallTray::spawn_balls() {
  engine::App* in = engine::app_of(main_container_);
  if (!in) return;
  engine::App& app = *in;
  int n = static_cast<int>(all_.size());
  int offs = first_column(n);
  int c = 0, r = 0;
  for (ColorGroup* g : all_) {
    if (c >= width_) break;
    auto ball = app.instance_as<Ball>(layouts::kBall);
    if (!ball) return;
    // Added before set_data(), which uses parts the ball binds only on entering the tree.
    Ball* b = main_container_->add_child(std::move(ball));
    b->set_data(cell_position(c + offs, r), g->color, tint(g->color));
    shown_.push_back(g);
    if (++r >= height_) {
      r = 0;
      ++c;
    }
  }
}

ColorGroup* BallTray::find(ColorId color) const {
  auto it = std::find_if(all_.begin(), all_.end(), [color](const ColorGroup* g) { return g->color == color; });
  return it == all_.end() ? nullptr : *it;
}

const ColorGroup* BallTray::group_of(ColorId color) const { return find(color); }

bool BallTray::shown(ColorId color) const {
  return std::any_of(shown_.begin(), shown_.end(), [color](const ColorGroup* g) { return g->color == color; });
}

int BallTray::waiting_groups() const {
  int n = 0;
  for (ColorGroup* g : all_)
    if (g->count > 0 && std::find(shown_.begin(), shown_.end(), g) == shown_.end()) ++n;
  return n;
}

const engine::Color& BallTray::tint(ColorId color) const {
  // Static because a reference is returned; it serves indexes outside the board's colours.
  static const engine::Color none{};
  return color.index >= 0 && color.index < static_cast<int>(colors_.size()) ? colors_[static_cast<std::size_t>(color.index)] : none;
}

std::optional<ColorId> BallTray::restock(ColorId color) {
  ColorGroup* g = find(color);
  if (!g) return std::nullopt;
  g->count = std::max(0, g->count - 1);
  // A count going from 2 to 1 keeps the colour in its cell; from 1 to 0 it falls through to the
  // waiting groups.
  if (g->count > 0) return color;
  // The group has run out: its cell goes to the first group still waiting, if any.
  auto out = std::find_if(shown_.begin(), shown_.end(), [color](const ColorGroup* s) { return s->color == color; });
  if (out != shown_.end()) shown_.erase(out);
  for (ColorGroup* waiting : all_)
    if (waiting->count > 0 && !shown(waiting->color)) {
      shown_.push_back(waiting);
      return waiting->color;
    }
  return std::nullopt;
}

}  // namespace game
