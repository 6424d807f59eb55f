// Playing without telling colours apart and without a pointer: a full random board won
// by its numbers alone, a level played by keys alone from the main menu, the next level
// straight from the results screen, and the numbers setting kept in its own file across
// runs, while a damaged one gives the defaults and never touches the progress file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/encrypted_file.hpp"
#include "game/app/autoplay.hpp"
#include "game/app/commands.hpp"
#include "game/levels/catalogue.hpp"
#include "game/state/global.hpp"
#include "game/state/settings.hpp"
#include "support/game_run.hpp"
#include "support/harness.hpp"
#include "support/run_binary.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using nlohmann::json;
using testing_support::center_of;
using testing_support::GameRun;

std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits for the results screen to show its buttons.
bool results_done(GameRun& r) {
  if (!r.wait_for("Perder", 4)) return false;
  for (int i = 0; i < 6 * 60; ++i) {
    if (r.state()["perder"]["siguiente"].get<bool>()) return true;
    r.d.frames(1);
  }
  return false;
}

}  // namespace

// The seven full random boards' colours lie too close for an eye; their numbers do not.
TEST(ByTheNumbers, YellowTwentyFiveIsWonWithGoldReadingOnlyTheNumbers) {
  testing_support::TempDir dir;
  GameRun r(dir.path);
  r.tap("numeros");
  ASSERT_TRUE(r.state()["numeros"].get<bool>());
  r.tap("jugar");
  r.tap("yellow");
  r.tap("25");
  ASSERT_EQ(r.screen(), "Game");
  const int squares = r.state()["global"]["piezas_totales"];
  ASSERT_EQ(squares, 64);
  for (int drop = 1; drop <= squares; ++drop) {
    json s = r.state();
    // A ball at rest, and the first empty square that carries its number: no colour read.
    std::optional<Vec2> from, to;
    for (const json& ball : s["tray"]["balls"]) {
      if (ball["moving"].get<bool>()) continue;
      for (const json& sq : s["board"]["squares"])
        if (!sq["ball"].get<bool>() && sq["number"] == ball["number"]) {
          from = Vec2{ball["center"][0].get<float>(), ball["center"][1].get<float>()};
          to = center_of(s["board"], sq["cell"][0], sq["cell"][1]);
          break;
        }
      if (from) break;
    }
    ASSERT_TRUE(from) << "drop " << drop << ": no ball's number is on an empty square";
    r.d.drag(*from, *to, 6.0 / 60.0);
    r.d.wait(0.55);  // the glide
    ASSERT_EQ(r.state()["board"]["piezas_colocadas"], drop) << "drop " << drop << " was refused";
  }
  EXPECT_EQ(r.state()["global"]["movimientos"], squares);
  ASSERT_TRUE(results_done(r));
  EXPECT_EQ(r.state()["perder"]["estrellas"], 3);
  EXPECT_EQ(r.state()["global"]["estrellas"][3][24], 3);
}

// Every step by the `key` command of the scripting interface, steered by the state.
struct KeysOnly {
  explicit KeysOnly(const fs::path& dir) : r(dir) { game::add_script_commands(runner); }
  void key(const std::string& name) {
    std::istringstream line("key " + name + "\n");
    std::ostringstream out, err;
    ASSERT_EQ(runner.run(r.d, line, out, err), 0) << err.str();
  }
  json focus() const { return r.state()["focus"]; }
  // Tab on until the focus rests on `name` (a loop round the screen at most).
  void tab_to(const std::string& name) {
    for (int i = 0; i < 40 && !(focus().is_object() && focus()["name"] == name); ++i) key("Tab");
    ASSERT_EQ(focus()["name"], name) << "on " << r.screen();
  }
  GameRun r;
  engine::ScriptRunner runner;
};

