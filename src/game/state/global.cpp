#include "game/state/global.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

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

void recompute_set_ratings(StarsTable& t) {
  for (auto& row : t) row[kSetRatingEntry] = *std::min_element(row.begin(), row.begin() + kLevelsPerSet);
}

std::filesystem::path kept_aside_name(const std::filesystem::path& save_file, int n) {
  std::filesystem::path p = save_file;
  p += n <= 1 ? std::string(".bad") : ".bad." + std::to_string(n);
  return p;
}

namespace {

std::string cause(int error) { return error != 0 ? std::strerror(error) : "cause unknown"; }

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// The number of a file kept aside beside `save` (1 for `.bad`), or 0 when the name is
// no such file's. Every number an older build may have used counts.
int kept_aside_number(const std::string& name, const std::string& save) {
  const std::string bad = save + ".bad";
  if (name == bad) return 1;
  if (name.size() <= bad.size() + 1 || name.compare(0, bad.size() + 1, bad + ".") != 0) return 0;
  const std::string digits = name.substr(bad.size() + 1);
  if (digits.size() > 6 || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int n = std::stoi(digits);
  return n >= 2 ? n : 0;
}

struct KeptAside {
  int number;
  std::filesystem::path path;
};

std::vector<KeptAside> kept_aside_files(const std::filesystem::path& save) {
  std::vector<KeptAside> out;
  const std::filesystem::path dir = save.has_parent_path() ? save.parent_path() : std::filesystem::path(".");
  const std::string base = save.filename().string();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (int n = kept_aside_number(it->path().filename().string(), base)) out.push_back({n, it->path()});
  std::sort(out.begin(), out.end(), [](const KeptAside& a, const KeptAside& b) { return a.number < b.number; });
  return out;
}

}  // namespace

Global::Global(std::filesystem::path path, std::string pass, Read read)
    : engine::Element("global"), save_file_path(std::move(path)), save_pass(std::move(pass)) {
  if (read == Read::at_once) load_game();
}

bool Global::ratings_at_hand() const { return loaded_ || (key_started_ && !engine::io::prefetch_pending()); }

const StarsTable& Global::ratings() const {
  // Reading the file changes what the table holds, never what it means: a reader of the
  // table sees the ratings whenever it first looks.
  if (!loaded_) const_cast<Global*>(this)->load_game();
  return stars;
}

void Global::read_ahead() {
  if (loaded_ || key_started_) return;
  key_started_ = true;
  engine::io::prefetch_key(save_file_path, save_pass);
}

void Global::load_game() {
  loaded_ = true;
  engine::io::ReadResult r = engine::io::read_encrypted(save_file_path, save_pass);
  std::optional<StarsTable> on_file;
  if (r.status == engine::io::ReadStatus::ok) on_file = stars_in_text(r.text);
  if (on_file) {
    keep_higher(stars, *on_file);
  } else {
    // No file, or one we cannot trust: it is left as it is, and what was kept aside
    // earlier comes back where this build can read it (a build with another password
    // wrote the file, say, and this one wrote what was kept).
    merge_kept_aside();
  }
  recompute_set_ratings(stars);
}

void Global::merge_kept_aside() {
  std::vector<std::string> read_back;
  for (const KeptAside& k : kept_aside_files(save_file_path)) {
    engine::io::ReadResult r = engine::io::read_encrypted(k.path, save_pass);
    if (r.status != engine::io::ReadStatus::ok) continue;
    if (std::optional<StarsTable> t = stars_in_text(r.text)) {
      keep_higher(stars, *t);
      read_back.push_back(quoted(k.path));
    }
  }
  if (read_back.empty()) return;
  std::string list = read_back.front();
  for (std::size_t i = 1; i < read_back.size(); ++i) list += (i + 1 == read_back.size() ? " and " : ", ") + read_back[i];
  say("the ratings kept aside in " + list + " are read back");
}

bool Global::file_changed() {
  ratings();
  engine::io::ReadResult r = engine::io::read_encrypted(save_file_path, save_pass);
  StarsTable on_file{};
  if (r.status == engine::io::ReadStatus::ok)
    if (std::optional<StarsTable> t = stars_in_text(r.text)) on_file = *t;
  StarsTable best = on_file;
  keep_higher(best, stars);
  recompute_set_ratings(best);
  if (best == on_file) {
    stars = on_file;  // nothing here the file lacks: it holds as much or more
    return false;
  }
  return save();
}

bool Global::rise(int n) {
  // The daily board's rating is its own (see Daily): the stars table never takes it.
  if (selection.daily_day) return false;
  int r = selection.set_row, e = selection.level_number - 1;
  // The selection screens always set a proper selection; a bad one stores nothing.
  if (r < 0 || r >= kSetCount || e < 0 || e >= kLevelsPerSet) return false;
  if (ratings()[r][e] >= n) return false;
  stars[r][e] = std::min(n, 3);
  recompute_set_rating();
  return true;
}

void Global::save_game(int n) {
  if (rise(n)) save();
}

void Global::save_game_next_frame(int n) {
  if (!rise(n)) return;
  pending_ = true;
  retry_ = Retry::next_frame;
}

void Global::recompute_set_rating() {
  int r = selection.set_row;
  if (r < 0 || r >= kSetCount) return;
  stars[r][kSetRatingEntry] = *std::min_element(stars[r].begin(), stars[r].begin() + kLevelsPerSet);
}

double Global::clock() const {
  const engine::App* app = engine::app_of(*this);
  return app ? app->now() : 0.0;
}

bool Global::save() {
  ratings();
  const std::string failure = try_save(std::chrono::milliseconds{0});
  if (failure.empty()) return true;
  // Another copy saving at the same moment is no news: the save is made a moment later.
  if (!lock_busy_ || clock() - busy_since_ >= kBusyToldAfter)
    say("could not save progress to " + quoted(save_file_path) + ": " + failure +
        "; the new rating is kept and saved again later");
  return false;
}

void Global::exited() {
  // The last chance: quitting right after a failed save must not lose the rating unsaid.
  if (!pending_) return;
  const std::string failure = try_save(lock_patience);
  if (!failure.empty())
    say("could not save progress to " + quoted(save_file_path) + ": " + failure + "; the new ratings of this run are lost");
}

std::string Global::try_save(std::chrono::milliseconds patience) {
  std::error_code ec;
  if (save_file_path.has_parent_path()) std::filesystem::create_directories(save_file_path.parent_path(), ec);
  std::filesystem::path lock_file = save_file_path;
  lock_file += ".lock";
  const engine::io::FileLock lock(lock_file, patience);
  lock_busy_ = lock.state() == engine::io::FileLock::State::busy;
  if (lock_busy_) {
    // Saving beside another copy's save could lose what either of them holds: the save
    // waits, without waiting in the frame, and is tried again shortly.
    const double now = clock();
    if (!pending_ || retry_ != Retry::soon) {
      busy_since_ = now;
      retry_pause_ = 0;
    }
    pending_ = true;
    retry_ = Retry::soon;
    retry_pause_ = std::clamp(retry_pause_ * 2, 0.02, 1.0);
    retry_at_ = now + retry_pause_;
    return "another copy of the game holds " + quoted(lock_file);
  }
  // A try made as a screen goes (a finished board's rating, handed over) is that
  // screen's retry.
  switched_ = false;
  if (!lock.held()) {
    // No lock of any kind: the folder cannot take a file (it is no folder, or cannot be
    // made or written), so the save cannot be made either; it is never made blind.
    ++saves_;
    pending_ = true;
    retry_ = Retry::next_screen;
    std::error_code dir_ec;
    const std::filesystem::path dir = save_file_path.has_parent_path() ? save_file_path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(dir, dir_ec)) return cause(lock.error() != 0 ? lock.error() : ec.value());
    return "no lock can be had on " + quoted(lock_file) + " (" + cause(lock.error()) +
           "), and saving without one could lose ratings";
  }
  ++saves_;
  const std::string failure = write_merged();
  pending_ = !failure.empty();
  retry_ = pending_ ? Retry::next_screen : Retry::none;
  if (!pending_) last_said_.clear();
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
  // The other copy's ratings may complete a row that neither completed alone.
  recompute_set_ratings(stars);
  if (foreign) {
    bool replaced = false;
    const std::optional<std::filesystem::path> kept = keep_aside(replaced);
    if (!kept) return "it cannot be read as progress and could not be kept aside (" + cause(errno) + ")";
    say("the progress file " + quoted(save_file_path) + " cannot be read (" + foreign + "); it is kept as " +
        quoted(*kept) + (replaced ? ", in place of the oldest file kept aside," : "") + " and a new one is started");
  }
  if (!engine::io::write_encrypted(save_file_path, save_pass, stars_to_line(stars) + "\n")) return cause(errno);
  return {};
}

