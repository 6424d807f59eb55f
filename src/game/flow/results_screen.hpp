// The results screen `ResultsScreen` (layout and root `Perder`): names the level in its colour set's colours, fills the
// bar up to the level's efficiency, awards bronze, silver and gold as the bar passes 50,
// 75 and 95, and once every animation on it is over shows the interstitial, reveals the
// home, retry and next buttons (`home`, `reintentar`, `siguiente`), says what the next
// star needs, and hands the star count to `global`. A tap or a key while it rates
// completes the rating at once. Frame table:
//   rating     tap or key       -> the bar at its value, every star it earns shown (the
//                                  highest one's chime), their lights left out: finishing
//              bar and lights over -> finishing
//   finishing  (the pause)      -> done: interstitial, buttons, the next star's line, the
//                                  rating handed over, the keyboard's focus on `siguiente`
//                                  (its ring shown when a key hurried the screen)
//              ... and the level's set has every level rated for the first time:
//                                  its card, once for good (kept in the settings), the
//                                  keyboard on its button
//   done       tap or key       -> as on any screen (the card: closed, the focus on `siguiente`)
#pragma once
#include <array>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/animator.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "engine/widgets/sprite.hpp"
#include "engine/widgets/trail_line.hpp"
#include "game/assets.hpp"
#include "game/menus/button.hpp"
#include "game/ui/names.hpp"

namespace engine {
class App;
}

namespace game {

class Global;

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

// What the bar ends on for this level: the efficiency as the bar holds it.
double bar_value(int total_squares, int moves);

// The next star a play could have earned, and how many moves fewer it takes; nothing when
// it earned gold.
struct NextStar {
  int rating = 0;     // 1 bronze, 2 silver, 3 gold
  int threshold = 0;  // its percentage
  int moves_fewer = 0;
};
std::optional<NextStar> next_star(int total_squares, int moves);

inline constexpr double kBarSeconds = 3.0;
inline constexpr double kFlashSeconds = 1.0;
inline constexpr int kAdPauseMs = 500;
// A long title shrinks to fit inside its box, this far from its ends, down to this size.
inline constexpr float kTitleMargin = 24;
inline constexpr int kTitleSmallestPx = 48;
// A long line of its own (what the next star needs, a set finished) shrinks to this size.
inline constexpr int kLineSmallestPx = 24;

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

// The card that celebrates a set finished (element `set_complete`): a tap anywhere on it,
// or its button, closes it.
class SetCelebration : public engine::Popup {
 public:
  SetCelebration() : engine::Popup(names::kSetCelebrationCard) {}
  engine::Signal<> closed;
  void pointer_pressed(engine::Vec2) override { close(); }
  void close();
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
  void finish();  // the pause, then (see finish_after_pause) the rest of the finish step
  // Completes the rating at once (see the frame table); `by_key`: a key asked.
  void hurry(bool by_key);
  bool rating() const { return stage_ == Stage::rating; }
  bool hurried() const { return hurried_; }

  // While it rates, the screen takes every tap and every key: they hurry it.
  bool takes_pointer() const override { return rating(); }
  void pointer_pressed(engine::Vec2 at) override;
  bool key_pressed(const engine::InputEvent& key) override;

  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  // One star's place: the star, its burst and, where the layout marks them, its empty
  // outline and its light (each optional: nullptr without one).
  struct StarPlace {
    engine::Element* star = nullptr;
    engine::Element* flash = nullptr;
    engine::Element* empty = nullptr;
    engine::Element* glow = nullptr;
  };
  // The card of a set finished.
  struct CelebrationParts {
    SetCelebration* card = nullptr;
    engine::Element* shade = nullptr;
    engine::Label* title = nullptr;
    engine::Element* star = nullptr;
    engine::Animator* animator = nullptr;
    engine::SoundPlayer* sound = nullptr;
    engine::Button* ok = nullptr;
  };
  // The screen's parts in its layout, bound once by their names when it is built.
  struct Parts {
    engine::Label* title = nullptr;
    engine::Label* percent = nullptr;
    engine::Label* next_star = nullptr;
    engine::SoundPlayer* player = nullptr;
    std::array<StarPlace, kStarTiers.size()> stars;  // in the order of kStarTiers
    std::array<engine::Button*, 3> buttons{};          // home, retry, next
    engine::Button* next = nullptr;
    CelebrationParts celebration;
  };
  void bind_parts();
  void show_title(engine::App& a, const Global* g);
  void write_next_star(engine::App& a, const Global* g);
  void finish_after_pause();  // the interstitial, the buttons and the rating
  void show_star(std::size_t tier, engine::Color fade);  // with its chime and its burst
  void reveal_star(StarPlace& place);  // shown, its empty place gone, its light behind it
  void chime(const StarTier& tier);
  void celebrate_a_finished_set();
  void focus_next();

  Parts parts_;

  enum class Stage { rating, finishing, done };
  Stage stage_ = Stage::rating;
  bool hurried_ = false, keyed_ = false;
  engine::Animator* animator_ = nullptr;
  engine::Animator* entrance_ = nullptr;  // the buttons' pop-in; apart, so it never re-arms the finish
  std::string label_;  // the title in English: "red 7"
  std::string next_star_, set_complete_;  // their lines in English
};

}  // namespace game
