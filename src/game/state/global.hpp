// `global`: the process-wide game state the screens share — the player's choice of
// colour set and level, the counters of the running game, the mute flag, and the stars
// table of best ratings, kept across runs in the progress file.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/element.hpp"
#include "game/levels/limits.hpp"

namespace engine {
class App;
}

namespace game {

// Row r of the stars table belongs to the colour set whose `set_row` is r; entries 0..24
// are levels 1..25, entry 25 the set rating (the lowest of the 25).
using StarsTable = std::array<std::array<int, kStarsRowEntries>, kSetCount>;

struct Selection {
  std::string family;    // "color": the chosen colour set key
  int set_row = 0;       // "nivel": the set's stars row
  int level_number = 0;  // "subnivel": the chosen level number, from 1
  // Set while the daily board of this day (days from 1970-01-01) is chosen: the level
  // above is that day's board, played for the daily record and never for the stars table.
  std::optional<std::int64_t> daily_day = std::nullopt;
};

// The progress file's password is a build setting (default "71kov").
std::string default_save_pass();
// The progress file in the game's data folder, by its name there.
inline constexpr const char* kSaveFile = "velmo_pilvex.save";
std::filesystem::path save_file(const std::filesystem::path& data_dir);

class Global : public engine::Element {
 public:
  // When the progress file is read: at once, or when the ratings are first needed (the
  // game's own start: the window comes first, and the first screen that shows ratings
  // reads them).
  enum class Read { at_once, when_needed };
  Global(std::filesystem::path save_file_path, std::string save_pass, Read read = Read::at_once);

  bool mute = false;
  int moves = 0;
  int score = 0;
  int total_squares = 0;
  StarsTable stars{};
  Selection selection;
  std::filesystem::path save_file_path;
  std::string save_pass;

  // The stars table, read from the progress file first if it has not been yet.
  const StarsTable& ratings() const;
  bool loaded() const { return loaded_; }
  // The ratings can be read without waiting: read already, or the key of the read made
  // ahead (or none to be made) once the first frame is up.
  bool ratings_at_hand() const;
  // Reads the progress file into `stars`: every entry keeps the higher of the two
  // (nothing held before the read is lost), and every set rating is worked out again from
  // its row. When the file is missing or cannot be read as progress, the files kept aside
  // that this build can read are taken in the same way.
  void load_game();
  // Starts making the key of the read to come on a thread of its own (once; never after the
  // read). The game does so once its first frame is up, or at once, with the window already
  // there, for a first screen that reads the file as it is built: its key is then made while
  // the rest of that screen is.
  void read_ahead();
  // A better rating n (0..3) for the selected level: stored, set rating recomputed, file written.
  void save_game(int n);
  // The same, but the file is written on the next frame (or at exit, if none comes): the
  // frame that finds the rating has other work, a screen to build.
  void save_game_next_frame(int n);
  void recompute_set_rating();
  // Writes the whole table. Under the progress file's lock the file is read again and
  // every entry keeps the higher of its two values, so that a second copy of the game
  // running on the same file loses nothing; the table in memory takes the merged values.
  // A file that cannot be read as progress is first kept aside (`velmo_pilvex.save.bad`).
  // The lock is never waited for: while another copy holds it, or no lock can be had, the
  // save is pending and is tried again on the frames after, until it is made. A write that
  // fails is tried again at the next screen, and at exit. False when nothing was written:
  // the table stays in memory, and one line on stderr says why when it is more than a
  // moment's wait.
  bool save();
  // The file was changed under this copy (in a browser, another tab's save replaces every
  // tab's files): the table takes the file's higher values, and when the file lacks a
  // rating held here, it is written again. True when it wrote. Two copies answering each
  // other this way stop as soon as the file holds the best of both.
  bool file_changed();
  // Saves that reached the file (the lock held), made or failed.
  int saves_written() const { return saves_; }
  // The file may lack ratings held here: a save is still to be made.
  bool pending() const { return pending_; }
  // How long the last save at exit waits for another copy of the game to let go of the lock.
  std::chrono::milliseconds lock_patience{2000};
  // How long the lock may stay busy before the player is told that the save waits.
  static constexpr double kBusyToldAfter = 5.0;

  void process(double dt) override;
  void exited() override;
  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  // How a pending save is tried again.
  enum class Retry { none, next_frame, soon, next_screen };
  bool rise(int n);  // records n for the selected level if it is better; true when it was
  std::string try_save(std::chrono::milliseconds patience);  // "" when saved, else why not
  std::string write_merged();
  void merge_kept_aside();
  std::optional<std::filesystem::path> keep_aside(bool& replaced);
  void say(const std::string& message);
  void watch_for_next_screen(engine::App& app);
  double clock() const;

  bool loaded_ = false;
  bool key_started_ = false;  // the key of a read to come is being made
  int saves_ = 0;
  bool pending_ = false;
  bool lock_busy_ = false;  // the last try found another copy holding the lock
  Retry retry_ = Retry::none;
  double retry_at_ = 0, retry_pause_ = 0, busy_since_ = 0;
  bool switched_ = false;  // the screen watched for a retry has gone
  engine::Element* watched_ = nullptr;
  std::string last_said_;
};

// The progress file's one line: the JSON of the table without spaces.
std::string stars_to_line(const StarsTable& t);
// The table that a decrypted progress file's text gives: the last line with a value that
// is not empty wins (an empty text or "[]" gives all zeros); nullopt when that value is
// not a stars table, a text that holds something other than ratings, which is no
// progress to read and which a save must not replace unseen.
std::optional<StarsTable> stars_in_text(std::string_view text);
// Every entry of `into` takes the higher of its value and the one in `other`.
void keep_higher(StarsTable& into, const StarsTable& other);
// Entry 25 of every row becomes the lowest of the row's 25 level ratings.
void recompute_set_ratings(StarsTable& t);
// The files an unreadable progress file is kept as: `velmo_pilvex.save.bad`, then
// `.bad.2` to `.bad.9`; once all are taken, the oldest of the numbered ones gives way.
inline constexpr int kKeptAsideNames = 9;
std::filesystem::path kept_aside_name(const std::filesystem::path& save_file, int n);

Global* global(engine::App& app);

}  // namespace game
