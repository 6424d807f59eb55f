#include "game/flow/results_screen.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/parts.hpp"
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

void ResultsScreen::bind_parts() {
  using engine::bind_part;
  const std::string box = std::string(names::kLevelBox) + "/", stars = box + names::kStars + "/";
  progress_bar = &bind_part<engine::ProgressBar>(*this, names::kEfficiencyBar);
  parts_.title = &bind_part<engine::Label>(*this, box + names::kLevelTitle);
  parts_.percent = &bind_part<engine::Label>(*this, names::kPercentLabel);
  parts_.next_star = &bind_part<engine::Label>(*this, box + names::kNextStar);
  parts_.player = &bind_part<engine::SoundPlayer>(*this, names::kResultsPlayer);
  for (std::size_t i = 0; i < kStarTiers.size(); ++i) {
    const std::string place = stars + kStarTiers[i].holder + "/", star = place + kStarTiers[i].star;
    StarPlace& p = parts_.stars[i];
    p.star = &bind_part<engine::Element>(*this, star);
    p.flash = &bind_part<engine::Element>(*this, star + "/" + names::kFlash);
    p.empty = engine::bind_optional_part<engine::Element>(*this, place + names::kEmptyStar);
    p.glow = engine::bind_optional_part<engine::Element>(*this, place + names::kGlow);
  }
  const std::string buttons = std::string(names::kButtons) + "/";
  const char* button_names[] = {names::kHomeButton, names::kRetryButton, names::kNextButton};
  for (std::size_t i = 0; i < parts_.buttons.size(); ++i) parts_.buttons[i] = &bind_part<engine::Button>(*this, buttons + button_names[i]);
  parts_.next = parts_.buttons[2];
  const std::string card = std::string(names::kSetCelebration) + "/" + names::kSetCelebrationCard;
  const std::string panel = card + "/" + names::kSetCelebrationPanel + "/";
  CelebrationParts& c = parts_.celebration;
  c.card = &bind_part<SetCelebration>(*this, card);
  c.shade = &bind_part<engine::Element>(*this, card + "/" + names::kShade);
  c.title = &bind_part<engine::Label>(*this, panel + names::kTitle);
  c.star = &bind_part<engine::Element>(*this, panel + names::kStar);
  c.animator = &bind_part<engine::Animator>(*this, card + "/" + names::kAnimator);
  c.sound = &bind_part<engine::SoundPlayer>(*this, card + "/" + names::kSound);
  c.ok = &bind_part<engine::Button>(*this, panel + names::kSetCelebrationOk);
}

void ResultsScreen::ready() {
  bind_parts();
  engine::App& a = *engine::app_of(*this);
  const Global* g = global(a);
  animator_->finished.connect(this, [this](int) { animation_ended = true; });
  show_title(a, g);
  efficiency = g ? game::efficiency(g->total_squares, g->moves) : 0.0;
  write_next_star(a, g);
  animator_->animate_float(
      progress_bar, [bar = progress_bar](float v) { bar->set_value(v); }, 0.0f, static_cast<float>(efficiency), kBarSeconds,
      engine::Curve::quint, engine::Ease::out);
  animator_->start();
}

// The level named in its colour set's colours ("red 7"), or the daily board's title.
void ResultsScreen::show_title(engine::App& a, const Global* g) {
  engine::Label& label = *parts_.title;
  std::string color = g ? g->selection.family : std::string();
  int level_number = g ? g->selection.level_number : 0;
  // An unknown set keeps the layout's colours.
  if (const ColorFamily* fam = color_family(color)) {
    label.set_font_color(Color::hex(fam->font_color));
    label.set_outline_color(Color::hex(fam->font_outline_modulate));
    // The bar fills in a pastel of the set's colour; white (rainbow) keeps the layout's.
    Color c = Color::hex(fam->font_color);
    if (c.s() > 0.1f) progress_bar->set_fill(c.lerp(engine::colors::white, 0.5f));
  }
  if (g && g->selection.daily_day) {
    label_ = texts::kDaily;
    label.set_text(tr(a, texts::kDaily));
  } else {
    label_ = color + " " + std::to_string(level_number);
    // TRANSLATORS: the results screen's title: a colour set's name and a level's number ("red 7").
    label.set_text(engine::fill(tr(a, "{set} {number}"), {{"set", colour_set_name(a, color)}, {"number", std::to_string(level_number)}}));
  }
  if (engine::Font* f = label.font()) f->shrink_to_fit(label.text(), label.size().x - kTitleMargin, kTitleSmallestPx);
}

