// Power-up tokens `BotonPoder` and their slot `SlotPoder`. A token is dragged out of the
// slot and let go anywhere: every release costs 5 moves and fires its power-up; one that
// takes effect uses the token up, one that does not sends it bouncing home.
#pragma once
#include <optional>

#include "engine/core/animator.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/pictures/textures.hpp"

namespace game {

// What every release of a token costs, in moves.
inline constexpr int kCostePoder = 5;

enum class PODERES { SUFFLE = 0, AUTO_COLOCAR = 1, HUE_SORT = 2, STOP_TIME = 3, MULTIPLICA_PUNTOS = 4 };

class BotonPoder : public engine::Button {
 public:
  explicit BotonPoder(PODERES p = PODERES::SUFFLE) : engine::Button("BotonPoder"), poder(p) {}

  PODERES poder;
  std::optional<engine::Vec2> initial_position;  // home: screen position of the top-left corner
  bool moving = false;

  void ready() override;
  void process(double dt) override;
  void on_press();
  void on_release();
  bool ejecutar_poder();
  bool hue_sort();
  bool shuffle_ball_colors();
  engine::Animator* animator() const { return get_as<engine::Animator>("Animator"); }
};

class SlotPoder : public engine::Sprite {
 public:
  SlotPoder() : engine::Sprite("SlotPoder2", textures::kScorePanel) {}
  void set_initial_position_poder(engine::Vec2 slot);
  BotonPoder* token() const { return find_as<BotonPoder>("BotonPoder"); }
};

}  // namespace game
