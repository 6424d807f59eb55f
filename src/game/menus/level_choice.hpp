// The level choice `LevelChoice` (layout `scenes/ventanas/nivel/SubLevel`): the levels of the chosen colour set as rows of
// numbered level buttons, each with its best rating. A level button records its number
// in global's selection and opens the game screen.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/widgets/button.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/menus/button.hpp"
#include "game/pictures/textures.hpp"
#include "game/ui/names.hpp"

namespace engine {
class App;
class Label;
}  // namespace engine

namespace game {

class StarBadge;

// A finished board in small, behind a rated level's number: one soft cell per square in
// the colours the board is played in, holes left open. A random-colour level shows the
// gradient its board settles into when finished (see reveal.hpp), not the shuffle it is
// played with.
class Thumbnail : public engine::Element {
 public:
  explicit Thumbnail(std::string name = names::kThumbnail) : engine::Element(std::move(name)) {}
  std::array<std::optional<engine::Color>, 64> cells;  // row by row from the top-left
  void draw(engine::DrawList& out, const engine::DrawCmd& base) const override;
};

// The colours of a level's finished board (the default full board when it has no record):
// a picture as drawn, a random board's colours in the gradient its reveal settles into.
// With the seed a board was played with, a random board's gradient is made of the colours
// it was played in, just as its reveal was (the daily card shows the day's board so).
std::array<std::optional<engine::Color>, 64> finished_colors(engine::App& app, const std::string& family, int number,
                                                             std::optional<std::uint64_t> seed = std::nullopt);

class LevelButton : public engine::Button {
 public:
  explicit LevelButton(std::string texture = textures::kLevelTile);
  int number = 1;  // set by the screen as it numbers its buttons
  float top() const { return feedback_.top(); }

  void show_rating(int r);
  const StarBadge& badge() const { return *parts_.badge; }
  // A rated level shows its picture behind its number, which takes a white halo there.
  void show_thumbnail(const std::array<std::optional<engine::Color>, 64>& cells);
  bool shows_thumbnail() const;
  // The level's number, written on the tile.
  void show_number(int n);
  // The mark of the level to play next.
  void mark_next(bool next);
  bool marked_next() const;
  void ready() override;

 private:
  // Its parts in its layout, bound once when it is ready.
  struct Parts {
    StarBadge* badge = nullptr;
    Thumbnail* thumbnail = nullptr;
    engine::Label* number = nullptr;
    engine::Element* next_mark = nullptr;
  };
  Parts parts_;
  PressFeedback feedback_;
};

class LevelChoice : public engine::ColorRect {
 public:
  LevelChoice();
  // Numbers the buttons of `LevelBox/Filas` from 1, row after row, has each show its
  // rating, and colours the title in the chosen set's colours.
  void ready() override;
  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  engine::Label* title_ = nullptr;
  std::vector<LevelButton*> buttons_;  // row after row
};

}  // namespace game
