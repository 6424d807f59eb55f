// The progress file under faults, seen through the game binary: a damaged, cut, foreign
// or odd file, a huge one, something else at its place, a folder that cannot be written,
// a size limit, and a save killed at random moments. Each has one defined outcome, the
// game always plays on with the rating in memory, and no whole save is ever lost to a
// half-written one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/encrypted_file.hpp"
#include "engine/io/file_lock.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"
#include "support/run_binary.hpp"

extern char** environ;

namespace fs = std::filesystem;
using game::StarsTable;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::run_binary;
using testing_support::TempDir;

namespace {

const char* const kSaveName = "velmo_pilvex.save";

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string line_of(const StarsTable& t) { return game::stars_to_line(t) + "\n"; }

void write_save(const fs::path& p, const std::string& text, const std::string& pass = game::default_save_pass()) {
  ASSERT_TRUE(engine::io::write_encrypted(p, pass, text)) << p;
}

// Ratings a player might have earned before the fault: red 2 silver, blue 5 gold.
StarsTable earlier_ratings() {
  StarsTable t{};
  t[1][1] = 2;
  t[5][4] = 3;
  return t;
}

// What finishing red 1 perfectly adds to an all-zero table: gold for the level; the set
// rating stays 0 while the other red levels have none.
StarsTable red_one_gold(StarsTable t = {}) {
  t[1][0] = 3;
  return t;
}

StarsTable table_of(const nlohmann::json& state) {
  StarsTable t{};
  const auto& rows = state.at("global").at("estrellas");
  for (std::size_t r = 0; r < 8; ++r)
    for (std::size_t e = 0; e < 26; ++e) t[r][e] = rows.at(r).at(e).get<int>();
  return t;
}

std::string show(const StarsTable& t) { return game::stars_to_line(t); }

// Temporaries of the atomic save (".<name>.tmp.<pid>...") left in a folder.
std::vector<std::string> temporaries(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::string n = e.path().filename().string();
    if (n.find(".tmp.") != std::string::npos) out.push_back(n);
  }
  return out;
}

// What lies at a path, in enough detail to tell that nothing touched it.
std::string snapshot(const fs::path& p) {
  std::error_code ec;
  const auto st = fs::symlink_status(p, ec);
  switch (st.type()) {
    case fs::file_type::not_found: return "nothing";
    case fs::file_type::regular: {
      const auto size = fs::file_size(p, ec);
      // A huge sparse file is described by its size; reading it would take all memory.
      return size > (1u << 20) ? "file of " + std::to_string(size) + " bytes" : "file: " + slurp(p);
    }
    case fs::file_type::directory: {
      std::map<std::string, std::string> inside;
      for (const auto& e : fs::directory_iterator(p, ec)) inside[e.path().filename().string()] = snapshot(e.path());
      std::string s = "directory {";
      for (const auto& [n, v] : inside) s += n + ": " + v + "; ";
      return s + "}";
    }
    case fs::file_type::fifo: return "fifo";
    default: return "other";
  }
}

// The game with a script; every `state` line parsed.
struct GameRun {
  RunResult result;
  std::vector<nlohmann::json> states;
};

GameRun play(const fs::path& data_dir, const std::string& script, const std::vector<std::string>& extra = {},
             RunOptions o = {}) {
  std::vector<std::string> args{"--headless", "--script", "-", "--data-dir", data_dir.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  o.stdin_text = script;
  if (o.timeout > std::chrono::seconds(30)) o.timeout = std::chrono::seconds(30);  // a hang is a failure, not a wait
  GameRun g{run_binary(args, o), {}};
  std::istringstream lines(g.result.out);
  for (std::string l; std::getline(lines, l);) g.states.push_back(nlohmann::json::parse(l, nullptr, false));
  return g;
}

// Start-up state, then red 1 played to the end and its results screen given time to
// hand over the rating.
const char* const kFinishRedOne = "state\nautoplay\nwait 8\nstate\n";
const std::vector<std::string> kRedOne{"--level", "red", "1"};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The run finished the level, rated it gold and tried two saves, whatever the file did:
// at completion the rating sure by then (silver, while the unused power-up token could
// still cost 5 moves), and gold as the screen went; it said one line on stderr for each
// of `said` (a part of that line), no more.
void expect_played_on(const GameRun& g, const StarsTable& at_start, const std::string& what,
                      const std::vector<std::string>& said = {}) {
  ASSERT_TRUE(g.result.exited_with(0)) << what << "\n" << g.result.describe();
  const std::vector<std::string> lines = lines_of(g.result.err);
  EXPECT_EQ(lines.size(), said.size()) << what << ": " << g.result.err;
  for (std::size_t i = 0; i < std::min(lines.size(), said.size()); ++i) {
    EXPECT_NE(lines[i].find(said[i]), std::string::npos)
        << what << ": line " << i << " '" << lines[i] << "' lacks '" << said[i] << "'";
  }
  ASSERT_EQ(g.states.size(), 2u) << what << "\n" << g.result.out;
  ASSERT_FALSE(g.states[0].is_discarded() || g.states[1].is_discarded()) << what;
  EXPECT_EQ(show(table_of(g.states[0])), show(at_start)) << what << ": the table at start-up";
  EXPECT_EQ(g.states[0]["global"]["saves"], 0) << what << ": nothing is written at start-up";
  EXPECT_EQ(g.states[1]["screen"], "Perder") << what;
  EXPECT_EQ(show(table_of(g.states[1])), show(red_one_gold(at_start))) << what << ": the rating is kept in memory";
  EXPECT_EQ(g.states[1]["global"]["saves"], 2) << what;
}

// What a failed save says: the file and the cause, at the rise and again at exit, where
// the retry fails too.
std::vector<std::string> failed_twice(const fs::path& save, int error) {
  const std::string head = "could not save progress to '" + save.string() + "': " + std::strerror(error) + ";";
  return {head + " the new rating is kept", head + " the new ratings of this run are lost"};
}

StarsTable loaded_by_a_new_run(const fs::path& data_dir) {
  GameRun g = play(data_dir, "state\n");
  EXPECT_TRUE(g.result.exited_with(0)) << g.result.describe();
  if (g.states.size() != 1 || g.states[0].is_discarded()) {
    ADD_FAILURE() << "no state from the new run: " << g.result.out;
    return {};
  }
  return table_of(g.states[0]);
}

}  // namespace

