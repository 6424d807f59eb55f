// Power-up tokens `PowerUpToken` (element `BotonPoder`) and their slot `PowerUpSlot`
// (element `SlotPoder2`). A token is dragged out of the slot and let go anywhere: every release costs 5 moves and fires its power-up; one that
// takes effect uses the token up, one that does not sends it bouncing home.
#pragma once
#include <memory>
#include <optional>

#include "engine/core/animator.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/pictures/textures.hpp"
#include "game/ui/names.hpp"

namespace game {

// What every release of a token costs, in moves.
inline constexpr int kPowerUpCost = 5;

enum class PowerUp { shuffle = 0, auto_place = 1, hue_sort = 2, stop_time = 3, multiply_points = 4 };

class PowerUpToken : public engine::Button {
 public:
  explicit PowerUpToken(PowerUp p = PowerUp::shuffle) : engine::Button(names::kPowerUpToken), power_up(p) {}

  PowerUp power_up;
  std::optional<engine::Vec2> initial_position;  // home: screen position of the top-left corner
  bool moving = false;

  void ready() override;
  void process(double dt) override;
  // Not for the keys once the board is complete: the focus never lands on the token then.
  bool focusable() const override;
  void on_press();
  void on_release();
  bool fire();
  bool hue_sort();
  bool shuffle_ball_colors();
  engine::Animator* animator() const { return animator_; }  // bound once when it is ready

 private:
  engine::Animator* animator_ = nullptr;
};

class PowerUpSlot : public engine::Sprite {
 public:
  PowerUpSlot() : engine::Sprite(names::kPowerUpSlot, textures::kScorePanel) {}
  void set_token_home(engine::Vec2 slot);
  // Takes the token the game starts with; an element of the token's layout that is no
  // token is a fault, and the slot stays empty.
  void hold(std::unique_ptr<engine::Element> token);
  // The token in the slot, until it leaves the screen; nullptr once it has.
  PowerUpToken* token() const { return token_; }

 private:
  PowerUpToken* token_ = nullptr;
};

}  // namespace game
