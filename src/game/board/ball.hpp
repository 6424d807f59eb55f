// `Ball` (element `PiezaBall`): one coloured ball of the tray, the piece the player
// moves. Frame table of one drag:
//   press                 -> moving: the ball's centre follows the pointer, the trail is fed
//   release, refused      -> wrong sound, bounce back to the tray cell (0.5 s)
//   release, accepted     -> correct sound, elastic glide onto the cell (0.5 s), the tray
//                            restocked at once, the ball disabled
//   animation finished    -> trail emptied; a refused ball is in its cell again
#pragma once
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/animator.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "engine/widgets/sprite.hpp"
#include "engine/widgets/trail_line.hpp"
#include "game/board/board_model.hpp"
#include "game/ui/names.hpp"

namespace game {

class Ball : public engine::Button {
 public:
  Ball() : engine::Button(names::kBall) {}

  std::optional<engine::Vec2> initial_position;  // the tray cell, relative to the tray container
  bool moving = false;
  bool trail_move = false;
  int trail_length = 20;

  // Its tray cell, its colour's identity and the colour it is drawn in.
  void set_data(engine::Vec2 position, ColorId color, engine::Color tint);
  // The identity of its colour, by which the board judges it.
  ColorId color_id() const { return color_; }
  // The colour it is drawn in.
  engine::Color color() const;
  bool placed() const { return placed_; }

  // Handlers.
  void entered() override;
  void ready() override;
  void process(double dt) override;
  void on_press();
  void on_release();
  void on_animation_finished();

  void move_trail();
  // After an accepted drop: the tray's next ball takes this ball's cell, if one is due.
  void restock_tray();
  // The board moves a placed ball with its square: straight to the cell, glide or not.
  void place_at(engine::Vec2 global_pos);

  // Its parts in its layout, bound when it first enters the tree (it is made in the tray,
  // which is in the tree): nullptr only before that.
  engine::Sprite* ball() const { return parts_.ball; }
  engine::TrailLine* trail() const { return parts_.trail; }
  engine::Label* number() const { return parts_.number; }  // the numbers assist's
  engine::SoundPlayer* sound() const { return parts_.sound; }
  engine::Animator* animator() const { return parts_.animator; }

  void describe_into(nlohmann::json& out) const;

 private:
  // A fresh ball of this colour in this ball's cell, drawn over it.
  Ball* spawn_sibling(ColorId color, engine::Color tint);
  struct Parts {
    engine::Sprite* ball = nullptr;
    engine::TrailLine* trail = nullptr;
    engine::Label* number = nullptr;
    engine::SoundPlayer* sound = nullptr;
    engine::Animator* animator = nullptr;
  };
  Parts parts_;
  ColorId color_;
  bool placed_ = false;
};

}  // namespace game
