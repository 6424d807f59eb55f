// One square of the board: a rounded tile whose own tint is its colour, the ball bound
// to it, its points, and its score pop-up ("+100" growing and fading, and a flash).
#pragma once
#include "engine/core/animator.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/pictures/textures.hpp"

namespace game {

class ButtonPiezaBall;

class Cuadrado : public engine::Sprite {
 public:
  Cuadrado() : engine::Sprite("Cuadrado", textures::kSquareTile) {}

  ButtonPiezaBall* pelota = nullptr;
  int puntuacion = 100;

  void ready() override;
  void mostrar_puntuacion();

  engine::Element* puntos() const { return get("Puntos"); }
  engine::Sprite* efecto() const { return get_as<engine::Sprite>("efecto"); }
  engine::Animator* animator() const { return get_as<engine::Animator>("Animator"); }
  void draw(engine::DrawList& out, const engine::DrawCmd& base) const override;
};

}  // namespace game