// What the next star needs, shown with the buttons: until then the bar tells the story.
void ResultsScreen::write_next_star(engine::App& a, const Global* g) {
  engine::Label& line = *parts_.next_star;
  const NextStar next = g ? next_star(g->total_squares, g->moves).value_or(NextStar{}) : NextStar{};
  auto say = [next](const engine::Translation& in) {
    return next.rating > 0 ? texts::next_star(in, next.rating, next.threshold, next.moves_fewer) : texts::say(in, texts::kEveryStar);
  };
  next_star_ = say(english());
  line.set_text(say(spoken(a)));
  line.hide();
  if (engine::Font* f = line.font()) f->shrink_to_fit(line.text(), line.size().x, kLineSmallestPx);
}

void ResultsScreen::process(double) {
  // The card's shade covers the window, whatever its shape.
  if (SetCelebration* card = parts_.celebration.card; card->visible() && card->size() != size()) {
    card->set_size(size());
    parts_.celebration.shade->set_size(size());
    card->apply_anchors();
  }
  // The effects fade into the screen's own background.
  Color fade = self_modulate().with_alpha(0);
  for (std::size_t i = 0; i < kStarTiers.size(); ++i)
    if (progress_bar->value() >= kStarTiers[i].threshold && !parts_.stars[i].star->visible()) show_star(i, fade);
  parts_.percent->set_text(std::to_string(static_cast<int>(std::floor(progress_bar->value()))) + "%");
  if (!animator_->running() && animation_ended) finish();
}

void ResultsScreen::reveal_star(StarPlace& place) {
  place.star->show();
  if (place.empty) place.empty->hide();
  if (place.glow) place.glow->show();
  ++earned;
}

void ResultsScreen::chime(const StarTier& tier) {
  parts_.player->set_stream(tier.sound);
  parts_.player->play();  // cuts off the chime of a star shown just before
}

void ResultsScreen::show_star(std::size_t tier, Color fade) {
  StarPlace& place = parts_.stars[tier];
  reveal_star(place);
  chime(kStarTiers[tier]);
  animator_->animate(place.flash, engine::Property::scale, Vec2{3, 3}, Vec2{1, 1}, kFlashSeconds, engine::Curve::linear);
  animator_->animate(place.flash, engine::Property::modulate, place.star->self_modulate(), fade, kFlashSeconds, engine::Curve::linear);
  animator_->start();
}

void ResultsScreen::hurry(bool by_key) {
  if (!rating()) return;
  hurried_ = true;
  keyed_ = by_key;
  animator_->stop_all();
  progress_bar->set_value(static_cast<float>(efficiency));
  // The stars the bar earns, at once and without their lights; the highest one's chime.
  const StarTier* highest = nullptr;
  for (std::size_t i = 0; i < kStarTiers.size(); ++i) {
    StarPlace& place = parts_.stars[i];
    place.flash->set_modulate(engine::colors::transparent);
    place.flash->set_scale({1, 1});
    if (progress_bar->value() >= kStarTiers[i].threshold && !place.star->visible()) {
      reveal_star(place);
      highest = &kStarTiers[i];
    }
  }
  if (highest) chime(*highest);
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
  if (!parts_.celebration.card->visible() || key.key == engine::Key::enter || key.key == engine::Key::space) return false;
  engine::App& a = *engine::app_of(*this);
  a.focus().set(parts_.celebration.ok);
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
  for (engine::Button* b : parts_.buttons) {
    b->show();
    entrance_->animate(b, engine::Property::scale, Vec2{0.6f, 0.6f}, Vec2{1, 1}, 0.6, engine::Curve::elastic, engine::Ease::out);
  }
  entrance_->start();
  parts_.next_star->show();
  if (Global* g = global(a)) g->save_game(earned);
  animation_ended = false;
  stage_ = Stage::done;
  focus_next();
  celebrate_a_finished_set();
}

