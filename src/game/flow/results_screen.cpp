#include "game/flow/results_screen.hpp"

#include <algorithm>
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
#include "game/state/settings.hpp"
#include "game/state/tally.hpp"
#include "game/state_keys.hpp"
#include "game/ui/texts.hpp"
#include "game/ui/names.hpp"
#include "game/ui/paths.hpp"
#include "game/ui/texts.hpp"

namespace game {

using engine::Color;
using engine::Vec2;

double efficiency(int total_squares, int moves) {
  if (moves <= 0) return 100.0;
  return static_cast<double>(total_squares) / static_cast<double>(moves) * 100.0;
}

double bar_value(int total_squares, int moves) {
  // The bar's animation ends on its target exactly, which it is handed as a float.
  engine::ProgressBar bar;
  bar.set_value(static_cast<float>(game::efficiency(total_squares, moves)));
  return bar.value();
}

int stars_earned(int total_squares, int moves) {
  const double value = bar_value(total_squares, moves);
  int n = 0;
  for (const StarTier& tier : kStarTiers)
    if (value >= tier.threshold) ++n;
  return n;
}

std::optional<NextStar> next_star(int total_squares, int moves) {
  const int earned = stars_earned(total_squares, moves);
  if (earned >= static_cast<int>(kStarTiers.size())) return std::nullopt;
  const StarTier& tier = kStarTiers[static_cast<std::size_t>(earned)];
  // The most moves that still earn it; every square takes a move, so that many always do.
  for (int m = moves - 1; m >= std::max(1, total_squares); --m)
    if (stars_earned(total_squares, m) > earned) return NextStar{earned + 1, static_cast<int>(tier.threshold), moves - m};
  return std::nullopt;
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

void SetCelebration::close() {
  if (!visible()) return;
  hide();
  closed.emit();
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
  if (auto* line = find_as<engine::Label>(names::kNextStar)) {
    const NextStar next = g ? next_star(g->total_squares, g->moves).value_or(NextStar{}) : NextStar{};
    auto say = [next](const engine::Translation& in) {
      return next.rating > 0 ? texts::next_star(in, next.rating, next.threshold, next.moves_fewer) : texts::say(in, texts::kEveryStar);
    };
    next_star_ = say(english());
    line->set_text(say(spoken(a)));
    // Shown with the buttons: until then the bar tells the story.
    line->hide();
    if (engine::Font* f = line->font()) f->shrink_to_fit(line->text(), line->size().x, kLineSmallestPx);
  }
  if (progress_bar) {
    animator_->animate_float(
        progress_bar, [bar = progress_bar](float v) { bar->set_value(v); }, 0.0f, static_cast<float>(efficiency),
        kBarSeconds, engine::Curve::quint, engine::Ease::out);
    animator_->start();
  }
}

void ResultsScreen::process(double) {
  // The card's shade covers the window, whatever its shape.
  if (SetCelebration* card = celebration(); card && card->visible() && card->size() != size()) {
    card->set_size(size());
    if (engine::Element* shade = card->find_child("shade", false)) shade->set_size(size());
    card->apply_anchors();
  }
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

void ResultsScreen::reveal_star(engine::Element* star) {
  star->show();
  // The layout may mark the star's empty place, which gives way to it, and light the
  // place from behind once it is earned.
  if (engine::Element* place = star->parent()) {
    if (engine::Element* empty_star = place->find_child(names::kEmptyStar, false)) empty_star->hide();
    if (engine::Element* glow = place->find_child(names::kGlow, false)) glow->show();
  }
  ++earned;
}

void ResultsScreen::show_star(const StarTier& tier, engine::Element* star, Color fade) {
  reveal_star(star);
  if (auto* player = find_as<engine::SoundPlayer>("Player")) {
    player->set_stream(tier.sound);
    player->play();  // cuts off the chime of a star shown just before
  }
  if (engine::Element* flash = star->find_child(names::kFlash, false)) {
    animator_->animate(flash, engine::Property::scale, Vec2{3, 3}, Vec2{1, 1}, kFlashSeconds, engine::Curve::linear);
    animator_->animate(flash, engine::Property::modulate, star->self_modulate(), fade, kFlashSeconds, engine::Curve::linear);
    animator_->start();
  }
}

void ResultsScreen::hurry(bool by_key) {
  if (!rating() || !progress_bar) return;
  hurried_ = true;
  keyed_ = by_key;
  animator_->stop_all();
  progress_bar->set_value(static_cast<float>(efficiency));
  // The stars the bar earns, at once and without their lights; the highest one's chime.
  const StarTier* highest = nullptr;
  for (const StarTier& tier : kStarTiers) {
    engine::Element* star = find_child(tier.star);
    if (engine::Element* flash = star ? star->find_child(names::kFlash, false) : nullptr) {
      flash->set_modulate(engine::colors::transparent);
      flash->set_scale({1, 1});
    }
    if (star && progress_bar->value() >= tier.threshold && !star->visible()) {
      reveal_star(star);
      highest = &tier;
    }
  }
  if (auto* player = highest ? find_as<engine::SoundPlayer>("Player") : nullptr) {
    player->set_stream(highest->sound);
    player->play();
  }
  // The frame step finishes as after the last animation: the same pause, interstitial and save.
  animation_ended = true;
}

void ResultsScreen::pointer_pressed(Vec2) { hurry(false); }

bool ResultsScreen::key_pressed(const engine::InputEvent& key) {
  if (rating()) {
    hurry(true);
    return true;
  }
  // The card keeps the keys on its button while it shows.
  SetCelebration* card = celebration();
  if (!card || !card->visible() || key.key == engine::Key::enter || key.key == engine::Key::space) return false;
  engine::App& a = *engine::app_of(*this);
  if (auto* ok = card->find_as<engine::Button>(names::kSetCelebrationOk)) a.focus().set(ok);
  a.focus().show(*this);
  return true;
}

void ResultsScreen::finish() {
  stage_ = Stage::finishing;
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
  if (engine::Element* line = find_child(names::kNextStar)) line->show();
  if (Global* g = global(a)) g->save_game(earned);
  animation_ended = false;
  stage_ = Stage::done;
  focus_next();
  celebrate_a_finished_set();
}

void ResultsScreen::focus_next() {
  // The keyboard starts on the way onward.
  engine::App& a = *engine::app_of(*this);
  if (engine::Element* next = find_child(names::kNextButton)) {
    a.focus().set(next);
    if (keyed_) a.focus().show(*this);
  }
}

SetCelebration* ResultsScreen::celebration() const {
  engine::Element* layer = find_child(names::kSetCelebration, false);
  return layer ? layer->find_as<SetCelebration>("card") : nullptr;
}

// Every level of the set rated, for the first time this player sees it: once, for good.
// A set finished before the game knew to celebrate it is celebrated at its next result.
void ResultsScreen::celebrate_a_finished_set() {
  engine::App& a = *engine::app_of(*this);
  Global* g = global(a);
  Settings* notes = settings(a);
  SetCelebration* card = celebration();
  // The daily board's rating is its own: it finishes no set.
  if (!g || !notes || !card || g->selection.daily_day || !set_finished(g->ratings(), g->selection.set_row)) return;
  const std::string& family = g->selection.family;
  if (family.empty() || notes->celebrated(family)) return;
  notes->mark_set_celebrated(family);  // a failed write still celebrates it once this run
  set_complete_ = texts::set_finished(english(), family);
  if (auto* title = card->get_as<engine::Label>(std::string("panel/") + names::kTitle)) {
    title->set_text(texts::set_finished(spoken(a), family));
    if (engine::Font* f = title->font()) f->shrink_to_fit(title->text(), title->size().x, kLineSmallestPx);
  }
  card->popup();
  card->closed.connect(this, [this] { focus_next(); });
  if (auto* anim = card->find_as<engine::Animator>("Animator"))
    if (engine::Element* star = card->get(std::string("panel/") + names::kStar)) {
      anim->animate(star, engine::Property::scale, Vec2{0.3f, 0.3f}, Vec2{1, 1}, 0.9, engine::Curve::elastic, engine::Ease::out);
      anim->start();
    }
  if (auto* sound = card->find_as<engine::SoundPlayer>("Sound")) {
    sound->set_stream(sounds::kLevelComplete);
    sound->play();
  }
  if (auto* ok = card->find_as<engine::Button>(names::kSetCelebrationOk)) {
    ok->activated.connect(this, [card] { card->close(); });
    a.focus().set(ok);
    if (keyed_) a.focus().show(*this);
  }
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
                   {keys::kNext, visible(names::kNextButton)},
                   {"hurried", hurried_}};
  // In English, and as the player reads them.
  const SetCelebration* card = celebration();
  const auto* card_title = card ? card->get_as<engine::Label>(std::string("panel/") + names::kTitle) : nullptr;
  const bool card_shown = card && card->visible() && card_title;
  nlohmann::json& j = out[keys::kResultsScreen];
  j["set_complete"] = card_shown ? nlohmann::json(set_complete_) : nlohmann::json(nullptr);
  j["set_complete_shown"] = card_shown ? nlohmann::json(card_title->text()) : nlohmann::json(nullptr);
  const auto* line = find_as<engine::Label>(names::kNextStar);
  const bool line_shown = line && line->visible();
  j["next_star"] = line_shown ? nlohmann::json(next_star_) : nlohmann::json(nullptr);
  j["next_star_shown"] = line_shown ? nlohmann::json(line->text()) : nlohmann::json(nullptr);
}

}  // namespace game
