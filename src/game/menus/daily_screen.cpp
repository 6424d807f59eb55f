#include "game/menus/daily_screen.hpp"

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/label.hpp"
#include "game/daily/daily.hpp"
#include "game/flow/results_screen.hpp"
#include "game/levels/catalogue.hpp"
#include "game/menus/level_choice.hpp"
#include "game/menus/star_badge.hpp"
#include "game/state/global.hpp"
#include "game/ui/names.hpp"
#include "game/ui/paths.hpp"
#include "game/ui/texts.hpp"

namespace game {

namespace {
// The board's shape before it is played: its squares in a soft lilac grey, no colours.
const engine::Color kShape = engine::Color::hex("ddd4ee");
}  // namespace

DailyScreen::DailyScreen() : engine::ColorRect(names::kDailyScreen, engine::Color::hex("fbf5ff")) {}

// A label's text in the player's language, and in English for the state; at its full size
// where it fits `width` (its box's on the narrower design), smaller where it is a long one.
void DailyScreen::write(const char* name, float width, const std::function<std::string(engine::App*)>& text) {
  auto* l = find_as<engine::Label>(name);
  if (!l) return;
  engine::App* a = engine::app_of(*this);
  english_[name] = text(nullptr);
  l->set_text(text(a));
  if (engine::Font* f = l->font()) f->shrink_to_fit(l->text(), width, kTextSmallestPx);
}

void DailyScreen::ready() {
  engine::App& a = *engine::app_of(*this);
  Daily* d = daily(a);
  if (!d) return;
  const DailyBoard board = d->board();
  const std::optional<DailyResult> result = d->today_result();

  const engine::Date date = d->date();
  write(names::kDailyDate, 380, [date](engine::App* app) { return texts::long_date(app, date); });
  if (auto* m = find_as<Thumbnail>(names::kThumbnail)) {
    m->cells = finished_colors(a, board.family, board.level_number, board.seed);
    if (!result)
      for (auto& c : m->cells)
        if (c) c = kShape;
  }
  write(names::kDailyResult, 440, [result](engine::App* app) {
    if (!result) return texts::say(app, texts::kNewEveryDay);
    return texts::moves_and_efficiency(app, result->moves, static_cast<int>(std::floor(efficiency(result->squares, result->moves))));
  });
  if (result)
    if (engine::Element* card = find_child(names::kDailyCard)) show_rating(*card, result->stars);
  const int streak = d->streak(), best = d->record().best_streak;
  write(names::kStreak, 620, [streak](engine::App* app) { return streak > 0 ? texts::days_in_a_row(app, streak) : std::string(); });
  write(names::kBestStreak, 620, [best](engine::App* app) { return best > 0 ? texts::best_streak(app, best) : std::string(); });

  if (auto* play = find_as<engine::Button>(names::kDailyPlay))
    play->activated.connect(this, [this] {
      engine::App& app = *engine::app_of(*this);
      Daily* day = daily(app);
      Global* g = global(app);
      if (!day || !g) return;
      day->choose(*g);
      app.change_scene(layouts::kGame);
    });
  if (auto* b = find_as<engine::Button>(names::kCopyButton)) {
    b->set_visible(result.has_value());
    b->activated.connect(this, [this] { copy(); });
  }
  if (engine::Element* note = find_child(names::kCopyNote)) note->hide();
}

void DailyScreen::copy() {
  engine::App& a = *engine::app_of(*this);
  Daily* d = daily(a);
  const std::string line = d ? d->result_line() : std::string();
  const bool copied = !line.empty() && a.copy_to_clipboard(line);
  write(names::kCopyNote, 620, [copied](engine::App* app) { return texts::say(app, copied ? texts::kCopied : texts::kNotCopied); });
  if (engine::Element* note = find_child(names::kCopyNote)) note->show();
  note_until_ = a.now() + kCopyNoteSeconds;
  a.keep_awake();
}

void DailyScreen::process(double) {
  engine::Element* note = find_child(names::kCopyNote);
  if (!note || !note->visible()) return;
  engine::App& a = *engine::app_of(*this);
  if (a.now() + 1e-9 >= note_until_) note->hide();
  else a.keep_awake();
}

const std::array<std::optional<engine::Color>, 64>* DailyScreen::card_cells() const {
  const auto* m = find_as<Thumbnail>(names::kThumbnail);
  return m ? &m->cells : nullptr;
}

void DailyScreen::describe(nlohmann::json& out) const {
  // Each text in English, whatever the player reads (`shown`), as the rest of the state.
  nlohmann::json shown = nlohmann::json::object();
  auto text = [&](const char* name) {
    const auto* l = find_as<engine::Label>(name);
    if (!l || !l->visible() || l->text().empty()) return nlohmann::json(nullptr);
    shown[name] = l->text();
    auto it = english_.find(name);
    return it != english_.end() ? nlohmann::json(it->second) : nlohmann::json(l->text());
  };
  const engine::Element* copy_button = find_child(names::kCopyButton);
  const engine::Element* card = find_child(names::kDailyCard);
  out["daily_screen"] = {{"date", text(names::kDailyDate)},
                         {"result", text(names::kDailyResult)},
                         {"streak", text(names::kStreak)},
                         {"best", text(names::kBestStreak)},
                         {"badge", card ? badge_shown(*card) : nlohmann::json(nullptr)},
                         {"copy", copy_button && copy_button->visible()},
                         {"note", text(names::kCopyNote)}};
  out["daily_screen"]["shown"] = shown;
}

}  // namespace game
