#include "game/board/ball_tray.hpp"

#include <algorithm>

#include "engine/app.hpp"
#include "game/board/ball.hpp"
#include "game/board/square_board.hpp"
#include "game/ui/paths.hpp"

namespace game {

void BallTray::init(engine::Element* container, int columns, int rows, const SquareBoard& board) {
  main_container = container;
  width = std::max(0, columns);
  height = std::max(1, rows);
  // The container's side along the columns, shared out among them.
  const float along = container ? (across ? container->size().x : container->size().y) : 0.0f;
  offset = width > 0 ? along / static_cast<float>(width) : 0.0f;
  make_groups(board.square_colors);
  spawn_balls();
}

void BallTray::make_groups(const std::vector<engine::Color>& colors) {
  groups_.clear();
  all_groups.clear();
  shown_groups.clear();
  for (const engine::Color& c : colors) {
    float hue = c.h();
    auto it = std::find_if(groups_.begin(), groups_.end(), [hue](const auto& g) { return g->color.h() == hue; });
    if (it != groups_.end()) {
      (*it)->count += 1;
    } else {
      groups_.push_back(std::make_unique<ColorGroup>(ColorGroup{c, 1}));
    }
  }
  for (auto& g : groups_) all_groups.push_back(g.get());
  engine::App* app = engine::app_of(main_container);
  if (app) app->random().shuffle(all_groups);
}

engine::Vec2 BallTray::cell_position(int column, int row) const {
  const engine::Vec2 along{offset * static_cast<float>(column), offset * static_cast<float>(row)};
  return across ? along : engine::Vec2{along.y, along.x};
}

int BallTray::first_column(int n) const {
  int offs = (width - n / height) / 2;
  return offs < 0 ? 0 : offs;
}

void BallTray::spawn_balls() {
  engine::App* in = engine::app_of(main_container);
  if (!in) return;
  engine::App& app = *in;
  int n = static_cast<int>(all_groups.size());
  int offs = first_column(n);
  int c = 0, r = 0;
  for (ColorGroup* g : all_groups) {
    if (c >= width) break;
    auto ball = app.instance_as<Ball>(layouts::kBall);
    if (!ball) return;
    Ball* b = main_container->add_child(std::move(ball));
    b->set_data(cell_position(c + offs, r), g->color);
    shown_groups.push_back(g);
    if (++r >= height) {
      r = 0;
      ++c;
    }
  }
}

int BallTray::waiting_groups() const {
  int n = 0;
  for (ColorGroup* g : all_groups)
    if (g->count > 0 && std::find(shown_groups.begin(), shown_groups.end(), g) == shown_groups.end()) ++n;
  return n;
}

}  // namespace game
