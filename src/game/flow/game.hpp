// The game screen `Game`: runs one level from its set-up to its completion — builds the
// board and the tray from the level record, keeps the scoreboard up to date, notices
// when every square holds a ball, shows the picture's name with the completion sound,
// and when that sound has ended switches to the results screen.
#pragma once
#include "engine/widgets/sprite.hpp"
#include "game/board/board_host.hpp"
#include "game/board/tablero_cuadrados.hpp"
#include "game/board/tablero_pelotas.hpp"

namespace game {

inline constexpr int tablero_width = 8;
inline constexpr int tablero_height = 8;
inline constexpr int piezas_width = 8;
inline constexpr int piezas_height = 2;

class Game : public engine::ColorRect, public BoardHost {
 public:
  Game();

  TableroCuadrados Cuadrados;
  TableroPelotas Pelotas;
  bool nivel_completado = false;

  TableroCuadrados& cuadrados() override { return Cuadrados; }
  TableroPelotas& pelotas() override { return Pelotas; }

  void ready() override;    // the set-up
  void process(double dt) override;  // the frame step
  void completion();
  void on_sound_finished();
  void resize();
  void init_poderes();

  void describe(nlohmann::json& out) const override;
};

}  // namespace game
