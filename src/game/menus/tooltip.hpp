// `Tooltip` (element `tooltip`): a short line under a button that says what the button does,
// shown while a mouse rests over the button or the keyboard's ring is on it (never for a
// touch, which just presses). The line may change with the button's state (sound on or
// off); it stays inside the screen and above everything on it.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/app.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/label.hpp"

namespace game {

// Made as a child of its button, by the button itself: its words come from `text` each
// time it shows.
class Tooltip : public engine::Element {
 public:
  // The words in English; the player reads them in the game's language.
  using Text = std::function<std::string()>;
  explicit Tooltip(Text text);
  void entered() override;  // takes its font from the running game
  void process(double dt) override;
  const std::string& shown_text() const;  // as the player reads them
  const std::string& english_text() const { return english_; }

 private:
  void place(engine::App& app, engine::Button& owner);
  engine::Label* label_ = nullptr;  // its words, its own
  Text text_;
  std::string english_;
};

// The tooltip shown on the screen, or none.
const Tooltip* shown_tooltip(const engine::Element& screen);
// Its words for the state: `tooltip` in English, `tooltip_shown` as the player reads them
// (null while none shows).
void describe_tooltip(const engine::Element& screen, nlohmann::json& out);

}  // namespace game