void ResultsScreen::focus_next() {
  // The keyboard starts on the way onward.
  engine::App& a = *engine::app_of(*this);
  a.focus().set(parts_.next);
  if (keyed_) a.focus().show(*this);
}

// Every level of the set rated, for the first time this player sees it: once, for good.
// A set finished before the game knew to celebrate it is celebrated at its next result.
void ResultsScreen::celebrate_a_finished_set() {
  engine::App& a = *engine::app_of(*this);
  Global* g = global(a);
  Settings* notes = settings(a);
  // The daily board's rating is its own: it finishes no set.
  if (!g || !notes || g->selection.daily_day || !set_finished(g->ratings(), g->selection.set_row)) return;
  const std::string& family = g->selection.family;
  if (family.empty() || notes->celebrated(family)) return;
  notes->mark_set_celebrated(family);  // a failed write still celebrates it once this run
  set_complete_ = texts::set_finished(english(), family);
  CelebrationParts& c = parts_.celebration;
  c.title->set_text(texts::set_finished(spoken(a), family));
  if (engine::Font* f = c.title->font()) f->shrink_to_fit(c.title->text(), c.title->size().x, kLineSmallestPx);
  c.card->popup();
  c.card->closed.connect(this, [this] { focus_next(); });
  c.animator->animate(c.star, engine::Property::scale, Vec2{0.3f, 0.3f}, Vec2{1, 1}, 0.9, engine::Curve::elastic, engine::Ease::out);
  c.animator->start();
  c.sound->set_stream(sounds::kLevelComplete);
  c.sound->play();
  c.ok->activated.connect(this, [card = c.card] { card->close(); });
  a.focus().set(c.ok);
  if (keyed_) a.focus().show(*this);
}

void ResultsScreen::describe(nlohmann::json& out) const {
  nlohmann::json stars = nlohmann::json::object();
  nlohmann::json shown = nlohmann::json::array();
  for (std::size_t i = 0; i < kStarTiers.size(); ++i) {
    const bool v = parts_.stars[i].star->visible();
    stars[kStarTiers[i].star] = v;
    if (v) shown.push_back(kStarTiers[i].star);
  }
  out[keys::kResultsScreen] = {{"progress_bar", progress_bar->value()},
                   {"efficiency", efficiency},
                   {"label", label_},  // in English; as shown:
                   {"label_shown", parts_.title->text()},
                   {"stars", stars},
                   {"shown", shown},
                   {keys::kStars, earned},
                   {keys::kAnimationEnded, animation_ended},
                   {names::kHomeButton, parts_.buttons[0]->visible()},
                   {keys::kRetry, parts_.buttons[1]->visible()},
                   {keys::kNext, parts_.buttons[2]->visible()},
                   {"hurried", hurried_}};
  // In English, and as the player reads them.
  const bool card_shown = parts_.celebration.card->visible();
  nlohmann::json& j = out[keys::kResultsScreen];
  j["set_complete"] = card_shown ? nlohmann::json(set_complete_) : nlohmann::json(nullptr);
  j["set_complete_shown"] = card_shown ? nlohmann::json(parts_.celebration.title->text()) : nlohmann::json(nullptr);
  const bool line_shown = parts_.next_star->visible();
  j["next_star"] = line_shown ? nlohmann::json(next_star_) : nlohmann::json(nullptr);
  j["next_star_shown"] = line_shown ? nlohmann::json(parts_.next_star->text()) : nlohmann::json(nullptr);
}

}  // namespace game
