// The navigation button `Button`: shows the press feedback while held and, when
// activated, switches to the screen of its layout path `load_scene`.
#pragma once
#include <string>

#include "engine/widgets/button.hpp"

namespace game {

// Press feedback shared by every navigation and selection button: while held the button
// is tinted "9c9c9c" and its top edge is 5 pixels lower; on release both come back.
class PressFeedback {
 public:
  void attach(engine::Button& b);  // remembers `top` now
  float top = 0;
};

class Button : public engine::Button {
 public:
  explicit Button(std::string name = "Button", std::string load_scene = {}, std::string texture = "tile:0.3");
  std::string load_scene;
  float top() const { return feedback_.top; }
  void ready() override;

 private:
  PressFeedback feedback_;
};

}  // namespace game
