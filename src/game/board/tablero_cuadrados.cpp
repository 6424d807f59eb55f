/*
 * Runs the board with the square elements themselves as its state: tablero tells which square sits
 * in which cell, and a square's own tint is the colour used for matching, numbering and sorting.
 * init sets the geometry, spawns the squares, reads their colours back and numbers them, in that
 * order. Drops bind a ball to a square and update the counters in Global. The rearranging methods
 * first reorder colores_cuadrados, the wanted colours in column order, and then move the squares
 * until they follow it.
 */
#include "game/board/tablero_cuadrados.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app.hpp"
#include "game/board/button_pieza_ball.hpp"
#include "game/board/cuadrado.hpp"
#include "game/colors/colormap.hpp"
#include "game/layouts/paths.hpp"
#include "game/state/global.hpp"

namespace game {

using engine::Color;
using engine::Vec2;

void TableroCuadrados::init(engine::Element* container, int columns, int rows, std::span<const Hueco> huecos,
                            bool colorAleatorio) {
  main_container = container;
  piezas_colocadas = 0;
  Vec2 origin = container ? container->global_position() : Vec2{};
  x_start = origin.x;
  y_start = origin.y;
  width = std::max(0, columns);
  height = std::max(0, rows);
  offset = (container && width > 0) ? container->size().x / static_cast<float>(width) : 0.0f;

  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Must precede the subtraction below, which is unsigned and would wrap for a pattern longer than
  // the board.
  if (huecos.size() > cells) huecos = huecos.first(cells);
  // With 64 cells and 60 entries the count starts at 4; if 3 entries are absent it reaches 7,
  // leaving n = 57 squares.
  numero_huecos = static_cast<int>(cells - huecos.size());  // a short pattern: the missing cells are holes
  std::vector<Color> fijos;
  for (const Hueco& h : huecos) {
    if (!h.present()) {
      ++numero_huecos;
      continue;
    }
    // Gathered for present entries only, in row order, the same order in which spawn_cuadrado
    // hands colours out.
    if (!colorAleatorio) fijos.push_back(color_de_texto(h.color));
  }
  int n = static_cast<int>(cells) - numero_huecos;

  std::vector<Color> colores;
  engine::App* app = engine::app_of(container);
  RandomColor* rc = app ? random_color(*app) : nullptr;
  if (colorAleatorio) {
    std::string family = (app && global(*app)) ? global(*app)->nivel_select.color : std::string{};
    if (rc) colores = rc->generate(family, n, true);
  } else {
    colores = rc ? rc->adaptar_colores(fijos) : fijos;
  }
  // Brings the list to exactly n colours, also when no generator is running, so that
  // spawn_cuadrado can take one per square without a range test.
  colores.resize(static_cast<std::size_t>(n), Color{0.75f, 0.25f, 0.25f, 1});

  tablero.assign(static_cast<std::size_t>(width), std::vector<Cuadrado*>(static_cast<std::size_t>(height), nullptr));
  spawn_cuadrado(huecos, colores);
  // Reads the tints of the spawned squares, so it has to follow the spawning; the numbering in
  // turn needs the list it makes.
  obtener_colores_tablero();
  numerar_colores();
}

// Lists the distinct colours by falling hue; a colour's number is its place in that list plus one.
// Hues 0.6, 0.6, 0.3, 0.1, where the first two are one colour, give the numbers 1, 2 and 3. It
// runs from init alone, so a colour keeps its number when squares move.
void TableroCuadrados::numerar_colores() {
  std::vector<Color> orden = colores_cuadrados;
  std::stable_sort(orden.begin(), orden.end(), ordenar_colores_h);
  colores_numerados.clear();
  for (const Color& c : orden)
    if (std::find(colores_numerados.begin(), colores_numerados.end(), c) == colores_numerados.end())
      colores_numerados.push_back(c);
}

int TableroCuadrados::numero_de(const Color& c) const {
  // Compares whole colours, not hues: two colours of equal hue have separate numbers. A colour not
  // on the board gives 0.
  auto it = std::find(colores_numerados.begin(), colores_numerados.end(), c);
  return it == colores_numerados.end() ? 0 : static_cast<int>(it - colores_numerados.begin()) + 1;
}

void TableroCuadrados::spawn_cuadrado(std::span<const Hueco> huecos, const std::vector<Color>& colores) {
  engine::App* in = engine::app_of(main_container);
  if (!in) return;
  engine::App& app = *in;
  // Counts squares, not cells: it stays put on a hole, so the next square takes the next colour.
  std::size_t k = 0;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      // Row order, as the pattern is stored: with a width of 8, column 2 of row 1 is entry 10. The
      // grid itself is indexed by column first.
      std::size_t idx = static_cast<std::size_t>(r * width + c);
      if (idx >= huecos.size() || !huecos[idx].present()) continue;
      auto sq = app.instance_as<Cuadrado>(layouts::kCuadrado);
      // Stops at the first square that cannot be made; the remaining cells stay nullptr and count
      // as holes in celdas_en_orden_columnas.
      if (!sq) return;
      sq->set_position(grid_2_position({c, r}));
      sq->set_self_modulate(colores[k++]);
      tablero[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = main_container->add_child(std::move(sq));
    }
  }
}

