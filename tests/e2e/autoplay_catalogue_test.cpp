// Every level of the catalogue, and the default board of a level without a record,
// played to the end by the autoplayer through the pointer, headless: each square takes
// exactly one drop, the counters agree, and the level completes. Also the same through
// the program's own scripting interface.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "game/app/autoplay.hpp"
#include "game/board/ball.hpp"
#include "game/colors/colormap.hpp"
#include "game/flow/game.hpp"
#include "game/levels/catalogue.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"

using testing_support::TempDir;
using testing_support::TestApp;

namespace {

// The parameter is a family's name, so each family runs as a test of its own, with its own App and
// its own Global.
class EveryLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryLevel, PlaysToTheEndWithOneDropPerSquare) {
  const std::string family = GetParam();
  TestApp t(true);
  // One Global serves the whole run: the pointer is taken once and read again after every change
  // of scene.
  game::Global* g = game::global(*t.app);
  int played = 0;
  for (int n = 1; n <= 25; ++n) {
    const game::LevelRecord* rec = game::find_level(family, n);
    // Every set has 25 levels but purple, whose 15th plays the default board.
    if (!rec && !(family == "purple" && n == 15)) continue;
    SCOPED_TRACE(game::level_key(family, n));
    // The choice has to be in place before the scene changes, because the board that opens is
    // checked against it. The middle value is the family's row: red 7 shows up in the printed
    // state as nivel 1, subnivel 7.
    g->selection = {family, game::color_family(family)->set_row, n};
    ASSERT_TRUE(t.app->change_scene("scenes/ventanas/Game"));
    t.drive->frames(1);
    auto* game = dynamic_cast<game::Game*>(t.app->current_scene());
    ASSERT_NE(game, nullptr);
    // A level without a record keeps 64, the full default board. With a record, the count starts
    // again from zero and takes in the cells that are present, since a pattern may leave some out.
    int squares = 64;
    if (rec) {
      squares = 0;
      for (const game::PatternCell& h : rec->pattern) squares += h.present() ? 1 : 0;
    }
    // Checked before play and fatal, as every count after the autoplay is measured against this
    // number.
    ASSERT_EQ(g->total_squares, squares);

    game::AutoplayResult r = game::autoplay(*t.drive);
    EXPECT_TRUE(r.completed) << r.error;
    EXPECT_EQ(r.drops, squares);
    EXPECT_TRUE(game->completed);
    // Drops, filled squares and moves must all come to the same number, which leaves no room for a
    // drop that filled nothing. A board of 64 squares ends with 64 moves and a score of 6400.
    EXPECT_EQ(game->board.filled_squares(), squares);
    EXPECT_EQ(g->moves, squares);
    EXPECT_EQ(g->score, 100 * squares);
    EXPECT_EQ(g->total_squares, squares);
    // Nothing is left in the tray: every group ran out, every ball is on its square.
    EXPECT_EQ(game->tray.waiting_groups(), 0);
    for (const game::ColorGroup* grp : game->tray.all_groups()) EXPECT_EQ(grp->count, 0);
    // The container is searched by cast, so children that are not balls are passed over.
    for (auto& c : game->get("CPiezas")->children())
      if (auto* b = dynamic_cast<game::Ball*>(c.get())) {
        EXPECT_TRUE(b->disabled());
      }
    ++played;
  }
  // Guards the skip at the top of the loop: a record that went missing would otherwise just
  // shorten the run. Purple gets there with 24 records and its default board.
  EXPECT_EQ(played, 25);
}

