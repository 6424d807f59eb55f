// `SetButton`: one colour set on the colour-set screen, in its family's colours,
// with the set's rating on its badge. Activating it records the set in global's
// selection and opens the level selection.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/widgets/button.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/menus/button.hpp"
#include "game/pictures/textures.hpp"

namespace engine {
class Label;
}

namespace game {

class StarBadge;

// A set's count of stars: this large, this far from the tile's sides, smaller for a long
// word down to this size.
inline constexpr int kTallyPx = 28;
inline constexpr float kTallyMargin = 16;
inline constexpr int kTallySmallestPx = 24;

class SetButton : public engine::Button {
 public:
  // `family`: the family key of the button's set, set by the layout.
  explicit SetButton(std::string family = {}, std::string texture = textures::kSquareTile);
  std::string family;
  float top() const { return feedback_.top(); }

  // Shows rating r on the badge (see star_badge.hpp).
  void show_rating(int r);
  const StarBadge& badge() const { return *parts_.badge; }
  // The set's stars of the most it can give, and the mark of a set all gold; laid out
  // again for the tile's other shape when the screen turns (lay_out_tally).
  void show_tally(int stars, bool all_gold);
  void lay_out_tally() { show_tally(tally_stars_, all_gold_); }
  void ready() override;

 private:
  // Its parts in its layout, bound once when it is ready.
  struct Parts {
    StarBadge* badge = nullptr;
    engine::Element* tally = nullptr;  // the star and its count along the foot
    engine::Element* tally_star = nullptr;
    engine::Label* tally_count = nullptr;
    engine::Element* gold_frame = nullptr;
    // A tile shows its set's number or, the rainbow's, a word a label a letter: each
    // optional, nullptr on a tile without it.
    engine::Label* number = nullptr;
    engine::Element* letters = nullptr;
  };
  void bind_parts();
  void paint_letters();
  Parts parts_;
  PressFeedback feedback_;
  int tally_stars_ = 0;
  bool all_gold_ = false;
};

// The colour-set screen `SetChoice` (layout and root `Colores`): tells the scripting which badge each set
// shows, and each set's stars.
class SetChoice : public engine::ColorRect {
 public:
  SetChoice();
  void ready() override;  // its buttons, and their tallies laid out again at a turn
  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  std::vector<SetButton*> buttons_;  // in the layout's order
};

}  // namespace game
