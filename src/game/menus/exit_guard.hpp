// The exit guard `ExitGuard` (element `timerSalir`): the back-button guard, a process-wide object with its own drawing
// layer above every screen. A first back request only shows a notice for a second; a
// second one within that second goes home to the main menu, or quits when the main menu
// is showing.
#pragma once
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/app.hpp"
#include "engine/core/timer.hpp"

namespace engine {
class Label;
class Popup;
}  // namespace engine

namespace game {

inline constexpr double kExitGuardSeconds = 1.0;
// The notice's text size, and how small a long one may get; it keeps this far in from
// the ends of its pill.
inline constexpr int kNoticePx = 30;
inline constexpr int kNoticeSmallestPx = 24;
inline constexpr float kNoticeMargin = 48;

// What the notice says, in English: the way the player asked, said again, and what a
// second time does there (`leaves`: it leaves the game, from the main menu; else it goes to
// the main menu).
std::string back_notice(engine::BackFrom from, bool leaves);

class ExitGuard : public engine::Element {
 public:
  ExitGuard();  // with its one-shot timer `timerSalir`
  bool armed = false;  // armed: from a first request until its second is over

  // The window's close request, Escape and the phone's back key all land here.
  void request(engine::BackFrom from = engine::BackFrom::back_key);
  bool notice_shown() const;

  void entered() override;
  void ready() override;
  // Keeps the notice where the current screen wants it while it is shown.
  void process(double dt) override;
  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  // Its parts in its layout, bound once when it is ready; the timer is its own.
  struct Parts {
    engine::Popup* popup = nullptr;
    engine::Label* notice = nullptr;
    engine::Label* second_line = nullptr;
  };
  Parts parts_;
  engine::Timer* timer_ = nullptr;
  void fit_to_window();
  void place_notice();
  void lay_out_notice(engine::Vec2 place);
  // Shows the notice's English text in the player's language.
  void say(const std::string& english);
  std::string notice_english_;     // the notice's English text
  std::string notice_shown_text_;  // as the player reads it
  std::optional<std::pair<engine::Vec2, std::string>> laid_out_;  // the place and text it was laid out for
};

// Creates the guard under the app's root (its look from the layout "timerSalir": the
// notice pop-up in its layer) and makes it the app's back request handler.
void make_exit_guard(engine::App& app);

ExitGuard* exit_guard(engine::App& app);

}  // namespace game