TEST(ByKeysAlone, AWholeLevelFromTheMainMenuToTheResults) {
  testing_support::TempDir dir;
  KeysOnly k(dir.path);
  k.tab_to("jugar");
  k.key("Return");
  ASSERT_EQ(k.r.screen(), "Colores");
  k.tab_to("orange");
  k.key("Space");
  ASSERT_EQ(k.r.screen(), "SubLevel");
  k.tab_to("3");
  k.key("Return");
  ASSERT_EQ(k.r.screen(), "Game");
  const int squares = k.r.state()["global"]["piezas_totales"];
  for (int drop = 1; drop <= squares; ++drop) {
    json s = k.r.state();
    ASSERT_EQ(s["focus"]["name"], "PiezaBall") << "drop " << drop;
    std::string colour = s["focus"]["color"];
    const json* target = nullptr;
    for (const json& sq : s["board"]["squares"])
      if (!sq["ball"].get<bool>() && sq["color"] == colour) target = &sq;
    ASSERT_NE(target, nullptr) << "drop " << drop;
    int dc = (*target)["cell"][0].get<int>() - s["game"]["cursor"][0].get<int>();
    int dr = (*target)["cell"][1].get<int>() - s["game"]["cursor"][1].get<int>();
    for (; dc > 0; --dc) k.key("Right");
    for (; dc < 0; ++dc) k.key("Left");
    for (; dr > 0; --dr) k.key("Down");
    for (; dr < 0; ++dr) k.key("Up");
    k.key("Return");
    k.r.d.wait(0.55);
    ASSERT_EQ(k.r.state()["board"]["piezas_colocadas"], drop) << "drop " << drop;
  }
  EXPECT_EQ(k.r.state()["global"]["movimientos"], squares);
  ASSERT_TRUE(results_done(k.r));
  EXPECT_EQ(k.r.state()["perder"]["estrellas"], 3);
  // The results screen's buttons are reached the same way.
  k.tab_to("home");
  k.key("Return");
  EXPECT_EQ(k.r.screen(), "Main");
}

// The program itself: red 1 played to its end without a miss, then the keys a player
// might press while the name grows in (Return twice, as for the results screen's button).
// None of them may spend the token: gold stays gold, on the screen and on disk.
TEST(ByKeysAlone, KeysOnAFinishedBoardCannotSpendThePowerUp) {
  testing_support::TempDir dir;
  testing_support::RunOptions o;
  o.stdin_text = "autoplay\nstate\nkey Return\nkey Return\nkey Tab\nkey Space\nkey Left\nkey Return\nstate\nwait 9\nstate\n";
  testing_support::RunResult run = testing_support::run_binary(
      {"--headless", "--data-dir", dir.path.string(), "--script", "-", "--level", "red", "1"}, o);
  ASSERT_TRUE(run.exited_with(0)) << run.describe();
  const std::vector<json> seen = [&] {
    std::vector<json> all;
    std::istringstream lines(run.out);
    for (std::string l; std::getline(lines, l);) all.push_back(json::parse(l));
    return all;
  }();
  ASSERT_EQ(seen.size(), 3u) << run.out;
  ASSERT_EQ(seen[0]["game"]["nivel_completado"], true);
  const int moves = seen[0]["global"]["movimientos"];
  ASSERT_EQ(moves, seen[0]["global"]["piezas_totales"]) << "autoplay misses no square";
  EXPECT_EQ(seen[1]["global"]["movimientos"], moves);
  EXPECT_EQ(seen[1]["game"]["poder"], true) << "the token is unspent";
  EXPECT_TRUE(seen[1]["focus"].is_null() || seen[1]["focus"]["name"] != "BotonPoder") << seen[1]["focus"].dump();
  EXPECT_EQ(seen[2]["screen"], "Perder");
  EXPECT_EQ(seen[2]["perder"]["estrellas"], 3);

  testing_support::RunOptions again;
  again.stdin_text = "state\n";
  testing_support::RunResult next = testing_support::run_binary({"--headless", "--data-dir", dir.path.string(), "--script", "-"}, again);
  ASSERT_TRUE(next.exited_with(0)) << next.describe();
  EXPECT_EQ(json::parse(next.out)["global"]["estrellas"][1][0], 3) << "gold on disk";
}

TEST(NextLevel, NextFromRedSevenOpensRedEight) {
  testing_support::TempDir dir;
  game::StartOptions start;
  start.level = {"red", 7};
  GameRun r(dir.path, 720, 1280, start);
  ASSERT_TRUE(game::autoplay(r.d).completed);
  ASSERT_TRUE(results_done(r));
  EXPECT_EQ(r.state()["perder"]["label"], "red 7");
  r.d.wait(1);  // the buttons' pop-in
  r.tap("siguiente");
  ASSERT_EQ(r.screen(), "Game");
  json s = r.state();
  EXPECT_EQ(s["global"]["nivel_select"]["color"], "red");
  EXPECT_EQ(s["global"]["nivel_select"]["subnivel"], 8);
  const game::LevelRecord* eight = game::find_level("red", 8);
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(s["game"]["nombre_fin"]["text"], eight->name);
  int present = 0;
  for (const game::PatternCell& h : eight->pattern) present += h.present();
  EXPECT_EQ(s["global"]["piezas_totales"], present);
  EXPECT_EQ(s["global"]["movimientos"], 0);
  EXPECT_EQ(s["global"]["estrellas"][1][6], 3) << "red 7's rating was stored first";
}

