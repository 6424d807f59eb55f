// The level selection `SubLevel`: the levels of the chosen colour set as rows of
// numbered level buttons, each with its best rating. A level button records its number
// in global's selection and opens the game screen.
#pragma once
#include "engine/widgets/button.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/menus/button.hpp"

namespace game {

class SubLevelButton : public engine::Button {
 public:
  explicit SubLevelButton(std::string texture = "tile:0.26");
  int nivel = 1;  // set by the screen as it numbers its buttons
  float top() const { return feedback_.top(); }

  void mostrar_estrellas(int r);
  void ready() override;

 private:
  PressFeedback feedback_;
};

class SubLevel : public engine::ColorRect {
 public:
  SubLevel();
  // Numbers the buttons of `LevelBox/Filas` from 1, row after row, has each show its
  // rating, and colours the title in the chosen set's colours.
  void ready() override;
  void describe(nlohmann::json& out) const override;
};

}  // namespace game
