// The daily screen `DailyScreen` (layout `scenes/ventanas/Daily`, root `Daily`): today's
// date, the day's board (its shape until it is played, then the finished picture with
// the day's stars, moves and efficiency), the streak of days in a row and the longest
// one, the way to play the day's board, and, once it is played, a button that copies the
// day's result as one line of text to the clipboard.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/app.hpp"
#include "engine/core/color.hpp"

#include "engine/widgets/sprite.hpp"

namespace game {

// How long "copied" stays after a copy.
inline constexpr double kCopyNoteSeconds = 2.5;
// A long text on the screen shrinks to fit its box, never below this size.
inline constexpr int kTextSmallestPx = 24;

class DailyScreen : public engine::ColorRect {
 public:
  DailyScreen();
  void ready() override;
  void process(double dt) override;  // hides the copy's note once its moment is over
  // Puts the day's result on the clipboard and says whether it went there.
  void copy();
  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)
  // The card's picture: the day's board's squares, row by row, in their colours.
  const std::array<std::optional<engine::Color>, 64>* card_cells() const;

 private:
  void write(const char* name, float width, const std::function<std::string(engine::App*)>& text);
  double note_until_ = 0;
  std::map<std::string, std::string, std::less<>> english_;  // the labels' texts in English, by name
};

}  // namespace game
