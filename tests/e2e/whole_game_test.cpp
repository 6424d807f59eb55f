// The whole game as a player meets it, from start-up: the menus, a level played with
// wrong and right drops, the results screen, the rating stored and shown again in a new
// run, the power-up, mute, the back guard, replay and home, and a resize mid-drag.
#include <gtest/gtest.h>

#include <optional>

#include "engine/io/encrypted_file.hpp"
#include "game/app/autoplay.hpp"
#include "game/app/setup.hpp"
#include "game/state/global.hpp"
#include "support/game_run.hpp"
#include "support/harness.hpp"

namespace {

using engine::Vec2;
using nlohmann::json;

using testing_support::center_of;
using testing_support::GameRun;

// An empty square whose colour differs from the ball's, if the board has one.
std::optional<Vec2> wrong_square(const json& s, const std::string& ball_color) {
  for (const json& sq : s["board"]["squares"])
    if (!sq["ball"].get<bool>() && sq["color"] != ball_color) return center_of(s["board"], sq["cell"][0], sq["cell"][1]);
  return std::nullopt;
}

// 24 golds in green and nothing else: a rise of the last green level rates the whole set.
void seed_progress(const std::filesystem::path& dir, int row, int skip) {
  game::StarsTable t{};
  for (int e = 0; e < 25; ++e) t[row][e] = e == skip ? 0 : 3;
  ASSERT_TRUE(engine::io::write_encrypted(dir / "velmo_pilvex.save", game::default_save_pass(), game::stars_to_line(t) + "\n"));
}

TEST(WholeGame, FromTheMenuThroughALevelToTheStoredRatingShownInANewRun) {
  testing_support::TempDir dir;
  seed_progress(dir.path, 4, 3);  // green: all gold but level 4
  int squares = 0, wrong = 0;
  {
    GameRun r(dir.path);
    EXPECT_EQ(r.screen(), "Main");
    r.tap("jugar");
    EXPECT_EQ(r.screen(), "Colores");
    EXPECT_TRUE(r.state()["badges"]["green"].is_null());  // one green level still unrated
    r.tap("green");
    EXPECT_EQ(r.screen(), "SubLevel");
    EXPECT_EQ(r.state()["badges"]["5"], "oro");
    EXPECT_TRUE(r.state()["badges"]["4"].is_null());
    r.tap("4");
    ASSERT_EQ(r.screen(), "Game");
    json s = r.state();
    squares = s["global"]["piezas_totales"];
    ASSERT_GT(squares, 0);
    // Four wrong drops: each counts a move and sends the ball home.
    for (int i = 0; i < 4; ++i) {
      json st = r.state();
      const json& ball = st["tray"]["balls"][0];
      auto to = wrong_square(st, ball["color"]);
      ASSERT_TRUE(to.has_value());
      Vec2 from{ball["center"][0].get<float>(), ball["center"][1].get<float>()};
      r.d.drag(from, *to, 0.2);
      r.d.wait(0.6);
      ++wrong;
      EXPECT_EQ(r.state()["board"]["piezas_colocadas"], 0);
    }
    EXPECT_EQ(r.state()["global"]["movimientos"], wrong);
    game::AutoplayResult played = game::autoplay(r.d);
    ASSERT_TRUE(played.completed) << played.error;
    s = r.state();
    EXPECT_EQ(s["global"]["movimientos"], squares + wrong);
    EXPECT_EQ(s["global"]["puntuacion"], 100 * squares);
    EXPECT_TRUE(s["game"]["nombre_fin"]["visible"].get<bool>());
    EXPECT_EQ(s["game"]["nombre_fin"]["text"], "pea pod");
    // The results screen comes when the completion sound has ended.
    r.d.wait(1.0);  // the sound lasts 2 s from the frame that completed the board
    EXPECT_EQ(r.screen(), "Game");
    ASSERT_TRUE(r.wait_for("Perder", 1.5));
    r.d.wait(5);
    s = r.state();
    double efficiency = 100.0 * squares / (squares + wrong);
    int stars = efficiency >= 95 ? 3 : efficiency >= 75 ? 2 : efficiency >= 50 ? 1 : 0;
    EXPECT_EQ(s["perder"]["estrellas"], stars);
    EXPECT_NEAR(s["perder"]["progress_bar"].get<double>(), efficiency, 1e-4);
    EXPECT_TRUE(s["perder"]["home"].get<bool>());
    EXPECT_TRUE(s["perder"]["reintentar"].get<bool>());
    ASSERT_GT(stars, 0);
    EXPECT_EQ(s["global"]["estrellas"][4][3], stars);
    EXPECT_EQ(s["global"]["estrellas"][4][25], stars);  // the lowest of 24 golds and this one
  }
  // A new run on the same data directory shows both ratings.
  GameRun again(dir.path);
  again.tap("jugar");
  const char* badge[] = {nullptr, "bronce", "plata", "oro"};
  int stars = again.state()["global"]["estrellas"][4][3];
  EXPECT_EQ(again.state()["badges"]["green"], badge[stars]);
  again.tap("green");
  EXPECT_EQ(again.state()["badges"]["4"], badge[stars]);
}

TEST(WholeGame, ThePowerUpMidGameCostsFiveMovesSortsTheBoardAndTheLevelStillCompletes) {
  testing_support::TempDir dir;
  GameRun r(dir.path);
  r.tap("jugar");
  r.tap("rainbow");
  r.tap("10");
  ASSERT_EQ(r.screen(), "Game");
  game::autoplay(r.d, 6);  // a few squares filled first
  json before = r.state();
  ASSERT_TRUE(before["game"]["poder"].get<bool>());
  int moves = before["global"]["movimientos"];
  engine::Element* token = r.app.current_scene()->get("CPuntuacion/SlotPoder2/BotonPoder");
  ASSERT_NE(token, nullptr);
  Vec2 c = token->global_rect().center();
  r.d.drag(c, {360, 640}, 0.3);
  json after = r.state();
  EXPECT_EQ(after["global"]["movimientos"], moves + 5);
  EXPECT_FALSE(after["game"]["poder"].get<bool>());
  EXPECT_EQ(after["board"]["piezas_colocadas"], before["board"]["piezas_colocadas"]);
  game::AutoplayResult played = game::autoplay(r.d);
  ASSERT_TRUE(played.completed) << played.error;
  EXPECT_EQ(r.state()["global"]["movimientos"], r.state()["global"]["piezas_totales"].get<int>() + 5);
}

TEST(WholeGame, MuteIsKeptAcrossScreensAndGoneAfterARestart) {
  testing_support::TempDir dir;
  {
    GameRun r(dir.path);
    r.tap("Mute");
    EXPECT_TRUE(r.state()["global"]["mute"].get<bool>());
    EXPECT_TRUE(r.app.master_muted());
    r.tap("jugar");
    r.tap("red");
    r.tap("1");
    ASSERT_EQ(r.screen(), "Game");
    EXPECT_TRUE(r.app.master_muted());
    r.d.back();
    r.d.back();
    ASSERT_EQ(r.screen(), "Main");
    EXPECT_TRUE(r.state()["main"]["mute"].get<bool>());
    EXPECT_TRUE(r.app.master_muted());
  }
  GameRun fresh(dir.path);
  EXPECT_FALSE(fresh.state()["global"]["mute"].get<bool>());
  EXPECT_FALSE(fresh.app.master_muted());
  EXPECT_FALSE(fresh.state()["main"]["mute"].get<bool>());
}

TEST(WholeGame, TheBackGuardLeadsHomeFromEveryScreenAndQuitsFromTheMainMenu) {
  testing_support::TempDir dir;
  struct Case {
    std::vector<std::string> taps;
    std::string screen;
    bool play;
  };
  const Case cases[] = {
      {{"jugar"}, "Colores", false},
      {{"jugar", "blue"}, "SubLevel", false},
      {{"jugar", "blue", "2"}, "Game", false},
      {{"jugar", "blue", "2"}, "Perder", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    GameRun r(dir.path);
    for (const std::string& t : c.taps) r.tap(t);
    if (c.play) {
      ASSERT_TRUE(game::autoplay(r.d).completed);
      ASSERT_TRUE(r.wait_for("Perder", 3));
    }
    ASSERT_EQ(r.screen(), c.screen);
    r.d.back();
    EXPECT_EQ(r.screen(), c.screen);
    EXPECT_TRUE(r.state()["guard"]["notice"].get<bool>());
    r.d.back();
    EXPECT_EQ(r.screen(), "Main");
    r.d.back();  // still within the same second: leaves the game
    EXPECT_TRUE(r.app.quitting());
  }
  GameRun m(dir.path);
  m.d.back();
  m.d.wait(1.2);  // more than a second apart: each only shows the notice
  m.d.back();
  EXPECT_FALSE(m.app.quitting());
  m.d.back();
  EXPECT_TRUE(m.app.quitting());
}

TEST(WholeGame, ReplayKeepsTheLevelAndHomeReturnsToTheMainMenu) {
  testing_support::TempDir dir;
  GameRun r(dir.path);
  r.tap("jugar");
  r.tap("orange");
  r.tap("7");
  ASSERT_TRUE(game::autoplay(r.d).completed);
  ASSERT_TRUE(r.wait_for("Perder", 3));
  r.d.wait(5);
  const json saves = r.state()["global"]["saves"];
  r.tap("reintentar");
  ASSERT_EQ(r.screen(), "Game");
  json s = r.state();
  EXPECT_EQ(s["global"]["nivel_select"]["color"], "orange");
  EXPECT_EQ(s["global"]["nivel_select"]["subnivel"], 7);
  EXPECT_EQ(s["global"]["movimientos"], 0);
  EXPECT_EQ(s["board"]["piezas_colocadas"], 0);
  ASSERT_TRUE(game::autoplay(r.d).completed);
  ASSERT_TRUE(r.wait_for("Perder", 3));
  r.d.wait(5);
  EXPECT_EQ(r.state()["global"]["saves"], saves);  // the same 3 stars again store nothing
  r.tap("home");
  EXPECT_EQ(r.screen(), "Main");
}

TEST(WholeGame, AWindowResizeInTheMiddleOfADragStillLandsTheBallOnItsSquare) {
  testing_support::TempDir dir;
  GameRun r(dir.path);
  r.tap("jugar");
  r.tap("yellow");
  r.tap("1");
  ASSERT_EQ(r.screen(), "Game");
  json s = r.state();
  const json& ball = s["tray"]["balls"][0];
  std::optional<Vec2> to;
  for (const json& sq : s["board"]["squares"])
    if (sq["color"] == ball["color"]) {
      to = center_of(s["board"], sq["cell"][0], sq["cell"][1]);
      break;
    }
  ASSERT_TRUE(to.has_value());
  Vec2 from{ball["center"][0].get<float>(), ball["center"][1].get<float>()};
  r.d.press(from);
  r.d.move(from + (*to - from) * 0.5f);
  r.d.resize(1000, 1400);  // wider: the content moves right, the board's origin with it
  json moved = r.state();
  Vec2 shift{moved["board"]["x_start"].get<float>() - s["board"]["x_start"].get<float>(),
             moved["board"]["y_start"].get<float>() - s["board"]["y_start"].get<float>()};
  EXPECT_NE(shift, Vec2(0, 0));
  r.d.move(*to + shift);
  r.d.release(*to + shift);
  r.d.wait(0.7);
  json after = r.state();
  EXPECT_EQ(after["board"]["piezas_colocadas"], 1);
  EXPECT_EQ(after["global"]["movimientos"], 1);
}

}  // namespace
