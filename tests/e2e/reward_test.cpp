// A reason to come back, through the real screens and the real binary: the board drawn as
// its picture without a seam at any window size, the results screen hurried by a tap or
// by the keys and saying what the next star needs, the stars of a level seen on every
// screen after it, the gallery by touch, mouse and keys, and what the game says once (the
// offer of the numbers, the power-up's tip, a set finished) said once across runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/encrypted_file.hpp"
#include "game/app/autoplay.hpp"
#include "game/app/setup.hpp"
#include "game/flow/reveal.hpp"
#include "game/state/global.hpp"
#include "support/game_run.hpp"
#include "support/harness.hpp"
#include "support/picture.hpp"
#include "support/run_binary.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec2;
using nlohmann::json;
using testing_support::center_of;
using testing_support::GameRun;

// Waits until the board has settled into its picture (and before its sheen).
bool settled(GameRun& r) {
  for (int i = 0; i < 120; ++i) {
    if (r.state()["game"]["reveal"]["settled"].get<bool>()) return true;
    r.d.frames(1);
  }
  return false;
}

int channel_gap(Color a, Color b) {
  return static_cast<int>(std::lround(255 * std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)})));
}


testing_support::RunResult run_game(const fs::path& dir, const std::vector<std::string>& extra, const std::string& script) {
  testing_support::RunOptions o;
  o.stdin_text = script;
  std::vector<std::string> args{"--headless", "--data-dir", dir.string(), "--script", "-"};
  args.insert(args.end(), extra.begin(), extra.end());
  return testing_support::run_binary(args, o);
}

void seed(const fs::path& dir, const game::StarsTable& t) {
  ASSERT_TRUE(engine::io::write_encrypted(dir / "velmo_pilvex.save", game::default_save_pass(), game::stars_to_line(t) + "\n"));
}

}  // namespace

// Drawn by SDL's software renderer: inside a square one flat colour (no gloss), and along
// every edge two squares share, their colours only, never the board's ground between them,
// also where a window's scale puts the edges between the screen's pixels.
TEST(TheReveal, LeavesFlatSquaresWithoutASeamAtEveryWindowSize) {
  struct Size {
    int w, h;
  };
  // Upright, and on their side (a phone, a desktop), where the board stands elsewhere.
  for (Size size : {Size{360, 640}, Size{375, 667}, Size{270, 480}, Size{412, 915}, Size{390, 844}, Size{844, 390}, Size{1366, 768}}) {
    SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
    testing_support::TempDir dir;
    game::StartOptions start;
    start.level = {"red", 1};
    GameRun r(dir.path, size.w, size.h, start);
    ASSERT_TRUE(game::autoplay(r.d).completed);
    ASSERT_TRUE(settled(r));
    const json s = r.state();
    const fs::path shot = dir.path / "reveal.png";
    ASSERT_TRUE(r.app.screenshot(shot));
    const testing_support::Picture p = testing_support::read_png(shot);
    const float k = static_cast<float>(p.w) / r.app.logical_size().x;
    auto px = [&](Vec2 logical) { return p.color(static_cast<int>(logical.x * k), static_cast<int>(logical.y * k)); };
    std::map<std::pair<int, int>, Color> colour;
    for (const json& sq : s["board"]["squares"]) colour[{sq["cell"][0], sq["cell"][1]}] = Color::hex(sq["color"].get<std::string>());
    const float o = s["board"]["offset"].get<float>();
    int edges = 0;
    for (auto& [cell, c] : colour) {
      const Vec2 mid = center_of(s["board"], cell.first, cell.second);
      for (Vec2 at : {mid, mid + Vec2{o * 0.4f, o * 0.4f}, mid - Vec2{o * 0.4f, o * 0.1f}})
        EXPECT_LE(channel_gap(px(at), c), 3) << "flat in " << cell.first << "," << cell.second;
      // Across the edge to the right and the one below, pixel by pixel.
      for (auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
        auto next = colour.find({cell.first + dc, cell.second + dr});
        if (next == colour.end()) continue;
        ++edges;
        const Vec2 edge = mid + Vec2{o * 0.5f * static_cast<float>(dc), o * 0.5f * static_cast<float>(dr)};
        for (float step = -3; step <= 3; step += 0.5f) {
          const Color seen = px(edge + Vec2{step * static_cast<float>(dc), step * static_cast<float>(dr)} / k);
          EXPECT_LE(std::min(channel_gap(seen, c), channel_gap(seen, next->second)), 3)
              << "a seam between " << cell.first << "," << cell.second << " and its neighbour: " << seen.to_hex();
        }
      }
    }
    EXPECT_GT(edges, 10);
  }
}

