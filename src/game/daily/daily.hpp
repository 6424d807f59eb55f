// `Daily` (element `daily_picture`): the daily board's process-wide object. It knows what day it
// is (the local calendar date, or the one given with --date), which board is that day's,
// and keeps the daily board's results and the player's streak of days in a row in a small
// file of its own beside the progress file, `velmo_pilvex.daily`. The file is replaced
// whole and atomically, read again under a lock before every write (so two copies of the
// game lose nothing of each other's), and a damaged or foreign one gives a fresh record
// and is kept aside before it is replaced. It never touches the stars table or the
// settings: the daily board's rating is its own.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/calendar.hpp"
#include "engine/core/element.hpp"
#include "game/daily/daily_record.hpp"
#include "game/daily/rotation.hpp"

namespace engine {
class App;
}

namespace game {

class Global;

inline constexpr const char* kDailyFile = "velmo_pilvex.daily";

class Daily : public engine::Element {
 public:
  explicit Daily(std::filesystem::path file);

  // The calendar's date today: the local date, unless one is fixed.
  void fix_date(engine::Date d) { fixed_ = d; }
  engine::Date date() const;
  std::int64_t today() const { return engine::day_number(date()); }
  DailyBoard board() const { return board_of_day(today()); }

  const DailyRecord& record() const { return record_; }
  int streak() const { return streak_on(record_, today()); }
  bool played_today() const { return played_on(record_, today()); }
  // Today's best result; none before it is played.
  std::optional<DailyResult> today_result() const;

  // Chooses today's board in global's selection, as a level button chooses a level.
  void choose(Global& g) const;
  // A finished daily board of `day`: the record takes it at once, and the file is written
  // on the next frame (at once when the object is in no game). The lock is never waited
  // for in a frame: while another copy of the game holds it, the write is tried again a
  // moment later; a write that fails is made again with the next result and at exit (where
  // the lock may be waited for), and says why in one line on standard error.
  void finish(std::int64_t day, int moves, int squares);
  // Writes what the file lacks now; false when it could not (see finish).
  bool save(std::chrono::milliseconds patience = std::chrono::milliseconds{0});
  // The file may lack a result held here.
  bool pending() const { return !unsaved_.empty(); }
  // The day's result as one line of text, to paste elsewhere ("" before it is played).
  std::string result_line() const;

  const std::filesystem::path& file() const { return file_; }
  int writes() const { return writes_; }  // writes made (the lock held)
  // How long the last write at exit waits for another copy of the game to let go of the lock.
  std::chrono::milliseconds lock_patience{2000};

  void process(double dt) override;  // a write to be made on this frame, or tried again
  void exited() override;
  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  std::string write_merged();
  void say(const std::string& message);

  std::filesystem::path file_;
  std::optional<engine::Date> fixed_;
  DailyRecord base_;                  // the record as the file last had it (or this run wrote it)
  std::vector<DailyResult> unsaved_;  // this run's results the file may lack, in order
  DailyRecord record_;                // base_ with the unsaved results
  bool foreign_ = false;                // the file on disk is not a daily record of ours
  std::optional<double> retry_at_;      // App time of the next try, while a write waits
  double retry_pause_ = 0;
  int writes_ = 0;
  std::string last_said_;
};

Daily* daily(engine::App& app);

}  // namespace game
