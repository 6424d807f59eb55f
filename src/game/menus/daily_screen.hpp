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
#include "game/daily/daily_record.hpp"
#include "game/daily/rotation.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class StarBadge;
class Thumbnail;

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
  // The screen's parts in its layout, bound once by their names when it is built.
  struct Parts {
    engine::Label* date = nullptr;
    Thumbnail* thumbnail = nullptr;  // the day's board on its card
    StarBadge* badge = nullptr;
    engine::Label* result = nullptr;
    engine::Label* streak = nullptr;
    engine::Label* best = nullptr;
    engine::Button* play = nullptr;
    engine::Button* copy = nullptr;
    engine::Label* note = nullptr;  // "copied"
  };
  void bind_parts();
  void show_card(engine::App& a, const DailyBoard& board, const std::optional<DailyResult>& result);
  // A label's text in the player's language, and in English for the state under `key`.
  void write(engine::Label& label, const char* key, float width, const std::function<std::string(engine::App*)>& text);
  Parts parts_;
  double note_until_ = 0;
  std::map<std::string, std::string, std::less<>> english_;  // the labels' texts in English, by name
};

}  // namespace game
