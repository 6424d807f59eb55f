/*
 * Shows the board of the day and, once it is played, its result. ready() binds the labels and
 * buttons of the layout, fills them from Daily and connects play and copy. Texts go through
 * write(), which puts the player's wording on the label and keeps the English one in english_,
 * where describe() finds it. Copying shows a note that process() hides when its time is up.
 */
#include "game/menus/daily_screen.hpp"

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/parts.hpp"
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

// Has to run before anything else here touches parts_, since the other methods use these pointers
// without a null test.
void DailyScreen::bind_parts() {
  using engine::bind_part;
  const std::string panel = std::string(names::kContent) + "/", card = panel + names::kDailyCard + "/";
  parts_.date = &bind_part<engine::Label>(*this, panel + names::kDailyDate);
  parts_.thumbnail = &bind_part<Thumbnail>(*this, card + names::kThumbnail);
  parts_.badge = &bind_part<StarBadge>(*this, card + names::kStarBadge);
  parts_.result = &bind_part<engine::Label>(*this, card + names::kDailyResult);
  parts_.streak = &bind_part<engine::Label>(*this, panel + names::kStreak);
  parts_.best = &bind_part<engine::Label>(*this, panel + names::kBestStreak);
  parts_.play = &bind_part<engine::Button>(*this, panel + names::kDailyPlay);
  parts_.copy = &bind_part<engine::Button>(*this, panel + names::kCopyButton);
  parts_.note = &bind_part<engine::Label>(*this, panel + names::kCopyNote);
}

// At its full size where it fits `width` (its box's on the narrower design), smaller where
// it is a long one.
void DailyScreen::write(engine::Label& l, const char* key, float width, const std::function<std::string(engine::App*)>& text) {
  engine::App* a = engine::app_of(*this);
  // `text` runs twice, with no app for the English wording and with the app for the player's. It
  // should therefore depend on nothing but its captures and the app it is given.
  english_[key] = text(nullptr);
  l.set_text(text(a));
  // After set_text, because the size is fitted to the text now on the label.
  if (engine::Font* f = l.font()) f->shrink_to_fit(l.text(), width, kTextSmallestPx);
}

void DailyScreen::ready() {
  bind_parts();
  engine::App& a = *engine::app_of(*this);
  Daily* d = daily(a);
  // Without a Daily the parts are bound but nothing is filled in or connected.
  if (!d) return;
  const DailyBoard board = d->board();
  const std::optional<DailyResult> result = d->today_result();

  const engine::Date date = d->date();
  write(*parts_.date, names::kDailyDate, 380, [date](engine::App* app) { return texts::long_date(app, date); });
  show_card(a, board, result);
  const int streak = d->streak(), best = d->record().best_streak;
  // A streak of 0 leaves the label empty, and describe() then gives null for it.
  write(*parts_.streak, names::kStreak, 620, [streak](engine::App* app) { return streak > 0 ? texts::days_in_a_row(app, streak) : std::string(); });
  write(*parts_.best, names::kBestStreak, 620, [best](engine::App* app) { return best > 0 ? texts::best_streak(app, best) : std::string(); });

  parts_.play->activated.connect(this, [this] {
    engine::App& app = *engine::app_of(*this);
    // Looked up again at the press, not captured from ready().
    Daily* day = daily(app);
    Global* g = global(app);
    if (!day || !g) return;
    // The choice goes into Global before the scene changes, so it is in place when the game screen
    // starts.
    day->choose(*g);
    app.change_scene(layouts::kGame);
  });
  // Before the board is played there is no result to copy, so the button stays hidden.
  parts_.copy->set_visible(result.has_value());
  parts_.copy->activated.connect(this, [this] { copy(); });
  parts_.note->hide();
}

// The day's board: its shape until it is played, then its picture, stars, moves and efficiency.
void DailyScreen::show_card(engine::App& a, const DailyBoard& board, const std::optional<DailyResult>& result) {
  parts_.thumbnail->cells = finished_colors(a, board.family, board.level_number, board.seed);
  if (!result)
    for (auto& c : parts_.thumbnail->cells)
      if (c) c = kShape;
  write(*parts_.result, names::kDailyResult, 440, [result](engine::App* app) {
    if (!result) return texts::say(app, texts::kNewEveryDay);
    // Rounded down: 87.9 reads 87, and a value just short of 100 never reads 100.
    return texts::moves_and_efficiency(app, result->moves, static_cast<int>(std::floor(efficiency(result->squares, result->moves))));
  });
  if (result) parts_.badge->show_rating(result->stars);
}

void DailyScreen::copy() {
  engine::App& a = *engine::app_of(*this);
  Daily* d = daily(a);
  const std::string line = d ? d->result_line() : std::string();
  // An empty line, from no Daily or nothing to tell, skips the clipboard and counts as not copied,
  // so the note still answers the press.
  const bool copied = !line.empty() && a.copy_to_clipboard(line);
  write(*parts_.note, names::kCopyNote, 620, [copied](engine::App* app) { return texts::say(app, copied ? texts::kCopied : texts::kNotCopied); });
  parts_.note->show();
  // Another press while the note shows sets a new end, counted from that press.
  note_until_ = a.now() + kCopyNoteSeconds;
  a.keep_awake();
}

void DailyScreen::process(double) {
  if (!parts_.note->visible()) return;
  engine::App& a = *engine::app_of(*this);
  // The tiny slack absorbs rounding in the sum of times, so a clock a hair below the end counts as
  // there. Until then each call asks again to be kept awake, as the note is hidden from here.
  if (a.now() + 1e-9 >= note_until_) parts_.note->hide();
  else a.keep_awake();
}

// Points into the thumbnail, so it shows later changes to the cells and must not outlive the
// screen.
const std::array<std::optional<engine::Color>, 64>* DailyScreen::card_cells() const { return &parts_.thumbnail->cells; }

void DailyScreen::describe(nlohmann::json& out) const {
  // Each text in English, whatever the player reads (`shown`), as the rest of the state.
  nlohmann::json shown = nlohmann::json::object();
  // Gives the English text and, on the way, notes the displayed one in `shown`. A hidden or empty
  // label gives null and no entry there.
  auto text = [&](const engine::Label& l, const char* key) {
    if (!l.visible() || l.text().empty()) return nlohmann::json(nullptr);
    shown[key] = l.text();
    auto it = english_.find(key);
    return it != english_.end() ? nlohmann::json(it->second) : nlohmann::json(l.text());
  };
  out["daily_screen"] = {{"date", text(*parts_.date, names::kDailyDate)},
                         {"result", text(*parts_.result, names::kDailyResult)},
                         {"streak", text(*parts_.streak, names::kStreak)},
                         {"best", text(*parts_.best, names::kBestStreak)},
                         {"badge", parts_.badge->shown()},
                         {"copy", parts_.copy->visible()},
                         {"note", text(*parts_.note, names::kCopyNote)}};
  // Must follow the block above, whose calls to text() are what fill `shown`.
  out["daily_screen"]["shown"] = shown;
}

}  // namespace game