namespace {

testing_support::RunResult run_game(const fs::path& dir, const std::string& script) {
  testing_support::RunOptions o;
  o.stdin_text = script;
  return testing_support::run_binary({"--headless", "--data-dir", dir.string(), "--script", "-"}, o);
}

// The states a script printed, one JSON line each.
std::vector<json> states(const std::string& out) {
  std::vector<json> all;
  std::istringstream lines(out);
  for (std::string l; std::getline(lines, l);)
    if (!l.empty()) all.push_back(json::parse(l));
  return all;
}

}  // namespace

TEST(SettingsFile, TheNumbersToggleSurvivesARestart) {
  testing_support::TempDir dir;
  testing_support::RunResult first = run_game(dir.path, "tap numeros\nstate\n");
  ASSERT_TRUE(first.exited_with(0)) << first.describe();
  EXPECT_TRUE(states(first.out).back()["numeros"].get<bool>());
  const fs::path file = dir.path / game::kSettingsFile;
  EXPECT_EQ(json::parse(file_bytes(file)), json({{"numeros", true}}));
  EXPECT_FALSE(fs::exists(dir.path / "velmo_pilvex.save")) << "the progress file is not the settings' business";

  testing_support::RunResult second = run_game(dir.path, "state\ntap jugar\ntap red\ntap 1\nstate\n");
  ASSERT_TRUE(second.exited_with(0)) << second.describe();
  std::vector<json> seen = states(second.out);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0]["numeros"].get<bool>());
  EXPECT_TRUE(seen[0]["main"]["numeros"].get<bool>()) << "the toggle shows it pressed";
  EXPECT_TRUE(seen[1]["board"]["squares"][0].contains("number")) << "the level opens with its numbers";
}

TEST(SettingsFile, ADamagedFileGivesTheDefaultsAndNeverTouchesTheProgressFile) {
  const std::string damaged[] = {"{\"numeros\":tr", std::string("\0\1\2garbage", 10), "[\"numeros\", true]", "{\"numeros\":\"yes\"}",
                                 std::string(100000, ' ') + "{\"numeros\":true}"};
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text.substr(0, 20));
    testing_support::TempDir dir;
    const fs::path save = dir.path / "velmo_pilvex.save", file = dir.path / game::kSettingsFile;
    game::StarsTable t{};
    t[2][4] = 2;
    ASSERT_TRUE(engine::io::write_encrypted(save, game::default_save_pass(), game::stars_to_line(t) + "\n"));
    std::ofstream(file, std::ios::binary) << text;
    const std::string progress = file_bytes(save);
    const auto stamp = fs::last_write_time(save);

    testing_support::RunResult run = run_game(dir.path, "state\ntap numeros\nstate\n");
    ASSERT_TRUE(run.exited_with(0)) << run.describe();
    std::vector<json> seen = states(run.out);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0]["numeros"].get<bool>());
    EXPECT_EQ(seen[0]["global"]["estrellas"][2][4], 2);
    // The change replaces the damaged file with a proper one.
    EXPECT_TRUE(seen[1]["numeros"].get<bool>());
    EXPECT_EQ(json::parse(file_bytes(file)), json({{"numeros", true}}));
    EXPECT_EQ(file_bytes(save), progress);
    EXPECT_EQ(fs::last_write_time(save), stamp);
  }
}

// A folder where the settings file should be: the toggle works for the run, and the player
// is told, in one line naming the file and the cause, why it will be off at the next start.
TEST(SettingsFile, AChangeThatCannotBeSavedIsSaidInOneLine) {
  testing_support::TempDir dir;
  const fs::path file = dir.path / game::kSettingsFile;
  fs::create_directory(file);
  testing_support::RunResult run = run_game(dir.path, "tap numeros\nstate\n");
  ASSERT_TRUE(run.exited_with(0)) << run.describe();
  EXPECT_TRUE(states(run.out).back()["numeros"].get<bool>());
  EXPECT_EQ(testing_support::lines_of(run.err),
            std::vector<std::string>{"velmo-pilvex: could not save the settings to '" + file.string() +
                                     "': Is a directory; the change holds for this run and is saved again at the next change"});
  EXPECT_TRUE(fs::is_directory(file)) << "nothing of the player's is moved or removed";
}
