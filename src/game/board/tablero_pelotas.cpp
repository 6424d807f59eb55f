/*
 * Gathers the board's colours into groups by hue and lays one ball for each group on a grid,
 * column by column. The order in init matters: sizes first, then groups, then balls. groups_ owns
 * the groups, while the other two lists only point into it.
 */
#include "game/board/tablero_pelotas.hpp"

#include <algorithm>

#include "engine/app.hpp"
#include "game/board/button_pieza_ball.hpp"
#include "game/board/tablero_cuadrados.hpp"
#include "game/layouts/paths.hpp"

namespace game {

void TableroPelotas::init(engine::Element* container, int columns, int rows, const TableroCuadrados& board) {
  main_container = container;
  width = std::max(0, columns);
  // At least one row, because first_column divides by height.
  height = std::max(1, rows);
  offset = (container && width > 0) ? container->size().x / static_cast<float>(width) : 0.0f;
  obter_colores(board.colores_cuadrados);
  spawn_pieza();
}

void TableroPelotas::obter_colores(const std::vector<engine::Color>& colores) {
  groups_.clear();
  todos_colores_pelotas.clear();
  colores_pelotas.clear();
  for (const engine::Color& c : colores) {
    float hue = c.h();
    // Hues must match exactly, and a group keeps the colour that came first: hues 10, 40, 10 give
    // two groups with counts 2 and 1.
    auto it = std::find_if(groups_.begin(), groups_.end(), [hue](const auto& g) { return g->color.h() == hue; });
    if (it != groups_.end()) {
      (*it)->count += 1;
    } else {
      groups_.push_back(std::make_unique<GrupoColor>(GrupoColor{c, 1}));
    }
  }
  for (auto& g : groups_) todos_colores_pelotas.push_back(g.get());
  engine::App* app = engine::app_of(main_container);
  if (app) app->random().shuffle(todos_colores_pelotas);
}

int TableroPelotas::first_column(int n) const {
  // Centres the full columns: width 8, height 2 and 6 balls give (8 - 3) / 2 = 2.
  int offs = (width - n / height) / 2;
  return offs < 0 ? 0 : offs;
}

void TableroPelotas::spawn_pieza() {
  engine::App* in = engine::app_of(main_container);
  if (!in) return;
  engine::App& app = *in;
  int n = static_cast<int>(todos_colores_pelotas.size());
  int offs = first_column(n);
  int c = 0, r = 0;
  for (GrupoColor* g : todos_colores_pelotas) {
    // Groups left over when the grid is full stay out of colores_pelotas, which is how
    // waiting_groups finds them.
    if (c >= width) break;
    auto ball = app.instance_as<ButtonPiezaBall>(layouts::kPiezaBall);
    if (!ball) return;
    ButtonPiezaBall* b = main_container->add_child(std::move(ball));
    b->set_data({offset * static_cast<float>(c + offs), offset * static_cast<float>(r)}, g->color);
    colores_pelotas.push_back(g);
    if (++r >= height) {
      r = 0;
      ++c;
    }
  }
}

int TableroPelotas::waiting_groups() const {
  int n = 0;
  for (GrupoColor* g : todos_colores_pelotas)
    if (g->count > 0 && std::find(colores_pelotas.begin(), colores_pelotas.end(), g) == colores_pelotas.end()) ++n;
  return n;
}

}  // namespace game