void TableroCuadrados::obtener_colores_tablero() {
  colores_cuadrados.clear();
  // at() needs no null test here because the list holds occupied cells only.
  for (Celda cell : celdas_en_orden_columnas()) colores_cuadrados.push_back(at(cell)->self_modulate());
}

// This order gives the index in colores_cuadrados its meaning: entry i is the colour wanted on the
// i-th occupied cell.
std::vector<Celda> TableroCuadrados::celdas_en_orden_columnas() const {
  std::vector<Celda> out;
  for (int c = 0; c < width; ++c)
    for (int r = 0; r < height; ++r)
      if (at({c, r})) out.push_back({c, r});
  return out;
}

// A hole and a cell off the board both give nullptr, so a caller that must tell them apart has to
// test the range itself.
Cuadrado* TableroCuadrados::at(Celda c) const {
  if (c.columna < 0 || c.fila < 0 || c.columna >= static_cast<int>(tablero.size())) return nullptr;
  const auto& col = tablero[static_cast<std::size_t>(c.columna)];
  if (c.fila >= static_cast<int>(col.size())) return nullptr;
  return col[static_cast<std::size_t>(c.fila)];
}

Vec2 TableroCuadrados::grid_2_position(Celda c) const {
  return {offset * static_cast<float>(c.columna), offset * static_cast<float>(c.fila)};
}

Vec2 TableroCuadrados::grid_2_global_position(Celda c) const {
  return {x_start + offset * static_cast<float>(c.columna), y_start + offset * static_cast<float>(c.fila)};
}

Celda TableroCuadrados::global_position_2_grid(Vec2 p) const {
  // Avoids dividing by a zero cell size; the drop code then takes the point as off the board.
  if (offset <= 0) return {-1, -1};
  // Rounding down keeps points left of or above the board negative: with x_start 20 and cells of
  // 40, x = 10 gives -0.25 and so column -1, not 0.
  return {static_cast<int>(std::floor((p.x - x_start) / offset)), static_cast<int>(std::floor((p.y - y_start) / offset))};
}

std::optional<Vec2> TableroCuadrados::tablero_position_4_pieza(ButtonPiezaBall* ball, Vec2 point, Color color) {
  Celda cell = global_position_2_grid(point);
  // Returns before the counter below, so a ball let go outside the board costs no move.
  if (cell.columna < 0 || cell.columna >= width || cell.fila < 0 || cell.fila >= height) return std::nullopt;
  engine::App* app = engine::app_of(main_container);
  Global* g = app ? global(*app) : nullptr;
  if (g) g->movimientos += 1;  // every drop on the board is a move
  Cuadrado* sq = at(cell);
  // Fails on a hole, on a square that already has a ball and on another colour. The bound ball is
  // what marks a square as filled, so setting pelota below closes it to later drops.
  if (sq && sq->pelota == nullptr && sq->self_modulate() == color) {
    sq->pelota = ball;
    sq->mostrar_puntuacion();
    // Without a Global the drop is judged and the ball bound just the same; only the moves and
    // points go uncounted.
    if (g) g->puntuacion += sq->puntuacion;
    piezas_colocadas += 1;
    return grid_2_global_position(cell);
  }
  return std::nullopt;
}