// The last argument names each case after its family, so a failure shows which one it was and a
// single family can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryLevel,
                         ::testing::Values("rainbow", "red", "orange", "yellow", "green", "blue", "purple", "pink"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

TEST(EveryLevel, TheCatalogueHoldsAHundredAndNinetyNineLevels) {
  int records = 0;
  for (std::string_view family : game::kFamilies) records += static_cast<int>(game::catalogue().table(family)->data.size());
  // Eight families of 25 would make 200; purple 15 has no record, hence 199.
  EXPECT_EQ(records, 199);
  EXPECT_EQ(game::find_level("purple", 15), nullptr);
}

// ---------------------------------------------------------------- through the program

struct ProgramRun {
  // Stays at -1 when the command did not end by a normal exit, so it cannot be mistaken for one of
  // the program's own codes.
  int exit_code = -1;
  std::string out, err;
};

// `args` goes into the shell command unquoted, so "--level red 7" arrives as three words. The
// script, both outputs and the program's data share `dir`; a second call with the same one
// overwrites the script and outputs but finds the data the first left.
ProgramRun run_program(const std::string& args, const std::string& script, const TempDir& dir) {
  const auto script_file = dir.path / "script.txt";
  { std::ofstream(script_file) << script; }
  const auto out_file = dir.path / "out.txt", err_file = dir.path / "err.txt";
  // DISPLAY is removed and SDL is given offscreen, software and dummy drivers, so the run needs
  // neither a screen nor a sound device.
  std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "
                    "SDL_FRAMEBUFFER_ACCELERATION=0 '" VELMO_BINARY "' --headless --data-dir '" +
                    dir.path.string() + "' " + args + " --script '" + script_file.string() + "' >'" + out_file.string() +
                    "' 2>'" + err_file.string() + "'";
  ProgramRun r;
  int status = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 comes back as
  // 512 and has to be unpacked.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto slurp = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  r.out = slurp(out_file);
  r.err = slurp(err_file);
  return r;
}

TEST(AutoplayCommand, PlaysALevelOpenedFromTheCommandLine) {
  TempDir dir;
  ProgramRun r = run_program("--level red 7", "state\nautoplay\nstate\n", dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::istringstream lines(r.out);
  std::string before_line, after_line;
  ASSERT_TRUE(std::getline(lines, before_line));
  // The autoplay command prints nothing on standard output, so the second line is already the
  // state after play.
  ASSERT_TRUE(std::getline(lines, after_line));
  nlohmann::json before = nlohmann::json::parse(before_line), after = nlohmann::json::parse(after_line);
  EXPECT_EQ(before["layout"], "scenes/ventanas/Game");
  EXPECT_EQ(before["global"]["nivel_select"]["color"], "red");
  EXPECT_EQ(before["global"]["nivel_select"]["nivel"], 1);
  EXPECT_EQ(before["global"]["nivel_select"]["subnivel"], 7);
  const game::LevelRecord* rec = game::find_level("red", 7);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(before["game"]["nombre_fin"]["text"], rec->name);
  int squares = 0;
  for (const game::PatternCell& h : rec->pattern) squares += h.present() ? 1 : 0;
  EXPECT_EQ(after["game"]["nivel_completado"], true);
  EXPECT_EQ(after["global"]["piezas_totales"], squares);
  EXPECT_EQ(after["global"]["movimientos"], squares);
  EXPECT_EQ(after["board"]["piezas_colocadas"], squares);
  EXPECT_EQ(after["game"]["movimientos"]["text"], std::to_string(squares));
  EXPECT_TRUE(after["tray"]["balls"].empty());
}

// Both refusals end with 2, which is also what a bad command line gives, so the error text is
// checked to tell them apart. The second run names no level and therefore has no board to play.
TEST(AutoplayCommand, RefusesArgumentsAndAScreenWithoutAGame) {
  TempDir dir;
  ProgramRun extra = run_program("--level blue 3", "autoplay now\n", dir);
  EXPECT_EQ(extra.exit_code, 2);
  EXPECT_NE(extra.err.find("autoplay"), std::string::npos) << extra.err;
  ProgramRun no_game = run_program("", "autoplay\n", dir);
  EXPECT_EQ(no_game.exit_code, 2);
  EXPECT_NE(no_game.err.find("no game screen"), std::string::npos) << no_game.err;
}

}  // namespace
