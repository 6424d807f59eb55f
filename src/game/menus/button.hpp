// The navigation button `Button`: shows the press feedback while held and, when
// activated, switches to the screen of its layout path `load_scene`.
#pragma once
#include <string>

#include "engine/app.hpp"
#include "engine/widgets/button.hpp"
#include "game/pictures/textures.hpp"

namespace game {

// The click of a press: one process-wide sound player, so that a press that opens another
// screen is still heard to its end. Muted with every other sound.
inline constexpr const char* kClickPlayer = "clic";
void make_click(engine::App& app);

// Press feedback shared by every navigation and selection button: while held the button
// is tinted "9c9c9c" and its top edge is 5 pixels lower; on release both come back. The
// edge moves by 5 pixels from wherever the layout has the button at that moment, so a
// resize before or during a press (which may move the button) never leaves it out of place.
// A press also clicks.
class PressFeedback {
 public:
  void attach(engine::Button& b);
  // The button's top edge at rest, where the layout puts it now.
  float top() const;

 private:
  engine::Button* button_ = nullptr;
  bool sunk_ = false;  // the top edge is 5 pixels lower
};

class Button : public engine::Button {
 public:
  explicit Button(std::string name = "Button", std::string load_scene = {}, std::string texture = textures::kButtonTile);
  std::string load_scene;
  float top() const { return feedback_.top(); }
  void ready() override;

 private:
  PressFeedback feedback_;
};

}  // namespace game