// Follows the container's new origin but keeps the cell size from init, and moves no square.
void TableroCuadrados::resize(engine::Element* container) {
  if (!container) return;
  Vec2 origin = container->global_position();
  x_start = origin.x;
  y_start = origin.y;
}

// ---------------------------------------------------------------- reordering

bool TableroCuadrados::ordenar_colores_h(const Color& a, const Color& b) { return a.h() > b.h(); }

void TableroCuadrados::hue_sort() {
  // Sorts the wanted order, not the squares, which move in ordenar. Being stable, it leaves
  // colours of equal hue in their earlier order.
  std::stable_sort(colores_cuadrados.begin(), colores_cuadrados.end(), ordenar_colores_h);
  ordenar();
}

void TableroCuadrados::shuffle_ball_colors() {
  engine::App* app = engine::app_of(main_container);
  // A shuffle only permutes the list, so it still asks for the colours the board has. Without an
  // app the list is unchanged and ordenar still makes a pass.
  if (app) app->random().shuffle(colores_cuadrados);
  ordenar();
}

std::optional<Celda> TableroCuadrados::buscar_cuadrado_de_color(const Color& c) const {
  // Looks at the grid afresh on each call, so within a pass it sees the swaps already made.
  for (Celda cell : celdas_en_orden_columnas())
    if (at(cell)->self_modulate() == c) return cell;
  return std::nullopt;
}

bool TableroCuadrados::ordenado_ok() const {
  std::vector<Celda> cells = celdas_en_orden_columnas();
  // Keeps the index into colores_cuadrados in range in the loop below.
  if (cells.size() != colores_cuadrados.size()) return false;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (at(cells[i])->self_modulate() != colores_cuadrados[i]) return false;
  return true;
}

void TableroCuadrados::pass() {
  // Stays valid for the whole pass, since swaps exchange two occupied cells and holes stay where
  // they are.
  std::vector<Celda> cells = celdas_en_orden_columnas();
  for (std::size_t i = 0; i < colores_cuadrados.size() && i < cells.size(); ++i) {
    Celda a = cells[i];
    // Takes the first match even if that square was already placed. Squares B A A with target A A
    // B become A B A, then B A A, then A A B: the second step undoes the first, and the third
    // completes the order.
    std::optional<Celda> found = buscar_cuadrado_de_color(colores_cuadrados[i]);
    if (!found || *found == a) continue;
    Celda b = *found;
    // Both pointers are fetched before the grid entries trade places, and both squares are
    // repositioned before their balls read global_position.
    Cuadrado* sa = at(a);
    Cuadrado* sb = at(b);
    sa->set_position(grid_2_position(b));
    sb->set_position(grid_2_position(a));
    std::swap(tablero[static_cast<std::size_t>(a.columna)][static_cast<std::size_t>(a.fila)],
              tablero[static_cast<std::size_t>(b.columna)][static_cast<std::size_t>(b.fila)]);
    // A placed ball jumps with its square to the square's new cell.
    for (Cuadrado* sq : {sa, sb})
      if (sq->pelota) sq->pelota->colocar_en(sq->global_position());
  }
}

int TableroCuadrados::ordenar() {
  // The hue order settles after at most one pass per colour block; a shuffled order
  // with repeated colours has no such bound, so the passes are capped.
  const int limit = std::max(1, static_cast<int>(colores_cuadrados.size())) + 1;
  int passes = 0;
  do {
    pass();
    ++passes;
  } while (!ordenado_ok() && passes < limit);
  passes_last_ = passes;
  return passes;
}

}  // namespace game
