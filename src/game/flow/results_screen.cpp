#include "game/flow/results_screen.hpp"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "game/ads/ads.hpp"
#include "game/colors/colormap.hpp"
#include "game/language/language.hpp"
#include "game/levels/limits.hpp"
#include "game/state/global.hpp"
#include "game/state_keys.hpp"
#include "game/ui/texts.hpp"
#include "game/ui/names.hpp"
#include "game/ui/paths.hpp"

namespace game {

using engine::Color;
using engine::Vec2;

double efficiency(int total_squares, int moves) {
  if (moves <= 0) return 100.0;
  return static_cast<double>(total_squares) / static_cast<double>(moves) * 100.0;
}

int stars_earned(int total_squares, int moves) {
  // The bar's animation ends on its target exactly, which it is handed as a float.
  engine::ProgressBar bar;
  bar.set_value(static_cast<float>(game::efficiency(total_squares, moves)));
  int n = 0;
  for (const StarTier& tier : kStarTiers)
    if (bar.value() >= tier.threshold) ++n;
  return n;
}

NextButton::NextButton() : Button(names::kNextButton) {}

void NextButton::ready() {
  Button::ready();  // the press feedback; with no `load_scene` it opens nothing itself
  activated.connect(this, [this] {
    engine::App& a = *engine::app_of(*this);
    Global* g = global(a);
    if (!g) return;
    // After the daily board: on to its screen, with the day's result and the way to copy it.
    if (g->selection.daily_day) {
      a.change_scene(layouts::kDailyScreen);
      return;
    }
    if (g->selection.level_number >= kLevelsPerSet) {
      a.change_scene(layouts::kLevelChoice);
      return;
    }
    g->selection.level_number += 1;
    a.change_scene(layouts::kGame);
  });
}

ResultsScreen::ResultsScreen() : engine::ColorRect(names::kResultsScreen, Color::hex("fbf5ee")) {
  animator_ = add_child(std::make_unique<engine::Animator>("Animator"));
  entrance_ = add_child(std::make_unique<engine::Animator>(names::kButtonsAnimator));
}

void ResultsScreen::ready() {
  engine::App& a = *engine::app_of(*this);
  Global* g = global(a);
  progress_bar = get_as<engine::ProgressBar>(names::kEfficiencyBar);
  animator_->finished.connect(this, [this](int) { animation_ended = true; });

  std::string color = g ? g->selection.family : std::string();
  int level_number = g ? g->selection.level_number : 0;
  if (auto* label = find_as<engine::Label>(names::kLevelTitle)) {
    // An unknown set keeps the layout's colours.
    if (const ColorFamily* fam = color_family(color)) {
      label->set_font_color(Color::hex(fam->font_color));
      label->set_outline_color(Color::hex(fam->font_outline_modulate));
      // The bar fills in a pastel of the set's colour; white (rainbow) keeps the layout's.
      Color c = Color::hex(fam->font_color);
      if (progress_bar && c.s() > 0.1f) progress_bar->set_fill(c.lerp(engine::colors::white, 0.5f));
    }
    if (g && g->selection.daily_day) {
      label_ = texts::kDaily;
      label->set_text(tr(a, texts::kDaily));
    } else {
      label_ = color + " " + std::to_string(level_number);
      // TRANSLATORS: the results screen's title: a colour set's name and a level's number ("red 7").
      label->set_text(engine::fill(tr(a, "{set} {number}"), {{"set", colour_set_name(a, color)}, {"number", std::to_string(level_number)}}));
    }
    if (engine::Font* f = label->font()) f->shrink_to_fit(label->text(), label->size().x - kTitleMargin, kTitleSmallestPx);
  }

  efficiency = g ? game::efficiency(g->total_squares, g->moves) : 0.0;
  if (progress_bar) {
    animator_->animate_float(
        progress_bar, [bar = progress_bar](float v) { bar->set_value(v); }, 0.0f, static_cast<float>(efficiency),
        kBarSeconds, engine::Curve::quint, engine::Ease::out);
    animator_->start();
  }
}

void ResultsScreen::process(double) {
  if (!progress_bar) return;
  // The effects fade into the screen's own background.
  Color fade = self_modulate().with_alpha(0);
  for (const StarTier& tier : kStarTiers) {
    engine::Element* star = find_child(tier.star);
    if (star && progress_bar->value() >= tier.threshold && !star->visible()) show_star(tier, star, fade);
  }
  if (auto* pct = get_as<engine::Label>(names::kPercentLabel))
    pct->set_text(std::to_string(static_cast<int>(std::floor(progress_bar->value()))) + "%");
  if (!animator_->running() && animation_ended) finish();
}

void ResultsScreen::show_star(const StarTier& tier, engine::Element* star, Color fade) {
  star->show();
  // The layout may mark the star's empty place, which gives way to it, and light the
  // place from behind once it is earned.
  if (engine::Element* place = star->parent()) {
    if (engine::Element* empty_star = place->find_child(names::kEmptyStar, false)) empty_star->hide();
    if (engine::Element* glow = place->find_child(names::kGlow, false)) glow->show();
  }
  if (auto* player = find_as<engine::SoundPlayer>("Player")) {
    player->set_stream(tier.sound);
    player->play();  // cuts off the chime of a star shown just before
  }
  if (engine::Element* flash = star->find_child(names::kFlash, false)) {
    animator_->animate(flash, engine::Property::scale, Vec2{3, 3}, Vec2{1, 1}, kFlashSeconds, engine::Curve::linear);
    animator_->animate(flash, engine::Property::modulate, star->self_modulate(), fade, kFlashSeconds, engine::Curve::linear);
    animator_->start();
  }
  ++earned;
}

void ResultsScreen::finish() {
  // Where the frame loop pauses instead of blocking (a browser's), the rest comes after
  // the pause there too.
  engine::app_of(*this)->block(kAdPauseMs, this, [this] { finish_after_pause(); });
}

void ResultsScreen::finish_after_pause() {
  engine::App& a = *engine::app_of(*this);
  if (Ads* service = ads(a)) service->show_interstitial();
  for (const char* name : {names::kHomeButton, names::kRetryButton, names::kNextButton}) {
    engine::Element* b = find_child(name);
    if (!b) continue;
    b->show();
    entrance_->animate(b, engine::Property::scale, Vec2{0.6f, 0.6f}, Vec2{1, 1}, 0.6, engine::Curve::elastic, engine::Ease::out);
  }
  entrance_->start();
  if (Global* g = global(a)) g->save_game(earned);
  animation_ended = false;
}

void ResultsScreen::describe(nlohmann::json& out) const {
  nlohmann::json stars = nlohmann::json::object();
  nlohmann::json shown = nlohmann::json::array();
  for (const StarTier& tier : kStarTiers) {
    const engine::Element* star = find_child(tier.star);
    bool v = star && star->visible();
    stars[tier.star] = v;
    if (v) shown.push_back(tier.star);
  }
  auto visible = [this](const char* name) {
    const engine::Element* e = find_child(name);
    return e && e->visible();
  };
  const auto* label = find_as<engine::Label>(names::kLevelTitle);
  out[keys::kResultsScreen] = {{"progress_bar", progress_bar ? progress_bar->value() : 0.0},
                   {"efficiency", efficiency},
                   {"label", label ? label_ : std::string()},  // in English; as shown:
                   {"label_shown", label ? label->text() : std::string()},
                   {"stars", stars},
                   {"shown", shown},
                   {keys::kStars, earned},
                   {keys::kAnimationEnded, animation_ended},
                   {names::kHomeButton, visible(names::kHomeButton)},
                   {keys::kRetry, visible(names::kRetryButton)},
                   {keys::kNext, visible(names::kNextButton)}};
}

}  // namespace game
