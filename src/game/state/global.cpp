#include "game/state/global.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/encrypted_file.hpp"
#include "engine/io/file_lock.hpp"
#include "game/state_keys.hpp"

#ifndef VELMO_SAVE_PASS
#define VELMO_SAVE_PASS "71kov"
#endif

namespace game {

std::string default_save_pass() { return VELMO_SAVE_PASS; }
std::filesystem::path save_file(const std::filesystem::path& data_dir) { return data_dir / kSaveFile; }

Global::Global(std::filesystem::path path, std::string pass)
    : engine::Element("global"), save_file_path(std::move(path)), save_pass(std::move(pass)) {
  load_game();
}

namespace {

// The values a progress line may hold and still count as "nothing there".
bool is_empty_value(const nlohmann::json& v) {
  if (v.is_null()) return true;
  if (v.is_boolean()) return !v.get<bool>();
  if (v.is_number()) return v.get<double>() == 0.0;
  if (v.is_string()) return v.get_ref<const std::string&>().empty();
  if (v.is_array() || v.is_object()) return v.empty();
  return false;
}

// Exactly 8 rows of 26 whole ratings 0..3 (3.0 reads as 3); anything else is refused.
bool to_table(const nlohmann::json& v, StarsTable& out) {
  if (!v.is_array() || v.size() != kSetCount) return false;
  for (std::size_t r = 0; r < kSetCount; ++r) {
    const auto& row = v[r];
    if (!row.is_array() || row.size() != kStarsRowEntries) return false;
    for (std::size_t e = 0; e < kStarsRowEntries; ++e) {
      if (!row[e].is_number()) return false;
      double d = row[e].get<double>();
      if (!(d >= 0 && d <= 3) || d != std::floor(d)) return false;
      out[r][e] = static_cast<int>(d);
    }
  }
  return true;
}

}  // namespace

std::string stars_to_line(const StarsTable& t) {
  nlohmann::json j = nlohmann::json::array();
  for (const auto& row : t) j.push_back(row);
  return j.dump();
}

StarsTable stars_from_text(std::string_view text) {
  // A winner that is not a proper stars table gives the all-zero table: the file is left
  // as it is until the next rise keeps it aside and starts a new one.
  return stars_in_text(text).value_or(StarsTable{});
}

std::optional<StarsTable> stars_in_text(std::string_view text) {
  // Every line is read as JSON; lines that are not JSON or hold an empty value are
  // skipped, and the last other value wins.
  nlohmann::json last;
  bool have = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    nlohmann::json v = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
    if (!v.is_discarded() && !is_empty_value(v)) {
      last = std::move(v);
      have = true;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  StarsTable t{};
  if (have && !to_table(last, t)) return std::nullopt;
  return t;
}

void keep_higher(StarsTable& into, const StarsTable& other) {
  for (std::size_t r = 0; r < into.size(); ++r)
    for (std::size_t e = 0; e < into[r].size(); ++e) into[r][e] = std::max(into[r][e], other[r][e]);
}

void Global::load_game() {
  stars = StarsTable{};
  engine::io::ReadResult r = engine::io::read_encrypted(save_file_path, save_pass);
  if (r.status != engine::io::ReadStatus::ok) return;  // no file, or one we cannot trust: start from zero
  stars = stars_from_text(r.text);
}

bool Global::file_changed() {
  engine::io::ReadResult r = engine::io::read_encrypted(save_file_path, save_pass);
  StarsTable on_file{};
  if (r.status == engine::io::ReadStatus::ok)
    if (std::optional<StarsTable> t = stars_in_text(r.text)) on_file = *t;
  StarsTable best = on_file;
  keep_higher(best, stars);
  if (best == on_file) {
    stars = on_file;  // nothing here the file lacks: it holds as much or more
    return false;
  }
  return save();
}

void Global::save_game(int n) {
  // The daily board's rating is its own (see Daily): the stars table never takes it.
  if (selection.daily_day) return;
  int r = selection.set_row, e = selection.level_number - 1;
  // The selection screens always set a proper selection; a bad one stores nothing.
  if (r < 0 || r >= kSetCount || e < 0 || e >= kLevelsPerSet) return;
  if (stars[r][e] < n) {
    stars[r][e] = std::min(n, 3);
    recompute_set_rating();
    save();
  }
}

void Global::recompute_set_rating() {
  int r = selection.set_row;
  if (r < 0 || r >= kSetCount) return;
  stars[r][kSetRatingEntry] = *std::min_element(stars[r].begin(), stars[r].begin() + kLevelsPerSet);
}

namespace {

std::string cause(int error) { return error != 0 ? std::strerror(error) : "cause unknown"; }

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace

bool Global::save() {
  const std::string failure = try_save();
  if (failure.empty()) return true;
  say("could not save progress to " + quoted(save_file_path) + ": " + failure +
      "; the new rating is kept and saved again later");
  return false;
}

void Global::exited() {
  // The last chance: quitting right after a failed save must not lose the rating unsaid.
  if (!pending_) return;
  const std::string failure = try_save();
  if (!failure.empty())
    say("could not save progress to " + quoted(save_file_path) + ": " + failure + "; the new ratings of this run are lost");
}

std::string Global::try_save() {
  ++saves_;
  std::error_code ec;
  if (save_file_path.has_parent_path()) std::filesystem::create_directories(save_file_path.parent_path(), ec);
  std::filesystem::path lock_file = save_file_path;
  lock_file += ".lock";
  const engine::io::FileLock lock(lock_file, lock_patience);
  const std::string failure = write_merged();
  // A save made beside a copy that kept the lock may be overwritten by that copy's own
  // save, which read the file before ours: it is made again at the next chance.
  pending_ = !failure.empty() || lock.state() == engine::io::FileLock::State::busy;
  if (failure.empty() && !lock.held()) {
    say("saved progress to " + quoted(save_file_path) + " without holding " + quoted(lock_file) + ": " +
        (lock.state() == engine::io::FileLock::State::busy ? "another copy of the game kept it" : cause(lock.error())));
  }
  return failure;
}

// Reads what the file holds now into the table, then writes the table; "" when it was
// written, else why not.
std::string Global::write_merged() {
  errno = 0;
  engine::io::ReadResult disk = engine::io::read_encrypted(save_file_path, save_pass);
  const int read_error = errno;
  const char* foreign = nullptr;  // why the file is no progress of ours
  switch (disk.status) {
    case engine::io::ReadStatus::ok:
      if (std::optional<StarsTable> theirs = stars_in_text(disk.text)) {
        keep_higher(stars, *theirs);
      } else {
        foreign = "it holds no stars table";
      }
      break;
    case engine::io::ReadStatus::missing: break;
    case engine::io::ReadStatus::damaged: foreign = "it is damaged or was written with another password"; break;
    case engine::io::ReadStatus::too_large: foreign = "it is far larger than a progress file"; break;
    case engine::io::ReadStatus::unreadable: {
      // A file we cannot read just now may hold ratings we cannot merge: it stays. What is
      // no file at all (a FIFO) holds none and is replaced; a folder refuses the write.
      std::error_code ec;
      if (std::filesystem::is_regular_file(save_file_path, ec))
        return "the file is there but cannot be read (" + cause(read_error) + "), and replacing it could lose ratings";
      break;
    }
  }
  if (foreign) {
    const std::optional<std::filesystem::path> kept = keep_aside();
    if (!kept) return "it cannot be read as progress and could not be kept aside (" + cause(errno) + ")";
    say("the progress file " + quoted(save_file_path) + " cannot be read (" + foreign + "); it is kept as " +
        quoted(*kept) + " and a new one is started");
  }
  if (!engine::io::write_encrypted(save_file_path, save_pass, stars_to_line(stars) + "\n")) return cause(errno);
  return {};
}

// Moves the unreadable file to the first free name of `velmo_pilvex.save.bad`,
// `velmo_pilvex.save.bad.2`, ... so that no earlier kept file is ever replaced.
std::optional<std::filesystem::path> Global::keep_aside() {
  for (int n = 1; n <= 99; ++n) {
    std::filesystem::path bad = save_file_path;
    bad += n == 1 ? std::string(".bad") : ".bad." + std::to_string(n);
    if (engine::io::rename_no_replace(save_file_path, bad)) return bad;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

void Global::say(const std::string& message) {
  // The same trouble at every retry is told once.
  if (message == last_said_) return;
  last_said_ = message;
  std::fprintf(stderr, "velmo-pilvex: %s\n", message.c_str());
}

void Global::process(double) {
  // A save that failed is tried again once the screen it failed on has gone.
  if (switched_) {
    switched_ = false;
    if (pending_) save();
  }
  engine::App* app = engine::app_of(*this);
  engine::Element* scene = app ? app->current_scene() : nullptr;
  if (pending_ && !watched_ && scene) {
    watched_ = scene;
    scene->exiting.connect(this, [this] {
      watched_ = nullptr;
      switched_ = true;
    });
  }
}

void Global::describe(nlohmann::json& out) const {
  nlohmann::json g;
  g["mute"] = mute;
  g[keys::kMoves] = moves;
  g[keys::kScore] = score;
  g[keys::kTotalSquares] = total_squares;
  g[keys::kSelection] = {
      {keys::kFamily, selection.family}, {keys::kSetRow, selection.set_row}, {keys::kLevelNumber, selection.level_number}};
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& row : stars) rows.push_back(row);
  g[keys::kStars] = rows;
  g["saves"] = saves_;
  out["global"] = g;
}

Global* global(engine::App& app) { return app.global_as<Global>("global"); }

}  // namespace game