TEST(TheResults, ATapHurriesThemAndTheKeysGoOnFromTheNextLevel) {
  testing_support::TempDir dir;
  game::StartOptions start;
  start.level = {"red", 2};
  GameRun r(dir.path, 720, 1280, start);
  // Ten wrong drops, then the level played out.
  for (int i = 0; i < 10; ++i) {
    json s = r.state();
    const json& ball = s["tray"]["balls"][0];
    r.d.drag({ball["center"][0].get<float>(), ball["center"][1].get<float>()}, center_of(s["board"], 0, 0), 0.15);
    r.d.wait(0.6);
  }
  ASSERT_TRUE(game::autoplay(r.d).completed);
  ASSERT_TRUE(r.wait_for("Perder", 3));
  const int squares = r.state()["global"]["piezas_totales"], moves = r.state()["global"]["movimientos"];
  ASSERT_GT(moves, squares);
  r.d.wait(0.3);
  // The rating is the board's: the game screen recorded and saved it before the results
  // screen shows it.
  const json arrived = r.state();
  const int recorded = arrived["global"]["estrellas"][1][1], saves = arrived["global"]["saves"];
  EXPECT_FALSE(arrived["global"]["pending"].get<bool>());
  r.tap("Perder");
  json s = r.state();
  EXPECT_TRUE(s["perder"]["siguiente"].get<bool>()) << "done at once";
  const double efficiency = 100.0 * squares / moves;
  const int stars = efficiency >= 95 ? 3 : efficiency >= 75 ? 2 : efficiency >= 50 ? 1 : 0;
  EXPECT_EQ(recorded, stars);
  EXPECT_EQ(s["perder"]["estrellas"], stars) << "the stars the board earned, hurried or not";
  EXPECT_EQ(s["global"]["estrellas"][1][1], stars);
  EXPECT_EQ(s["global"]["saves"], saves) << "the results screen's own hand-over is no rise";
  ASSERT_LT(stars, 3);
  const std::string line = s["perder"]["next_star"];
  EXPECT_EQ(line.rfind(stars == 2 ? "gold from 95%: " : stars == 1 ? "silver from 75%: " : "bronze from 50%: ", 0), 0u) << line;
  EXPECT_EQ(s["focus"]["name"], "siguiente");
  // The first key shows where the keyboard is, Return goes on.
  std::istringstream keys("key Tab\nkey Return\n");
  std::ostringstream out, err;
  engine::ScriptRunner runner;
  ASSERT_EQ(runner.run(r.d, keys, out, err), 0) << err.str();
  EXPECT_EQ(r.screen(), "Game");
  EXPECT_EQ(r.state()["global"]["nivel_select"]["subnivel"], 3);
}

TEST(TheProgress, ALevelsStarsShowOnTheMainMenuTheSetsTileAndTheLevelChoice) {
  testing_support::TempDir dir;
  GameRun r(dir.path);
  EXPECT_EQ(r.state()["main"]["stars_total"]["stars"], 0);
  r.tap("jugar");
  r.tap("red");
  EXPECT_EQ(r.state()["next"], 1);
  r.tap("1");
  ASSERT_TRUE(game::autoplay(r.d).completed);
  ASSERT_TRUE(r.wait_for("Perder", 3));
  r.tap("Perder");
  r.d.wait(1);
  r.tap("home");
  ASSERT_EQ(r.screen(), "Main");
  EXPECT_EQ(r.state()["main"]["stars_total"], json({{"stars", 3}, {"most", 600}}));
  r.tap("jugar");
  EXPECT_EQ(r.state()["sets"]["red"]["stars"], 3);
  r.tap("red");
  EXPECT_EQ(r.state()["next"], 2);
  EXPECT_EQ(r.state()["badges"]["1"], "oro");
}