// Moves the unreadable file to the first free name of `velmo_pilvex.save.bad`,
// `velmo_pilvex.save.bad.2`, ... `.bad.9`, so that no earlier kept file is replaced while
// there is room. When there is none, the oldest of the numbered ones gives way: `.bad`,
// the first file ever kept, stays, and new ratings can always be saved.
std::optional<std::filesystem::path> Global::keep_aside(bool& replaced) {
  replaced = false;
  for (int n = 1; n <= kKeptAsideNames; ++n) {
    const std::filesystem::path bad = kept_aside_name(save_file_path, n);
    if (engine::io::rename_no_replace(save_file_path, bad)) return bad;
    if (errno != EEXIST) return std::nullopt;
  }
  // Oldest by the time its progress was last written (a rename keeps it); of two alike,
  // the lower number.
  struct Candidate {
    std::filesystem::file_time_type written;
    int number;
    std::filesystem::path path;
  };
  std::vector<Candidate> numbered;
  for (const KeptAside& k : kept_aside_files(save_file_path)) {
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(k.path, ec);
    if (k.number < 2 || ec || st.type() == std::filesystem::file_type::directory) continue;
    const auto t = std::filesystem::last_write_time(k.path, ec);
    numbered.push_back({ec ? std::filesystem::file_time_type::min() : t, k.number, k.path});
  }
  std::sort(numbered.begin(), numbered.end(), [](const Candidate& a, const Candidate& b) {
    return a.written != b.written ? a.written < b.written : a.number < b.number;
  });
  for (const Candidate& c : numbered) {
    if (std::rename(save_file_path.c_str(), c.path.c_str()) == 0) {
      replaced = true;
      return c.path;
    }
  }
  if (numbered.empty()) errno = EEXIST;
  return std::nullopt;
}