// A progress file that cannot be trusted reads as no progress; it is left as it is until
// the next rise replaces it whole with a good file that the next run reads back. A file
// that might hold a player's progress is first kept, byte for byte, as `.bad`.
TEST(ProgressFaults, AnUntrustworthyFileStartsFromZerosAndIsReplacedByTheNextRise) {
  const std::string good_text = line_of(earlier_ratings());
  auto good_file = [&](const fs::path& p) { write_save(p, good_text); };
  auto flip = [&](std::size_t offset_from_start, bool from_end) {
    return [=](const fs::path& p) {
      good_file(p);
      std::string bytes = slurp(p);
      const std::size_t at = from_end ? bytes.size() - 1 - offset_from_start : offset_from_start;
      bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
      spit(p, bytes);
    };
  };
  auto cut_to = [&](std::function<std::size_t(std::size_t)> keep) {
    return [=](const fs::path& p) {
      good_file(p);
      std::string bytes = slurp(p);
      spit(p, bytes.substr(0, keep(bytes.size())));
    };
  };
  StarsTable with_five = earlier_ratings();
  with_five[3][7] = 5;
  std::string with_half = game::stars_to_line(earlier_ratings());
  with_half.replace(with_half.find("2"), 1, "2.5");

  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    bool kept = true;  // false: no file at all, nothing to keep
  };
  const Case cases[] = {
      {"a damaged byte in the header", flip(3, false)},
      {"a damaged byte in the salt", flip(12, false)},
      {"a damaged byte in the check value", flip(60, false)},
      {"a damaged last byte", flip(0, true)},
      {"cut in half", cut_to([](std::size_t n) { return n / 2; })},
      {"cut by one byte", cut_to([](std::size_t n) { return n - 1; })},
      {"cut to the envelope", cut_to([](std::size_t) { return std::size_t{64}; })},
      {"empty", cut_to([](std::size_t) { return std::size_t{0}; })},
      {"one byte more", [&](const fs::path& p) { good_file(p); spit(p, slurp(p) + "x"); }},
      {"not encrypted at all", [&](const fs::path& p) { spit(p, good_text); }},
      {"written with another password", [&](const fs::path& p) { write_save(p, good_text, "not-the-password"); }},
      {"a table of the wrong shape", [&](const fs::path& p) { write_save(p, "[[1,2],[3]]\n"); }},
      {"a table with a 5", [&](const fs::path& p) { write_save(p, line_of(with_five)); }},
      {"a table with a 2.5", [&](const fs::path& p) { write_save(p, with_half + "\n"); }},
      {"a record instead of a table", [&](const fs::path& p) { write_save(p, "{\"red\":[3,3,3]}\n"); }},
      {"a good table followed by a bad one", [&](const fs::path& p) { write_save(p, good_text + "[[1,2],[3]]\n"); }},
      {"a huge sparse file", [](const fs::path& p) {
         { std::ofstream touch(p); }
         fs::resize_file(p, std::uintmax_t{8} << 30);
       }},
      {"a FIFO nobody writes to", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path save = dir.path / kSaveName;
    c.make(save);
    const std::string before = snapshot(save);

    // A run without a rise reads the file and leaves it alone.
    GameRun look = play(dir.path, "state\nwait 0.5\n");
    ASSERT_TRUE(look.result.exited_with(0)) << look.result.describe();
    ASSERT_EQ(look.states.size(), 1u);
    EXPECT_EQ(show(table_of(look.states[0])), show(StarsTable{}));
    EXPECT_EQ(snapshot(save), before) << "the file was touched without a rise";

    const fs::path bad = dir.path / (std::string(kSaveName) + ".bad");
    expect_played_on(play(dir.path, kFinishRedOne, kRedOne), StarsTable{}, c.what,
                     c.kept ? std::vector<std::string>{"kept as '" + bad.string() + "'"} : std::vector<std::string>{});
    EXPECT_EQ(snapshot(bad), c.kept ? before : "nothing");
    engine::io::ReadResult now = engine::io::read_encrypted(save, game::default_save_pass());
    ASSERT_EQ(now.status, engine::io::ReadStatus::ok) << "the rise wrote a good file";
    EXPECT_EQ(now.text, line_of(red_one_gold()));
    EXPECT_EQ(show(loaded_by_a_new_run(dir.path)), show(red_one_gold()));
    EXPECT_TRUE(temporaries(dir.path).empty()) << temporaries(dir.path).front();
  }
}

