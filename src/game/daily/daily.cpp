#include "game/daily/daily.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/file_lock.hpp"
#include "game/colors/colormap.hpp"
#include "game/state/global.hpp"
#include "game/ui/names.hpp"
#include "game/ui/texts.hpp"

namespace game {

namespace {

// Far more than the file ever holds; anything larger is not ours.
constexpr std::size_t kMaxBytes = 4096;

std::string cause(int error) { return error != 0 ? std::strerror(error) : "cause unknown"; }
std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

enum class OnDisk { missing, ours, foreign, unreadable };

// What lies at `file` now: nothing, a record of ours, something else, or a file that
// cannot be read just now (which must not be replaced unseen).
OnDisk read_record(const std::filesystem::path& file, DailyRecord& out) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) return OnDisk::missing;
  if (!std::filesystem::is_regular_file(status)) return OnDisk::foreign;
  errno = 0;
  const std::optional<std::string> text = engine::io::read_file(file, kMaxBytes);
  if (!text) {
    // A regular file that is too large is no record of ours; one that cannot be opened is
    // kept as it is.
    const auto size = std::filesystem::file_size(file, ec);
    return !ec && size > kMaxBytes ? OnDisk::foreign : OnDisk::unreadable;
  }
  if (std::optional<DailyRecord> r = daily_from_text(*text)) {
    out = *r;
    return OnDisk::ours;
  }
  return OnDisk::foreign;
}

}  // namespace

Daily::Daily(std::filesystem::path file) : engine::Element(names::kDaily), file_(std::move(file)) {
  DailyRecord on_disk;
  const OnDisk what = read_record(file_, on_disk);
  if (what == OnDisk::ours) base_ = record_ = on_disk;
  foreign_ = what == OnDisk::foreign;
}

engine::Date Daily::date() const { return fixed_ ? *fixed_ : engine::local_today(); }

std::optional<DailyResult> Daily::today_result() const {
  if (!played_today()) return std::nullopt;
  return record_.last;
}

void Daily::choose(Global& g) const {
  const DailyBoard b = board();
  g.selection.family = b.family;
  const ColorFamily* fam = color_family(b.family);
  g.selection.set_row = fam ? fam->set_row : 0;
  g.selection.level_number = b.level_number;
  g.selection.daily_day = b.day;
}

void Daily::finish(std::int64_t day, int moves, int squares) {
  const DailyResult result = daily_result(day, moves, squares);
  unsaved_.push_back(result);
  record_ = with_result(record_, result);
  // In the game the file is written on the next frame: the frame that finds the result
  // has a board to finish.
  if (in_tree()) {
    retry_at_ = 0;
    host()->keep_awake();
  } else {
    save();
  }
}

std::string Daily::result_line() const {
  const std::optional<DailyResult> r = today_result();
  if (!r) return {};
  return texts::result_line(engine::app_of(*this), engine::date_of(r->day), r->stars, r->moves, r->squares, streak());
}

bool Daily::save(std::chrono::milliseconds patience) {
  if (unsaved_.empty()) return true;
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::filesystem::path lock_file = file_;
  lock_file += ".lock";
  const engine::io::FileLock lock(lock_file, patience);
  std::string failure;
  if (lock.state() == engine::io::FileLock::State::busy) {
    // Another copy of the game is writing it: tried again a moment later, never waited for
    // in a frame, never written beside the other's turn.
    retry_pause_ = std::clamp(retry_pause_ * 2, 0.02, 1.0);
    retry_at_ = (in_tree() ? host()->now() : 0.0) + retry_pause_;
    return false;
  }
  retry_pause_ = 0;
  retry_at_.reset();
  if (!lock.held()) {
    failure = "no lock can be had on " + quoted(lock_file) + " (" + cause(lock.error()) + "), and writing without one could lose a streak";
  } else {
    ++writes_;
    failure = write_merged();
  }
  if (!failure.empty()) {
    say("could not save the daily picture's result to " + quoted(file_) + ": " + failure +
        "; it is kept and saved again with the next one and at exit");
    return false;
  }
  unsaved_.clear();
  base_ = record_;
  last_said_.clear();
  return true;
}

void Daily::process(double) {
  if (!retry_at_ || unsaved_.empty()) return;
  engine::App* app = engine::app_of(*this);
  if (!app) return;
  if (app->now() >= *retry_at_) save();
  if (retry_at_) app->wake_by(*retry_at_);
}

// The file's record and this run's together, then written whole; "" when written.
std::string Daily::write_merged() {
  DailyRecord on_disk;
  DailyRecord base = base_;
  switch (read_record(file_, on_disk)) {
    case OnDisk::ours:
      // What another copy of the game wrote meanwhile, with this run's results on top.
      base = merged(on_disk, base_);
      break;
    case OnDisk::missing: break;
    case OnDisk::unreadable:
      return "the file is there but cannot be read (" + cause(errno) + "), and replacing it could lose a streak";
    case OnDisk::foreign: foreign_ = true; break;
  }
  if (foreign_) {
    // Kept aside under the first free name, never over an earlier one.
    std::optional<std::filesystem::path> kept;
    for (int n = 1; n <= 99 && !kept; ++n) {
      std::filesystem::path bad = file_;
      bad += n == 1 ? std::string(".bad") : ".bad." + std::to_string(n);
      if (engine::io::rename_no_replace(file_, bad)) kept = bad;
      else if (errno != EEXIST) break;
    }
    std::error_code ec;
    if (!kept && std::filesystem::exists(file_, ec))
      return "it cannot be read as a daily record and could not be kept aside (" + cause(errno) + ")";
    if (kept) say("the daily file " + quoted(file_) + " cannot be read; it is kept as " + quoted(*kept) + " and a new one is started");
    foreign_ = false;
  }
  DailyRecord next = base;
  for (const DailyResult& r : unsaved_) next = with_result(next, r);
  if (!engine::io::write_file_atomic(file_, daily_to_text(next))) return cause(errno);
  record_ = next;
  return {};
}

void Daily::exited() {
  // The last chance for a result not written yet: here the lock may be waited for.
  if (!unsaved_.empty() && !save(lock_patience))
    say("could not save the daily picture's result to " + quoted(file_) + "; the result of this run is lost");
}

void Daily::say(const std::string& message) {
  if (message == last_said_) return;
  last_said_ = message;
  std::fprintf(stderr, "velmo-pilvex: %s\n", message.c_str());
}

void Daily::describe(nlohmann::json& out) const {
  const DailyBoard b = board();
  nlohmann::json j;
  j["today"] = engine::to_text(date());
  j["board"] = {{"color", b.family}, {"subnivel", b.level_number}};
  const std::optional<DailyResult> r = today_result();
  j["result"] = r ? nlohmann::json{{"moves", r->moves}, {"squares", r->squares}, {"stars", r->stars}} : nlohmann::json(nullptr);
  j["streak"] = streak();
  j["best_streak"] = record_.best_streak;
  j["days_played"] = record_.days_played;
  j["last_day"] = record_.last ? nlohmann::json(engine::to_text(engine::date_of(record_.last->day))) : nlohmann::json(nullptr);
  j["writes"] = writes_;
  out["daily"] = j;
}

Daily* daily(engine::App& app) { return app.global_as<Daily>(names::kDaily); }

}  // namespace game
