// The results screen `ResultsScreen` (layout and root `Perder`): names the level in its colour set's colours, fills the
// bar up to the level's efficiency, awards bronze, silver and gold as the bar passes 50,
// 75 and 95, and once every animation on it is over shows the interstitial, reveals the
// home, retry and next buttons (`home`, `reintentar`, `siguiente`), and hands the star
// count to `global`.
#pragma once
#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/animator.hpp"
#include "engine/widgets/sprite.hpp"
#include "engine/widgets/trail_line.hpp"
#include "game/assets.hpp"
#include "game/menus/button.hpp"
#include "game/ui/names.hpp"

namespace game {

struct StarTier {
  const char* star;    // the star element
  const char* holder;  // the element that holds it
  double threshold;    // bar value from which it is earned
  const char* sound;
};

// Judged in this order every frame, so a frame that passes two thresholds shows both,
// bronze first, and only the later chime is heard.
inline constexpr std::array<StarTier, 3> kStarTiers{{
    {names::kBronze, "Star3", 50.0, sounds::kRise01},
    {names::kSilver, "Star2", 75.0, sounds::kRise02},
    {names::kGold, "Star1", 95.0, sounds::kRise03},
}};

inline constexpr double kBarSeconds = 3.0;
inline constexpr double kFlashSeconds = 1.0;
inline constexpr int kAdPauseMs = 500;
// A long title shrinks to fit inside its box, this far from its ends, down to this size.
inline constexpr float kTitleMargin = 24;
inline constexpr int kTitleSmallestPx = 48;

// Squares ÷ moves in percent. A board without squares completes before any move, so
// with no move made nothing was wasted: 100.
double efficiency(int total_squares, int moves);
// The stars the results screen awards a finished board: the bar fills up to the
// efficiency (as the bar holds it) and a star is shown for every threshold it reaches.
int stars_earned(int total_squares, int moves);

// The next button (`siguiente`): opens the next level of the same colour set (after level 25, the level
// choice), with the press feedback of every navigation button. A level without a record
// (purple 15) plays as the game screen's default board, as from its level button. After the
// daily board it opens the daily screen.
class NextButton : public Button {
 public:
  NextButton();
  void ready() override;
};

class ResultsScreen : public engine::ColorRect {
 public:
  ResultsScreen();

  engine::ProgressBar* progress_bar = nullptr;
  int earned = 0;                // stars shown on this screen (not the stars table of `global`)
  bool animation_ended = false;  // an animation ended since the last finish step
  double efficiency = 0;         // what the bar is filling up to

  engine::Animator* animator() const { return animator_; }

  void ready() override;             // the set-up
  void process(double dt) override;  // the frame step
  void show_star(const StarTier& tier, engine::Element* star, engine::Color fade);
  void finish();  // the pause, then (see finish_after_pause) the rest of the finish step

  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  void finish_after_pause();  // the interstitial, the buttons and the rating

  engine::Animator* animator_ = nullptr;
  engine::Animator* entrance_ = nullptr;  // the buttons' pop-in; apart, so it never re-arms the finish
  std::string label_;  // the title in English: "red 7"
};

}  // namespace game