// Where no file can be made, the save fails and says so: the game plays on with the new
// rating in memory, and whatever was in the way is left exactly as it was.
TEST(ProgressFaults, AnUnwritablePlaceKeepsTheRatingInMemoryAndTouchesNothing) {
  struct Case {
    const char* what;
    // Makes the obstacle under `root`; returns the --data-dir to give and the path to watch.
    std::function<std::pair<fs::path, fs::path>(const fs::path& root)> make;
    int error;  // what the save meets
  };
  const Case cases[] = {
      {"a folder where the progress file should be",
       [](const fs::path& root) {
         fs::create_directory(root / kSaveName);
         spit(root / kSaveName / "keep.txt", "a player's own file");
         return std::pair{root, root / kSaveName};
       },
       EISDIR},
      {"an empty folder where the progress file should be",
       [](const fs::path& root) {
         fs::create_directory(root / kSaveName);
         return std::pair{root, root / kSaveName};
       },
       EISDIR},
      {"the data folder is a regular file",
       [](const fs::path& root) {
         spit(root / "data", "not a folder");
         return std::pair{root / "data", root / "data"};
       },
       ENOTDIR},
      {"the data folder lies under a regular file",
       [](const fs::path& root) {
         spit(root / "data", "not a folder");
         return std::pair{root / "data" / "velmo", root / "data"};
       },
       ENOTDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    auto [data_dir, watched] = c.make(dir.path);
    const std::string before = snapshot(dir.path);
    expect_played_on(play(data_dir, kFinishRedOne, kRedOne), StarsTable{}, c.what,
                     failed_twice(data_dir / kSaveName, c.error));
    EXPECT_EQ(snapshot(dir.path), before) << "nothing may be created, changed or left behind";
    EXPECT_EQ(show(loaded_by_a_new_run(data_dir)), show(StarsTable{})) << "the next run starts as before";
  }
}

// A save that fails half way (here a file-size limit, which binds root too) leaves the
// earlier save whole, the game running, and both old and new ratings in memory.
TEST(ProgressFaults, ASaveCutShortKeepsTheEarlierSaveWhole) {
  TempDir dir;
  const fs::path save = dir.path / kSaveName;
  write_save(save, line_of(earlier_ratings()));
  const std::string before = slurp(save);
  RunOptions o;
  o.file_size_limit = 100;  // the envelope alone is 64 bytes; a table line is over 400
  GameRun g = play(dir.path, kFinishRedOne, kRedOne, o);
  EXPECT_FALSE(g.result.crashed()) << "a refused write must not end the game\n" << g.result.describe();
  expect_played_on(g, earlier_ratings(), "under a file-size limit", failed_twice(save, EFBIG));
  EXPECT_EQ(slurp(save), before);
  EXPECT_TRUE(temporaries(dir.path).empty()) << temporaries(dir.path).front();
  // Without the limit the next rise writes the whole table, old ratings and new.
  GameRun again = play(dir.path, kFinishRedOne, kRedOne);
  ASSERT_EQ(again.states.size(), 2u) << again.result.describe();
  EXPECT_EQ(show(table_of(again.states[0])), show(earlier_ratings()));
  EXPECT_EQ(show(table_of(again.states[1])), show(red_one_gold(earlier_ratings())));
  EXPECT_EQ(show(loaded_by_a_new_run(dir.path)), show(red_one_gold(earlier_ratings())));
}

// A process killed at a random moment while it saves, again and again: the file always
// decodes to one of the two whole tables, and temporaries never pile up.
TEST(ProgressFaults, ASaveKilledAtARandomMomentLeavesAWholeTable) {
  TempDir dir;
  const fs::path save = dir.path / kSaveName;
  const std::string pass = game::default_save_pass();
  StarsTable a = earlier_ratings(), b{};
  for (auto& row : b) row.fill(3);
  const std::string text_a = line_of(a), text_b = line_of(b);
  write_save(save, text_a);

  const std::string program = VELMO_SAVE_LOOP;
  RunOptions loop;
  loop.program = program;
  // Kills must land inside the saves, whatever this build's speed (a sanitizer build
  // starts and saves several times slower): time the start with one save, and a save.
  auto time_saves = [&](int n) {
    const auto t0 = std::chrono::steady_clock::now();
    RunResult r = run_binary({save.string(), pass, text_a, text_b, std::to_string(n)}, loop);
    EXPECT_TRUE(r.exited_with(0)) << r.describe();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  };
  const double first = time_saves(1), per_save = std::max(0.0, (time_saves(9) - first) / 8);
  ASSERT_EQ(engine::io::read_encrypted(save, pass).text, text_a);
  // Up to four saves past the first: some kills come before the first save is done, most mid-loop.
  const int longest_us = static_cast<int>(std::clamp(first + 4 * per_save, 2000.0, 2e6));

  // VELMO_KILL_SEED=N replays the kill delays of a failed run.
  const char* replay = std::getenv("VELMO_KILL_SEED");
  const unsigned seed = replay ? static_cast<unsigned>(std::strtoul(replay, nullptr, 10)) : std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (VELMO_KILL_SEED to replay), kill delays up to " +
               std::to_string(longest_us) + " us");
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delay_us(0, longest_us);

  // posix_spawn, not fork: forking a sanitizer-built test process copies its huge mappings.
  std::vector<std::string> argv_s{program, save.string(), pass, text_a, text_b};
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&quiet, 1, 2);

  int seen_a = 0, seen_b = 0, left_temporary = 0;
  const int kills = 200;
  for (int k = 0; k < kills; ++k) {
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ), 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << k << ": the loop ended on its own, status " << status;

    engine::io::ReadResult r = engine::io::read_encrypted(save, pass);
    ASSERT_EQ(r.status, engine::io::ReadStatus::ok) << "kill " << k << ": the file no longer decodes";
    ASSERT_TRUE(r.text == text_a || r.text == text_b) << "kill " << k << ": neither table but '" << r.text << "'";
    (r.text == text_a ? seen_a : seen_b)++;
    const auto strays = temporaries(dir.path);
    ASSERT_LE(strays.size(), 1u) << "kill " << k << ": temporaries pile up, e.g. " << strays[0] << ", " << strays[1];
    left_temporary += static_cast<int>(strays.size());
  }
  // Both tables were on disk at some kill: the loop really was saving when it died.
  EXPECT_GT(seen_a, 0);
  EXPECT_GT(seen_b, 0);
  std::cout << "[ info     ] " << kills << " kills within " << longest_us << " us of the start: table A " << seen_a << ", table B " << seen_b << ", a temporary left "
            << left_temporary << " times (seed " << seed << ")\n";

  posix_spawn_file_actions_destroy(&quiet);

  // A save that runs to its end cleans up after the killed one.
  RunResult done = run_binary({save.string(), pass, text_a, text_b, "1"}, loop);
  ASSERT_TRUE(done.exited_with(0)) << done.describe();
  EXPECT_EQ(engine::io::read_encrypted(save, pass).text, text_a);
  EXPECT_TRUE(temporaries(dir.path).empty()) << temporaries(dir.path).front();
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{kSaveName});
}

