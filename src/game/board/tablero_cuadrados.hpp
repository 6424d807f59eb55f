// The square board `TableroCuadrados`: the model of the 8 × 8 field. It builds the
// level's squares into the board container, colours them, converts between cells and
// screen positions, judges every drop of a ball, and reorders the squares by hue.
#pragma once
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/element.hpp"
#include "game/levels/catalogue.hpp"

namespace game {

class ButtonPiezaBall;
class Cuadrado;

struct Celda {
  int columna = 0, fila = 0;
  bool operator==(const Celda&) const = default;
};

class TableroCuadrados {
 public:
  int width = 8;
  int height = 8;
  float offset = 0;
  float x_start = 0, y_start = 0;
  engine::Element* main_container = nullptr;
  std::vector<engine::Color> colores_cuadrados;
  int piezas_colocadas = 0;
  int numero_huecos = 0;
  std::vector<std::vector<Cuadrado*>> tablero;  // [column][row], nullptr for a hole

  void init(engine::Element* container, int columns, int rows, std::span<const Hueco> huecos, bool colorAleatorio);
  // The screen position of the cell's top-left corner when the drop is accepted.
  std::optional<engine::Vec2> tablero_position_4_pieza(ButtonPiezaBall* ball, engine::Vec2 point, engine::Color color);
  void resize(engine::Element* container);

  engine::Vec2 grid_2_position(Celda c) const;
  engine::Vec2 grid_2_global_position(Celda c) const;
  Celda global_position_2_grid(engine::Vec2 p) const;

  // Reordering of the squares (balls go with their squares).
  void hue_sort();
  void shuffle_ball_colors();
  // Returns the number of passes made.
  int ordenar();
  static bool ordenar_colores_h(const engine::Color& a, const engine::Color& b);
  // The first square of this colour in column order, or nothing.
  std::optional<Celda> buscar_cuadrado_de_color(const engine::Color& c) const;
  bool ordenado_ok() const;
  // One walk of the list against the squares in column order; ordenar repeats it.
  void pass();
  int passes_last() const { return passes_last_; }

  // The numbers assist: every distinct colour of the board numbered from 1 in hue
  // order, highest hue first as the hue sort orders them; colour i has number i + 1.
  // Set by init; a colour keeps its number when the squares are reordered.
  std::vector<engine::Color> colores_numerados;
  void numerar_colores();
  int numero_de(const engine::Color& c) const;  // 0 for a colour the board does not hold

  Cuadrado* at(Celda c) const;
  // Every square cell in column order (holes skipped).
  std::vector<Celda> celdas_en_orden_columnas() const;

 private:
  void spawn_cuadrado(std::span<const Hueco> huecos, const std::vector<engine::Color>& colores);
  void obtener_colores_tablero();
  int passes_last_ = 0;
};

}  // namespace game
