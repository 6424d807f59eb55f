// The numbers toggle `NumbersToggle` (element `numeros`): pressed means every colour of the
// board carries its number. It shows and writes the setting kept in `Settings`; while it
// is off a slash lies over its "123".
#pragma once
#include <memory>

#include "engine/app.hpp"
#include "engine/widgets/button.hpp"

namespace game {

class NumbersToggle : public engine::Button {
 public:
  NumbersToggle();
  // Takes the setting's state, then writes every change of it.
  void ready() override;

 private:
  engine::Element* strike_ = nullptr;  // the slash while it is off, bound once when it is ready
};

// The toggle as the main menu and the game screen show it: a white tile of `side`
// pixels with "123" in ink, and its slash.
std::unique_ptr<NumbersToggle> make_numbers_toggle(engine::App& app, float side);

}  // namespace game