namespace {

// A list as exec takes it: pointers into `s`, then a null.
std::vector<char*> exec_list(std::vector<std::string>& s) {
  std::vector<char*> out;
  for (auto& e : s) out.push_back(e.data());
  out.push_back(nullptr);
  return out;
}

// This process's environment with every NAME=VALUE of `set` in place of its own NAME;
// without DISPLAY when `headless`, and then in SDL's headless drivers too.
std::vector<std::string> environment_with(std::vector<std::string> set, bool headless = false) {
  if (headless)
    set.insert(set.end(), {"SDL_VIDEODRIVER=offscreen", "SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy",
                           "SDL_FRAMEBUFFER_ACCELERATION=0"});
  auto name_of = [](std::string_view e) { return e.substr(0, e.find('=') + 1); };
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    const std::string_view name = name_of(*e);
    const bool replaced = std::any_of(set.begin(), set.end(), [&](const std::string& s) { return name_of(s) == name; });
    if (!replaced && !(headless && name == "DISPLAY=")) out.push_back(*e);
  }
  out.insert(out.end(), set.begin(), set.end());
  return out;
}

// A second running copy of the game, as far as its progress goes (helpers/rate_levels):
// started now, it loads the file once; each rating sent is a finished game, answered by
// the stars table that copy then holds.
class RunningCopy {
 public:
  // `env`: NAME=VALUE entries added to this process's environment for the copy.
  explicit RunningCopy(const fs::path& save, const std::vector<std::string>& env = {},
                       const std::string& pass = game::default_save_pass()) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    const std::string program = VELMO_RATE_LEVELS, file = save.string();
    std::vector<std::string> argv_s{program, file, pass}, env_s = environment_with(env);
    const std::vector<char*> argv = exec_list(argv_s), envp = exec_list(env_s);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_adddup2(&io, in[0], 0);
    posix_spawn_file_actions_adddup2(&io, out[1], 1);
    if (::posix_spawn(&pid_, program.c_str(), &io, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&io);
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~RunningCopy() { finish(); }
  RunningCopy(const RunningCopy&) = delete;
  RunningCopy& operator=(const RunningCopy&) = delete;

  void rate(int row, int level, int stars) {
    const std::string line = std::to_string(row) + " " + std::to_string(level) + " " + std::to_string(stars) + "\n";
    ASSERT_EQ(::write(to_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }

  // The table after the oldest rating not yet answered; nullopt when the copy ended or
  // went silent (a hang is a failure, not a wait).
  std::optional<StarsTable> answer() {
    std::size_t end;
    while ((end = buffer_.find('\n')) == std::string::npos) {
      pollfd p{from_, POLLIN, 0};
      if (::poll(&p, 1, 30000) <= 0) return std::nullopt;
      char chunk[4096];
      const ssize_t n = ::read(from_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    nlohmann::json rows = nlohmann::json::parse(buffer_.substr(0, end), nullptr, false);
    buffer_.erase(0, end + 1);
    StarsTable t{};
    if (!rows.is_array() || rows.size() != 8) return std::nullopt;
    for (std::size_t r = 0; r < 8; ++r)
      for (std::size_t e = 0; e < 26; ++e) t[r][e] = rows.at(r).at(e).get<int>();
    return t;
  }

  // Ends its input and waits for it: true when it exited cleanly.
  bool finish() {
    if (to_ >= 0) ::close(to_);
    to_ = -1;
    if (pid_ <= 0) return false;
    int status = 0;
    const bool waited = ::waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    if (from_ >= 0) ::close(from_);
    from_ = -1;
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string buffer_;
};

// Everything left in a folder, by name.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Two copies of the game open on one progress file, each finishing levels in turn: every
// save keeps what the other saved since, and each copy's table takes it in too.
TEST(ProgressFaults, TwoCopiesSavingInTurnKeepEachOthersRatings) {
  TempDir dir;
  const fs::path save = dir.path / kSaveName;
  StarsTable want{};
  for (int e = 0; e < 24; ++e) want[6][e] = 1;  // purple: bronze on all but its last level
  write_save(save, line_of(want));
  RunningCopy a(save), b(save);  // both start from that table

  struct Turn {
    const char* what;
    RunningCopy& copy;
    int row, level, stars;
    int set_after;  // the row's set rating afterwards
  };
  const Turn turns[] = {
      {"A completes purple in bronze", a, 6, 25, 1, 1},
      // B never saw purple 25 rated: its own set rating is 0, the stored bronze is kept.
      {"B golds purple 1", b, 6, 1, 3, 1},
      {"A earns silver on red 3", a, 1, 3, 2, 0},
      // A rise in B's table that is less than what A stored: A's silver stays.
      {"B earns bronze on red 3", b, 1, 3, 1, 0},
      {"A golds blue 10", a, 5, 10, 3, 0},
  };
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.what);
    t.copy.rate(t.row, t.level, t.stars);
    want[t.row][t.level - 1] = std::max(want[t.row][t.level - 1], t.stars);
    want[t.row][25] = t.set_after;
    const std::optional<StarsTable> held = t.copy.answer();
    ASSERT_TRUE(held.has_value()) << "the copy did not answer";
    EXPECT_EQ(show(*held), show(want)) << "the copy's table after its save";
    engine::io::ReadResult now = engine::io::read_encrypted(save, game::default_save_pass());
    ASSERT_EQ(now.status, engine::io::ReadStatus::ok);
    EXPECT_EQ(now.text, line_of(want)) << "the file after the save";
  }
  EXPECT_TRUE(a.finish());
  EXPECT_TRUE(b.finish());
  EXPECT_EQ(show(loaded_by_a_new_run(dir.path)), show(want));
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{kSaveName}) << "no lock file or temporary is left";
}

// Two copies saving as fast as they can at the same time: when both are done, the file
// holds the best of every rating either of them earned.
TEST(ProgressFaults, TwoCopiesSavingAtOnceLoseNoRating) {
  TempDir dir;
  const fs::path save = dir.path / kSaveName;
  RunningCopy a(save), b(save);
  struct Rating {
    int row, level, stars;
  };
  // Spread over every row, some levels rated by both with different stars; no row is
  // completed, so every set rating stays 0.
  std::vector<Rating> by_a, by_b;
  for (int i = 0; i < 20; ++i) {
    by_a.push_back({i % 8, 1 + (i * 7) % 25, 1 + i % 3});
    by_b.push_back({(i * 3) % 8, 1 + (i * 11) % 25, 3 - i % 3});
  }
  StarsTable want{};
  for (const auto* list : {&by_a, &by_b})
    for (const Rating& r : *list) want[r.row][r.level - 1] = std::max(want[r.row][r.level - 1], r.stars);

  // All of A's games, then all of B's, without waiting: the two copies save side by side.
  for (const Rating& r : by_a) a.rate(r.row, r.level, r.stars);
  for (const Rating& r : by_b) b.rate(r.row, r.level, r.stars);
  for (auto [copy, list] : {std::pair{&a, &by_a}, std::pair{&b, &by_b}}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::optional<StarsTable> held = copy->answer();
      ASSERT_TRUE(held.has_value()) << "answer " << i;
      for (std::size_t r = 0; r < 8; ++r)
        for (std::size_t e = 0; e < 26; ++e) EXPECT_LE((*held)[r][e], want[r][e]) << "row " << r << " entry " << e;
    }
    EXPECT_TRUE(copy->finish());
  }
  engine::io::ReadResult now = engine::io::read_encrypted(save, game::default_save_pass());
  ASSERT_EQ(now.status, engine::io::ReadStatus::ok);
  EXPECT_EQ(now.text, line_of(want));
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{kSaveName}) << "no lock file or temporary is left";
}

// ---------------------------------------------------------------- a finished level

namespace {

const std::vector<std::string> kHeadlessRedOne{"--headless", "--script", "-", "--level", "red", "1"};

// The game on a script fed to it a few lines at a time: between them it stands still,
// waiting for its next line, so that a signal or another copy's lock lands at a moment of
// the test's choosing.
class LiveGame {
 public:
  LiveGame(const fs::path& data_dir, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    const std::string program = testing_support::game_binary().string();
    std::vector<std::string> argv_s{program};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    argv_s.insert(argv_s.end(), {"--data-dir", data_dir.string()});
    std::vector<std::string> env_s = environment_with({}, true);
    const std::vector<char*> argv = exec_list(argv_s), envp = exec_list(env_s);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_adddup2(&io, in[0], 0);
    posix_spawn_file_actions_adddup2(&io, out[1], 1);
    posix_spawn_file_actions_addopen(&io, 2, err_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The signals a test sends are the game's to handle, as in a shell's foreground, even
    // where this test runs with them ignored.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGPIPE}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    if (::posix_spawn(&pid_, program.c_str(), &io, &attr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&io);
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
    ::signal(SIGPIPE, SIG_IGN);
  }
  ~LiveGame() {
    if (to_ >= 0) ::close(to_);
    if (from_ >= 0) ::close(from_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  LiveGame(const LiveGame&) = delete;
  LiveGame& operator=(const LiveGame&) = delete;

  // False when the game no longer reads (it has ended: a signal may end its script too).
  bool send(const std::string& lines) {
    return ::write(to_, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
  }
  // The state once every line sent so far has run; null when the game ended or went
  // silent (a hang is a failure, not a wait).
  nlohmann::json state() {
    if (!send("state\n")) return nullptr;
    std::size_t end;
    while ((end = out_.find('\n')) == std::string::npos)
      if (!read_some()) return nullptr;
    nlohmann::json j = nlohmann::json::parse(out_.substr(0, end), nullptr, false);
    out_.erase(0, end + 1);
    return j.is_discarded() ? nlohmann::json(nullptr) : j;
  }
  void signal(int sig) { ::kill(pid_, sig); }

  struct End {
    int exit_code = -1, signal = 0;
    std::string out, err;
    bool exited_with(int code) const { return signal == 0 && exit_code == code; }
  };
  // Ends the script and waits for the game's end: what it printed after the last state.
  End finish() {
    ::close(to_);
    to_ = -1;
    while (read_some()) {
    }
    End e;
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) {
      if (WIFEXITED(status)) e.exit_code = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
    }
    pid_ = -1;
    e.out = out_;
    e.err = slurp(err_file_);
    return e;
  }

 private:
  bool read_some() {
    pollfd p{from_, POLLIN, 0};
    if (::poll(&p, 1, 30000) <= 0) {
      ::kill(pid_, SIGKILL);
      return false;
    }
    char chunk[4096];
    const ssize_t n = ::read(from_, chunk, sizeof chunk);
    if (n <= 0) return false;
    out_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  TempDir err_dir_;
  fs::path err_file_ = err_dir_.path / "stderr";
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string out_;
};

int red_one_of(const StarsTable& t) { return t[1][0]; }

}  // namespace

// Red 1 played perfectly earns gold. Leaving it early, by any way out, keeps that gold: two
// back requests on the finished board (during its completion sound), or on the results
// screen while its bar still fills, before the screen has shown the rating.
TEST(ProgressFaults, LeavingAFinishedLevelEarlyByAnyWayKeepsItsRating) {
  struct Case {
    const char* what;
    const char* before;  // the script up to the moment of leaving
    const char* back;    // how the player asks to leave
    const char* screen;  // where the player is then
  };
  const Case cases[] = {
      {"the phone's back key twice on the finished board", "autoplay\n", "back\nback\n", "Game"},
      {"Escape twice on the finished board", "autoplay\n", "back escape\nback escape\n", "Game"},
      {"the close button twice on the finished board", "autoplay\n", "back close\nback close\n", "Game"},
      {"the phone's back key twice on the results screen", "autoplay\nwait 2\n", "back\nback\n", "Perder"},
      {"Escape twice on the results screen", "autoplay\nwait 2\n", "back escape\nback escape\n", "Perder"},
      {"the close button twice on the results screen", "autoplay\nwait 2\n", "back close\nback close\n", "Perder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    GameRun g = play(dir.path, std::string(c.before) + "state\n" + c.back + "state\n", kRedOne);
    ASSERT_TRUE(g.result.exited_with(0)) << g.result.describe();
    ASSERT_EQ(g.states.size(), 2u) << g.result.out;
    EXPECT_EQ(g.states[0]["screen"], c.screen);
    if (g.states[0]["screen"] == "Perder") {
      EXPECT_EQ(g.states[0]["perder"]["home"], false) << "the screen had finished";
    }
    EXPECT_EQ(g.states[1]["screen"], "Main");
    EXPECT_EQ(red_one_of(table_of(g.states[1])), 3) << "in memory";
    EXPECT_EQ(red_one_of(loaded_by_a_new_run(dir.path)), 3) << "on disk";
    EXPECT_EQ(g.result.err, "");
  }
}

// A termination signal (SIGTERM; Ctrl-C's SIGINT; SIGHUP, when the terminal that started
// the game is closed) while a finished level is still on show ends the game at once, with
// exit code 0, and the rating the board earned is in the progress file.
TEST(ProgressFaults, ATerminationSignalOnAFinishedLevelKeepsItsRating) {
  struct Moment {
    const char* what;
    const char* script;
    const char* screen;
  };
  const Moment moments[] = {{"right after the last ball", "autoplay\n", "Game"},
                            {"on the results screen while its bar fills", "autoplay\nwait 2\n", "Perder"}};
  for (const Moment& m : moments)
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(m.what) + ", " + strsignal(sig));
      TempDir dir;
      LiveGame game(dir.path, kHeadlessRedOne);
      ASSERT_TRUE(game.send(m.script));
      const nlohmann::json s = game.state();
      ASSERT_TRUE(s.is_object());
      EXPECT_EQ(s["screen"], m.screen);
      game.signal(sig);
      game.send("wait 86400\nstate\n");  // if it still reads: the day's wait is cut short
      const LiveGame::End end = game.finish();
      EXPECT_TRUE(end.exited_with(0)) << "exit " << end.exit_code << ", signal " << end.signal << "\n" << end.err;
      EXPECT_EQ(end.out, "") << "the script went on after the signal";
      EXPECT_EQ(end.err, "");
      EXPECT_EQ(red_one_of(loaded_by_a_new_run(dir.path)), 3);
    }
}

// A hang-up or SIGTERM while a save is pending (another copy holds the lock) ends the game
// as ever, and the save is made on its way out, once the lock is free: the bounded wait at
// exit is for this.
TEST(ProgressFaults, ASignalWhileASaveIsPendingStillSavesOnTheWayOut) {
  for (int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    auto other_copy = std::make_unique<engine::io::FileLock>(dir.path / (std::string(kSaveName) + ".lock"));
    ASSERT_TRUE(other_copy->held());
    LiveGame game(dir.path, kHeadlessRedOne);
    ASSERT_TRUE(game.send("autoplay\nwait 2\n"));
    const nlohmann::json s = game.state();
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["global"]["pending"], true);
    EXPECT_FALSE(fs::exists(dir.path / kSaveName));
    game.signal(sig);
    game.send("wait 86400\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    other_copy.reset();
    const LiveGame::End end = game.finish();
    EXPECT_TRUE(end.exited_with(0)) << "exit " << end.exit_code << ", signal " << end.signal << "\n" << end.err;
    EXPECT_EQ(end.err, "");
    EXPECT_EQ(red_one_of(loaded_by_a_new_run(dir.path)), 3);
  }
}

// Another copy holding the lock for as long as it likes (stopped in a debugger, or on a
// stalled network folder) never makes this one write beside its save: the save is pending
// while the game plays on, and made soon after the lock is free; still held at exit, it is
// waited for a little and then said to be lost.
TEST(ProgressFaults, AHeldLockLeavesTheSavePendingUntilItIsFree) {
  for (const bool freed : {true, false}) {
    SCOPED_TRACE(freed ? "the lock is freed during play" : "it is held to the end");
    TempDir dir;
    const fs::path save = dir.path / kSaveName, lock = dir.path / (std::string(kSaveName) + ".lock");
    auto other_copy = std::make_unique<engine::io::FileLock>(lock);
    ASSERT_TRUE(other_copy->held());
    LiveGame game(dir.path, kHeadlessRedOne);
    ASSERT_TRUE(game.send("autoplay\nwait 8\n"));
    nlohmann::json s = game.state();
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["screen"], "Perder");
    EXPECT_EQ(s["perder"]["home"], true) << "the results screen finished as ever";
    EXPECT_EQ(s["global"]["pending"], true);
    EXPECT_EQ(s["global"]["saves"], 0);
    EXPECT_EQ(red_one_of(table_of(s)), 3);
    EXPECT_FALSE(fs::exists(save)) << "written beside the other copy's save";
    if (freed) {
      other_copy.reset();
      ASSERT_TRUE(game.send("wait 2\n"));
      s = game.state();
      ASSERT_TRUE(s.is_object());
      EXPECT_EQ(s["global"]["pending"], false);
      EXPECT_EQ(s["global"]["saves"], 1) << "the gold, once";
      EXPECT_EQ(red_one_of(loaded_by_a_new_run(dir.path)), 3);
    }
    const LiveGame::End end = game.finish();
    EXPECT_TRUE(end.exited_with(0)) << end.err;
    // Told once the save had waited 5 s, during the results screen; and at exit, if lost.
    const std::string head = "velmo-pilvex: could not save progress to '" + save.string() +
                             "': another copy of the game holds '" + lock.string() + "'; ";
    std::vector<std::string> want{head + "the new rating is kept and saved again later"};
    if (!freed) want.push_back(head + "the new ratings of this run are lost");
    EXPECT_EQ(lines_of(end.err), want);
    EXPECT_EQ(fs::exists(save), freed);
  }
}

// Three copies saving at once where the lock file cannot be had: a link to nowhere at its
// place, or a file system that keeps no locks at all (every flock refused, as on a network
// folder without its lock service), also with a marker left by a copy that was killed.
// They still take turns: not one rating lost, nothing written blind, nothing left behind.
TEST(ProgressFaults, CopiesSavingAtOnceLoseNoRatingWhenTheLockFileCannotBeHad) {
  // A process number that no running process has: one that has just ended.
  pid_t gone = 0;
  {
    char* args[] = {const_cast<char*>("/bin/true"), nullptr};
    ASSERT_EQ(::posix_spawn(&gone, args[0], nullptr, nullptr, args, environ), 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  }
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The sanitizer build must let a library come before its own.
  const std::vector<std::string> no_locks{std::string("LD_PRELOAD=") + VELMO_NO_LOCKS,
                                          std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
  struct Case {
    const char* what;
    std::function<void(const fs::path& lock)> make;
    std::vector<std::string> env;
  };
  const Case cases[] = {
      {"a link to nowhere at the lock's place", [](const fs::path& lock) { fs::create_symlink("nowhere", lock); }, {}},
      {"a file system without locks", [](const fs::path&) {}, no_locks},
      {"a file system without locks, and a marker left by a killed copy",
       [&](const fs::path& lock) {
         spit(engine::io::FileLock::marker_of(lock), std::to_string(gone) + " " + host + "\n");
       },
       no_locks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path save = dir.path / kSaveName, lock = dir.path / (std::string(kSaveName) + ".lock");
    c.make(lock);
    struct Rating {
      int row, level, stars;
    };
    std::vector<std::vector<Rating>> by(3);
    StarsTable want{};
    for (int i = 0; i < 20; ++i)
      for (int k = 0; k < 3; ++k) {
        const Rating r{(i * (k + 1) + k) % 8, 1 + (i * (7 + 4 * k) + k) % 25, 1 + (i + k) % 3};
        by[k].push_back(r);
        want[r.row][r.level - 1] = std::max(want[r.row][r.level - 1], r.stars);
      }
    game::recompute_set_ratings(want);
    std::vector<std::unique_ptr<RunningCopy>> copies;
    for (int k = 0; k < 3; ++k) copies.push_back(std::make_unique<RunningCopy>(save, c.env));
    for (int k = 0; k < 3; ++k)
      for (const Rating& r : by[k]) copies[k]->rate(r.row, r.level, r.stars);
    for (int k = 0; k < 3; ++k) {
      for (std::size_t i = 0; i < by[k].size(); ++i) ASSERT_TRUE(copies[k]->answer().has_value()) << "copy " << k;
      EXPECT_TRUE(copies[k]->finish()) << "copy " << k;
    }
    engine::io::ReadResult now = engine::io::read_encrypted(save, game::default_save_pass());
    ASSERT_EQ(now.status, engine::io::ReadStatus::ok);
    EXPECT_EQ(now.text, line_of(want));
    std::vector<std::string> left{kSaveName};
    if (fs::is_symlink(lock)) left.push_back(lock.filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(names_in(dir.path), left) << "a lock, a marker or a temporary was left";
  }
}

// Where the file system keeps no locks, the marker is the turn: a copy finds one of a
// running copy (here this test's) and waits, without saving, until it goes.
TEST(ProgressFaults, WithoutLocksARunningCopysMarkerIsWaitedFor) {
  TempDir dir;
  const fs::path save = dir.path / kSaveName;
  const fs::path marker = engine::io::FileLock::marker_of(dir.path / (std::string(kSaveName) + ".lock"));
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  spit(marker, std::to_string(::getpid()) + " " + host + "\n");
  const char* asan = std::getenv("ASAN_OPTIONS");
  RunningCopy copy(save, {std::string("LD_PRELOAD=") + VELMO_NO_LOCKS,
                          std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"});
  copy.rate(2, 4, 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(save)) << "saved while another copy's marker was there";
  fs::remove(marker);
  const std::optional<StarsTable> held = copy.answer();
  ASSERT_TRUE(held.has_value());
  EXPECT_EQ((*held)[2][3], 3);
  EXPECT_TRUE(copy.finish());
  EXPECT_EQ(show(loaded_by_a_new_run(dir.path)), show(*held));
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{kSaveName});
}

// Two copies on one folder: A brings yellow 1 to 24 to gold, then B, which never saw
// those, earns gold on yellow 25. Together they completed the set: the file's set rating
// is gold, B holds it too, and the colour-set screen shows the badge.
TEST(ProgressFaults, ASetCompletedByTwoCopiesTogetherIsRatedFromItsRow) {
  TempDir dir;
  const fs::path save = dir.path / kSaveName;
  RunningCopy a(save), b(save);
  for (int level = 1; level <= 24; ++level) {
    a.rate(3, level, 3);
    ASSERT_TRUE(a.answer().has_value());
  }
  b.rate(3, 25, 3);
  const std::optional<StarsTable> held = b.answer();
  ASSERT_TRUE(held.has_value());
  EXPECT_EQ((*held)[3][25], 3) << "B's own table";
  EXPECT_TRUE(a.finish());
  EXPECT_TRUE(b.finish());
  engine::io::ReadResult now = engine::io::read_encrypted(save, game::default_save_pass());
  ASSERT_EQ(now.status, engine::io::ReadStatus::ok);
  const std::optional<StarsTable> on_disk = game::stars_in_text(now.text);
  ASSERT_TRUE(on_disk.has_value());
  EXPECT_EQ((*on_disk)[3][25], 3) << "the file";
  GameRun g = play(dir.path, "tap jugar\nstate\n");
  ASSERT_EQ(g.states.size(), 1u) << g.result.describe();
  EXPECT_EQ(g.states[0]["screen"], "Colores");
  EXPECT_EQ(g.states[0]["badges"]["yellow"], "oro");
}

// A build with another password, and back: A → B → A → B, each a copy of its own. Each
// keeps the other's file aside, since it cannot read it, and takes back what it kept
// aside itself: every build holds every rating it ever earned.
TEST(ProgressFaults, ABuildWithAnotherPasswordAndBackLosesNothing) {
  TempDir dir;
  const fs::path save = dir.path / kSaveName;
  struct Turn {
    const char* pass;
    int row, level, stars;
  };
  const Turn turns[] = {{"build-a", 1, 1, 3}, {"build-b", 5, 2, 2}, {"build-a", 4, 3, 1}, {"build-b", 7, 4, 3}};
  std::map<std::string, StarsTable> earned;
  for (const Turn& t : turns) {
    SCOPED_TRACE(std::string(t.pass) + " rates row " + std::to_string(t.row));
    RunningCopy copy(save, {}, t.pass);
    copy.rate(t.row, t.level, t.stars);
    StarsTable& mine = earned[t.pass];
    mine[t.row][t.level - 1] = t.stars;
    const std::optional<StarsTable> held = copy.answer();
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(show(*held), show(mine));
    EXPECT_TRUE(copy.finish());
  }
}

// With `.bad` to `.bad.99` all taken by files kept earlier (older builds kept up to 99), a
// progress file this build cannot read is still kept aside, in place of the numbered one
// whose progress is oldest, and the new rating is saved; `.bad` itself is never replaced.
TEST(ProgressFaults, FilesKeptAsideNeverStopANewRating) {
  TempDir dir;
  const fs::path save = dir.path / kSaveName;
  write_save(save, line_of(earlier_ratings()), "last-years-password");
  const std::string foreign = slurp(save);
  const auto now = fs::file_time_type::clock::now();
  for (int n = 1; n <= 99; ++n) {
    const fs::path kept = game::kept_aside_name(save, n);
    spit(kept, "kept " + std::to_string(n));
    // Kept in turn, a minute apart; .bad.37 was written first of the numbered ones.
    fs::last_write_time(kept, now - std::chrono::minutes(n == 37 ? 500 : 200 - n));
  }
  const fs::path oldest = game::kept_aside_name(save, 37);
  expect_played_on(play(dir.path, kFinishRedOne, kRedOne), StarsTable{}, "every name taken",
                   {"kept as '" + oldest.string() + "', in place of the oldest file kept aside,"});
  EXPECT_EQ(slurp(oldest), foreign);
  for (int n = 1; n <= 99; ++n)
    if (n != 37) {
      EXPECT_EQ(slurp(game::kept_aside_name(save, n)), "kept " + std::to_string(n)) << n;
    }
  EXPECT_EQ(show(loaded_by_a_new_run(dir.path)), show(red_one_gold()));
}
