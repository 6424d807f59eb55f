/*
 * Folds finished daily boards into one record, reconciles two such records, and turns a record
 * into JSON text and back. A result is rated when `daily_result` builds it, then enters a record
 * through `with_result`. The functions share no state and return new values, apart from `better`,
 * which returns a reference to one of its arguments. The folding and merging steps keep streak <=
 * best streak <= days played, the order `daily_from_text` demands when it reads a record back.
 */
#include "game/daily/daily_record.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/calendar.hpp"
#include "game/flow/results_screen.hpp"

namespace game {

namespace {

// Keys of the daily file.
constexpr const char* kDayKey = "day";
constexpr const char* kMovesKey = "moves";
constexpr const char* kSquaresKey = "squares";
constexpr const char* kStarsKey = "stars";
constexpr const char* kStreakKey = "streak";
constexpr const char* kBestStreakKey = "best_streak";
constexpr const char* kDaysPlayedKey = "days_played";

// Far more moves and days than a board or a player's life holds.
constexpr int kMost = 100'000'000;

// A missing key, a fraction such as 3.0 and a value out of range all give nullopt. The range is
// checked in 64 bits, before the cast to int could cut the value.
std::optional<int> whole(const nlohmann::json& j, const char* key, int lo, int hi) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return std::nullopt;
  const auto v = it->get<std::int64_t>();
  if (v < lo || v > hi) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

// Counts the tiers reached, so their order does not matter. `daily_from_text` takes 0 to 3 stars,
// so a fourth tier could make records it refuses.
int stars_for(double efficiency) {
  int n = 0;
  for (const StarTier& tier : kStarTiers)
    if (efficiency >= tier.threshold) ++n;
  return n;
}

DailyResult daily_result(std::int64_t day, int moves, int squares) {
  return {day, moves, squares, stars_for(efficiency(squares, moves))};
}

// A full tie keeps `a`.
const DailyResult& better(const DailyResult& a, const DailyResult& b) {
  if (a.stars != b.stars) return a.stars > b.stars ? a : b;
  return b.moves < a.moves ? b : a;
}

DailyRecord with_result(DailyRecord r, const DailyResult& result) {
  if (r.last && result.day < r.last->day) return r;
  if (r.last && result.day == r.last->day) {
    r.last = better(*r.last, result);
  } else {
    // Reads the old last day, so it must run before `r.last` is replaced. With last day 10 and
    // streak 4, day 11 gives 5 and day 13 gives 1.
    r.streak = r.last && result.day == r.last->day + 1 ? r.streak + 1 : 1;
    r.days_played += 1;
    r.last = result;
  }
  r.best_streak = std::max(r.best_streak, r.streak);
  return r;
}

DailyRecord merged(const DailyRecord& a, const DailyRecord& b) {
  DailyRecord out;
  if (!a.last || !b.last) {
    out = a.last ? a : b;
  } else if (a.last->day != b.last->day) {
    out = a.last->day > b.last->day ? a : b;
  } else {
    out = a;
    out.last = better(*a.last, *b.last);
    out.streak = std::max(a.streak, b.streak);
  }
  out.best_streak = std::max({a.best_streak, b.best_streak, out.streak});
  // The larger count, not the sum, since both records may count the same days: 7 and 8 give 8.
  out.days_played = std::max(a.days_played, b.days_played);
  return out;
}

// With last day 10 and streak 4, days 10 and 11 show 4, while 9 and 12 show 0; the record itself
// stays as it is.
int streak_on(const DailyRecord& r, std::int64_t today) {
  if (!r.last || today < r.last->day || today > r.last->day + 1) return 0;
  return r.streak;
}

bool played_on(const DailyRecord& r, std::int64_t today) { return r.last && r.last->day == today; }

std::string daily_to_text(const DailyRecord& r) {
  nlohmann::json j = nlohmann::json::object();
  if (r.last) {
    j[kDayKey] = engine::to_text(engine::date_of(r.last->day));
    j[kMovesKey] = r.last->moves;
    j[kSquaresKey] = r.last->squares;
    j[kStarsKey] = r.last->stars;
  }
  j[kStreakKey] = r.streak;
  j[kBestStreakKey] = r.best_streak;
  j[kDaysPlayedKey] = r.days_played;
  return j.dump() + "\n";
}

std::optional<DailyRecord> daily_from_text(std::string_view text) {
  // The final false makes bad JSON a discarded value instead of an exception.
  const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  DailyRecord r;
  auto streak = whole(j, kStreakKey, 0, kMost), best = whole(j, kBestStreakKey, 0, kMost),
       days = whole(j, kDaysPlayedKey, 0, kMost);
  if (!streak || !best || !days || *best < *streak || *days < *best) return std::nullopt;
  r.streak = *streak;
  r.best_streak = *best;
  r.days_played = *days;
  // A day needs its whole result and a streak of at least 1. Without one, every count must be
  // zero, the best streak too, as it cannot exceed the days played.
  if (auto it = j.find(kDayKey); it != j.end()) {
    std::optional<engine::Date> date = it->is_string() ? engine::parse_date(it->get_ref<const std::string&>()) : std::nullopt;
    auto moves = whole(j, kMovesKey, 0, kMost), squares = whole(j, kSquaresKey, 0, 64), stars = whole(j, kStarsKey, 0, 3);
    if (!date || !moves || !squares || !stars || r.streak < 1) return std::nullopt;
    r.last = DailyResult{engine::day_number(*date), *moves, *squares, *stars};
  } else if (r.streak != 0 || r.days_played != 0) {
    return std::nullopt;  // a streak of no day
  }
  return r;
}

}  // namespace game
