// `Square` (element `Cuadrado`), one square of the board: a rounded tile whose own tint
// is the colour its identity is drawn in (the board's model knows the identity), the ball
// bound to it, its points, and its score pop-up ("+100" growing and fading, and a flash).
#pragma once
#include "engine/core/animator.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/pictures/textures.hpp"
#include "game/ui/names.hpp"

namespace game {

class Ball;

class Square : public engine::Sprite {
 public:
  Square() : engine::Sprite(names::kSquare, textures::kSquareTile) {}

  Ball* ball = nullptr;
  int points = 100;

  void ready() override;
  void show_points();

  // Its parts in its layout, bound once when it is ready (nullptr before that).
  engine::Element* points_popup() const { return parts_.points_popup; }
  engine::Sprite* flash() const { return parts_.flash; }
  engine::Label* number() const { return parts_.number; }  // the numbers assist's
  engine::Animator* animator() const { return parts_.animator; }
  void draw(engine::DrawList& out, const engine::DrawCmd& base) const override;

 private:
  struct Parts {
    engine::Sprite* flash = nullptr;
    engine::Element* points_popup = nullptr;
    engine::Label* points_label = nullptr;
    engine::Label* number = nullptr;
    engine::Animator* animator = nullptr;
  };
  Parts parts_;
};

}  // namespace game
