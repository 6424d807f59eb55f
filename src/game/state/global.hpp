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
  Global(std::filesystem::path save_file_path, std::string save_pass);

  bool mute = false;
  int moves = 0;
  int score = 0;
  int total_squares = 0;
  StarsTable stars{};
  Selection selection;
  std::filesystem::path save_file_path;
  std::string save_pass;

  // Reads the progress file into `stars`; called once at creation.
  void load_game();
  // A better rating n (0..3) for the selected level: stored, set rating recomputed, file written.
  void save_game(int n);
  void recompute_set_rating();
  // Writes the whole table. Under the progress file's lock the file is read again and
  // every entry keeps the higher of its two values, so that a second copy of the game
  // running on the same file loses nothing; the table in memory takes the merged values.
  // A file that cannot be read as progress is first kept aside (`velmo_pilvex.save.bad`).
  // False when nothing could be written: the table stays in memory, one line on stderr
  // says why, and the save is tried again at the next screen switch and at exit.
  bool save();
  // The file was changed under this copy (in a browser, another tab's save replaces every
  // tab's files): the table takes the file's higher values, and when the file lacks a
  // rating held here, it is written again. True when it wrote. Two copies answering each
  // other this way stop as soon as the file holds the best of both.
  bool file_changed();
  int saves_written() const { return saves_; }
  // How long a save waits for another copy of the game to finish its own save.
  std::chrono::milliseconds lock_patience{2000};

  void process(double dt) override;
  void exited() override;
  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  std::string try_save();  // "" when saved, else why not
  std::string write_merged();
  std::optional<std::filesystem::path> keep_aside();
  void say(const std::string& message);

  int saves_ = 0;
  bool pending_ = false;   // the file may lack ratings held in memory
  bool switched_ = false;  // the screen watched for a retry has gone
  engine::Element* watched_ = nullptr;
  std::string last_said_;
};

// The progress file's one line: the JSON of the table without spaces.
std::string stars_to_line(const StarsTable& t);
// The table that a decrypted progress file's text gives (see load_game for the rules).
StarsTable stars_from_text(std::string_view text);
// The same, but nullopt when the winning value is not a stars table: a text that holds
// something other than ratings, which a save must not replace unseen.
std::optional<StarsTable> stars_in_text(std::string_view text);
// Every entry of `into` takes the higher of its value and the one in `other`.
void keep_higher(StarsTable& into, const StarsTable& other);

Global* global(engine::App& app);

}  // namespace game