void Global::say(const std::string& message) {
  // The same trouble at every retry is told once.
  if (message == last_said_) return;
  last_said_ = message;
  std::fprintf(stderr, "velmo-pilvex: %s\n", message.c_str());
}

void Global::watch_for_next_screen(engine::App& app) {
  engine::Element* scene = app.current_scene();
  if (watched_ || !scene) return;
  watched_ = scene;
  scene->exiting.connect(this, [this] {
    watched_ = nullptr;
    switched_ = true;
  });
}

void Global::process(double) {
  engine::App* app = engine::app_of(*this);
  if (!app) return;
  // The key of the read to come is made beside the game, once the first frame is up.
  if (app->frame() > 0) read_ahead();
  if (!pending_) {
    switched_ = false;
    return;
  }
  switch (retry_) {
    case Retry::next_frame: save(); break;
    case Retry::soon:
      // Tried on the frames after, as the lock allows; a resting game wakes for it.
      if (app->now() >= retry_at_) save();
      if (pending_ && retry_ == Retry::soon) app->wake_by(retry_at_);
      break;
    case Retry::next_screen:
      // A save that failed is tried again once the screen it failed on has gone.
      if (switched_) {
        switched_ = false;
        save();
      }
      break;
    case Retry::none: break;
  }
  if (pending_ && retry_ == Retry::next_screen) watch_for_next_screen(*app);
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
  for (const auto& row : ratings()) rows.push_back(row);
  g[keys::kStars] = rows;
  g["saves"] = saves_;
  g["pending"] = pending_;
  out["global"] = g;
}

Global* global(engine::App& app) { return app.global_as<Global>("global"); }

}  // namespace game
