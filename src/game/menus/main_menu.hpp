// The main menu `MainMenu` (layout and root `Main`), the game's home screen: the title, the way to the colour sets,
// and the mute toggle. The back-button guard knows it by its root's name.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/widgets/sprite.hpp"

namespace game {

class MainMenu : public engine::ColorRect {
 public:
  MainMenu();
  // Brings the toggle into line with global's mute (the toggle's own handler then runs
  // once more with true, which changes nothing).
  void ready() override;
  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)
};

}  // namespace game
