// The main menu `MainMenu` (layout and root `Main`), the game's home screen: the title, the way to the colour sets,
// the mute toggle, every star earned and the way to the gallery. The back-button guard knows it by its root's name.
#pragma once
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/widgets/sprite.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

// The frames the total of stars may wait for the ratings without a read that waits.
inline constexpr std::uint64_t kTotalPatienceFrames = 10;

class MainMenu : public engine::ColorRect {
 public:
  MainMenu();
  // Brings the toggle into line with global's mute (the toggle's own handler then runs
  // once more with true, which changes nothing).
  void ready() override;
  void process(double dt) override;
  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  // The screen's parts in its layout, bound once by their names when it is built.
  struct Parts {
    engine::Button* mute = nullptr;
    engine::Button* numbers_toggle = nullptr;
    engine::Label* stars_total = nullptr;
    engine::Label* streak = nullptr;
  };
  void bind_parts();
  void show_total();
  Parts parts_;
  bool total_shown_ = false;
};

}  // namespace game