TEST(TheGallery, ByTouchMouseAndKeysFromTheMainMenu) {
  testing_support::TempDir dir;
  game::StarsTable t{};
  t[2][0] = 2;  // orange 1
  seed(dir.path, t);
  GameRun r(dir.path);
  r.d.move(r.d.find_visible("gallery")->global_rect().center());
  EXPECT_EQ(r.state()["hover"], "gallery") << "a mouse shows it can be pressed";
  r.tap("gallery");
  ASSERT_EQ(r.screen(), "Gallery");
  EXPECT_EQ(r.state()["gallery"]["found"], "1 of 200 pictures found");
  r.tap("next_page");
  r.tap("next_page");
  r.tap("next_page");
  r.d.drag({600, 640}, {200, 650}, 0.2);
  r.d.drag({600, 640}, {200, 650}, 0.2);
  r.d.drag({600, 640}, {200, 650}, 0.2);
  json g = r.state()["gallery"];
  EXPECT_EQ(g["set"], "orange");
  EXPECT_EQ(g["shown"][0]["earned"], true);
  EXPECT_EQ(g["shown"][1]["earned"], false);
  EXPECT_EQ(g["shown"][1]["text"], "orange 2");
  // The keys: Tab to the way back, Return.
  std::istringstream keys("key Tab\nkey Tab\nkey Tab\nkey Shift+Tab\nkey Shift+Tab\nkey Return\n");
  std::ostringstream out, err;
  engine::ScriptRunner runner;
  ASSERT_EQ(runner.run(r.d, keys, out, err), 0) << err.str();
  EXPECT_EQ(r.screen(), "Main");
}

// The game's notes of what it says once live in the settings file: a new run on the same
// folder says nothing again, and the progress file is not touched by them.
TEST(SaidOnce, TheOfferTheTipAndAFinishedSetAcrossRuns) {
  testing_support::TempDir dir;
  game::StarsTable t{};
  for (int e = 0; e < 24; ++e) t[1][static_cast<std::size_t>(e)] = 1;  // red 1 to 24 rated
  seed(dir.path, t);
  const std::string script = "state\ntap no_thanks\nstate\nautoplay\nwait 2.2\ntap Perder\nwait 0.2\nstate\n";
  testing_support::RunResult first = run_game(dir.path, {"--level", "red", "25"}, script);
  ASSERT_TRUE(first.exited_with(0)) << first.describe();
  std::vector<json> seen = testing_support::states_printed(first.out);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0]["game"]["numbers_offer"]["shown"].get<bool>());
  EXPECT_FALSE(seen[0]["game"]["power_up_tip"].get<bool>()) << "the tip waits for the answer";
  EXPECT_TRUE(seen[1]["game"]["power_up_tip"].get<bool>());
  EXPECT_EQ(seen[2]["perder"]["set_complete"], "red set complete!");

  testing_support::RunResult second = run_game(dir.path, {"--level", "red", "25"}, "state\nautoplay\nwait 2.2\ntap Perder\nwait 0.2\nstate\n");
  ASSERT_TRUE(second.exited_with(0)) << second.describe();
  seen = testing_support::states_printed(second.out);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[0]["game"]["numbers_offer"]["shown"].get<bool>());
  EXPECT_FALSE(seen[0]["game"]["power_up_tip"].get<bool>());
  EXPECT_TRUE(seen[1]["perder"]["set_complete"].is_null());
  EXPECT_EQ(seen[1]["settings"], json({{"numbers_offer", false}, {"power_up_tip", true}, {"sets_celebrated", {"red"}}}));
  EXPECT_EQ(seen[1]["global"]["estrellas"][1][25], 1) << "the set's rating as ever";
}
