#include "game/menus/daily_screen.hpp"

#include <cmath>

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

void DailyScreen::ready() {
  engine::App& a = *engine::app_of(*this);
  Daily* d = daily(a);
  if (!d) return;
  const DailyBoard board = d->board();
  const std::optional<DailyResult> result = d->today_result();

  if (auto* l = find_as<engine::Label>(names::kDailyDate)) l->set_text(texts::long_date(d->date()));
  if (auto* m = find_as<Thumbnail>(names::kThumbnail)) {
    m->cells = finished_colors(a, board.family, board.level_number, board.seed);
    if (!result)
      for (auto& c : m->cells)
        if (c) c = kShape;
  }
  if (auto* l = find_as<engine::Label>(names::kDailyResult)) {
    l->set_text(result ? texts::moves_and_efficiency(result->moves, static_cast<int>(std::floor(efficiency(result->squares, result->moves))))
                       : texts::kNewEveryDay);
  }
  if (result)
    if (engine::Element* card = find_child(names::kDailyCard)) show_rating(*card, result->stars);
  const int streak = d->streak(), best = d->record().best_streak;
  if (auto* l = find_as<engine::Label>(names::kStreak)) l->set_text(streak > 0 ? texts::days_in_a_row(streak) : "");
  if (auto* l = find_as<engine::Label>(names::kBestStreak)) l->set_text(best > 0 ? texts::best_streak(best) : "");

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
  if (auto* note = find_as<engine::Label>(names::kCopyNote)) {
    note->set_text(copied ? texts::kCopied : texts::kNotCopied);
    note->show();
  }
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
  auto text = [this](const char* name) {
    const auto* l = find_as<engine::Label>(name);
    return l && l->visible() && !l->text().empty() ? nlohmann::json(l->text()) : nlohmann::json(nullptr);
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
}

}  // namespace game
