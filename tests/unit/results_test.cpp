// The results screen on the virtual clock (60 frames a second): the level's name, the
// bar's fill, which stars a number of moves earns and when they appear, the star effect,
// the finish step with the interstitial, the buttons and the rating stored in `global`.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/platform/null/null_platform.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "game/ads/ads.hpp"
#include "game/app/commands.hpp"
#include "game/assets.hpp"
#include "game/colors/colormap.hpp"
#include "game/flow/results_screen.hpp"
#include "game/layouts/registry.hpp"
#include "game/menus/button.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"

using namespace engine;
using game::Global;
using game::ResultsScreen;
using testing_support::TestApp;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Counts the ad calls and remembers what the screen looked like when the interstitial
// was asked for.
struct AdRecorder : game::AdMobPlugin {
  void init(bool, int, bool, const std::string&) override { ++inits; }
  void load_banner(const std::string&, bool) override { ++banners; }
  void load_interstitial(const std::string&) override { ++interstitials; }
  void show_interstitial() override {
    ++shows;
    if (on_show) on_show();
  }
  void resize() override {}
  int inits = 0, banners = 0, interstitials = 0, shows = 0;
  std::function<void()> on_show;
};

// The game's pieces put together by hand, so that a recording plugin is registered
// before the ad service starts.
struct Results {
  explicit Results(bool with_plugin = true) {
    App& a = *t.app;
    game::ensure_assets();
    game::layouts::register_all(a);
    a.add_global(std::make_unique<Global>(save_path(), game::default_save_pass()));
    a.add_global(std::make_unique<game::RandomColor>());
    if (with_plugin) {
      auto rec = std::make_unique<AdRecorder>();
      ads = rec.get();
      a.plugins().add("AdMob", std::move(rec));
    }
    game::make_ads(a, false, game::AdSettings{});
    game::add_describers(t.drive->describers());
  }

  std::filesystem::path save_path() const { return t.app->data_dir() / "velmo_pilvex.save"; }
  Global& global() { return *game::global(*t.app); }

  // As the game screen leaves it: the selection, the squares and the moves; then the
  // switch. Returns the screen right after its set-up ran.
  ResultsScreen* open(int tray, int moves, const std::string& color = "green", int level_number = 4) {
    Global& g = global();
    g.selection.family = color;
    g.selection.set_row = game::color_family(color)->set_row;
    g.selection.level_number = level_number;
    g.total_squares = tray;
    g.moves = moves;
    EXPECT_TRUE(t.app->change_scene("scenes/ventanas/Perder"));
    t.drive->frames(1);
    return dynamic_cast<ResultsScreen*>(t.app->current_scene());
  }

  bool visible(const char* name) const {
    Element* e = t.app->current_scene()->find_child(name);
    return e && e->visible();
  }

  // Frames until the buttons show; the number of frames it took, or -1.
  int run_to_finish(int limit = 600) {
    for (int k = 1; k <= limit; ++k) {
      t.drive->frames(1);
      if (visible("home")) return k;
    }
    return -1;
  }

  TestApp t{false};
  AdRecorder* ads = nullptr;
};

std::string file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bar's value k frames after the set-up: quintic ease-out over 3 s.
double bar_at(double efficiency, int k) {
  double u = 1.0 - std::min(1.0, k * kFrame / 3.0);
  return efficiency * (1.0 - std::pow(u, 5));
}

// The exact moment the bar reaches a threshold at 100 % efficiency.
double crossing(double threshold) { return 3.0 * (1.0 - std::pow(1.0 - threshold / 100.0, 0.2)); }

}  // namespace

// ---------------------------------------------------------------- set-up

TEST(ResultsScreen, LevelNameInTheSetsColours) {
  struct Row {
    const char* color;
    int level_number;
    const char* text;
    const char* font, *outline;
  };
  for (const Row& row : {Row{"red", 7, "red 7", "FF4136", "800600"}, Row{"rainbow", 12, "rainbow 12", "FFFFFF", "444444"},
                         Row{"yellow", 25, "yellow 25", "FFDC00", "665800"}}) {
    SCOPED_TRACE(row.text);
    Results r;
    ResultsScreen* p = r.open(64, 64, row.color, row.level_number);
    ASSERT_NE(p, nullptr);
    auto* label = p->find_as<Label>("LabelNivel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), row.text);
    EXPECT_EQ(label->font_color(), Color::hex(row.font));
    EXPECT_EQ(label->outline_color(), Color::hex(row.outline));
  }
}

TEST(ResultsScreen, EfficiencyIsSquaresOverMovesAsARealNumber) {
  struct Row {
    int tray, moves;
    double expected;
  };
  for (const Row& row : {Row{64, 64, 100.0}, Row{64, 67, 6400.0 / 67}, Row{64, 130, 6400.0 / 130}, Row{3, 7, 300.0 / 7},
                         // An empty board completes before any move: nothing was wasted.
                         Row{0, 0, 100.0}, Row{0, 4, 0.0}}) {
    SCOPED_TRACE(testing::Message() << row.tray << " squares, " << row.moves << " moves");
    EXPECT_DOUBLE_EQ(game::efficiency(row.tray, row.moves), row.expected);
  }
}

TEST(ResultsScreen, LayoutHidesStarsAndButtonsAndKeepsFingerSizedButtons) {
  Results r;
  ResultsScreen* p = r.open(64, 130);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->name(), "Perder");
  for (const char* path : {"LevelBox/Estrellas/Star3/bronce", "LevelBox/Estrellas/Star2/plata", "LevelBox/Estrellas/Star1/oro"}) {
    SCOPED_TRACE(path);
    Element* star = p->get(path);
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(star->visible());
    EXPECT_NE(star->find_child("efecto", false), nullptr);
  }
  EXPECT_NE(p->get_as<ProgressBar>("LevelBox/puntos/progress_bar"), nullptr);
  EXPECT_NE(p->find_as<SoundPlayer>("Player"), nullptr);
  struct Nav {
    const char* name;
    const char* scene;
  };
  for (Nav nav : {Nav{"home", "Main"}, Nav{"reintentar", "scenes/ventanas/Game"}, Nav{"siguiente", ""}}) {
    SCOPED_TRACE(nav.name);
    auto* b = p->find_as<game::Button>(nav.name);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->visible());
    EXPECT_EQ(b->load_scene, nav.scene);
    EXPECT_GE(b->size().x, 120);
    EXPECT_GE(b->size().y, 120);
  }
}

TEST(ResultsScreen, ContentStaysCentredWhenTheWindowGrows) {
  Results r;
  ResultsScreen* p = r.open(64, 64);
  ASSERT_NE(p, nullptr);
  auto centre_x = [&](const char* name) { return p->find_child(name)->global_rect().center().x; };
  auto box_y = p->find_child("LevelBox")->global_rect().center().y;
  EXPECT_FLOAT_EQ(centre_x("LevelBox"), 360);
  r.t.drive->resize(1080, 1280);  // a landscape-ish window: more room at the sides
  ASSERT_EQ(r.t.app->logical_size(), Vec2(1080, 1280));
  EXPECT_FLOAT_EQ(centre_x("LevelBox"), 540);
  EXPECT_FLOAT_EQ(centre_x("Botones"), 540);
  r.t.drive->resize(720, 1600);  // taller: the extra room is shared above and below
  EXPECT_FLOAT_EQ(p->find_child("LevelBox")->global_rect().center().y, box_y + (r.t.app->logical_size().y - 1280) / 2);
}

// ---------------------------------------------------------------- the rating

TEST(ResultsScreen, MovesOnA64SquareLevelDecideTheStars) {
  struct Row {
    int moves;
    int stars;
  };
  const char* names[] = {"bronce", "plata", "oro"};
  for (Row row : {Row{64, 3}, Row{67, 3}, Row{68, 2}, Row{85, 2}, Row{86, 1}, Row{128, 1}, Row{130, 0}}) {
    SCOPED_TRACE(testing::Message() << row.moves << " moves");
    Results r;
    ResultsScreen* p = r.open(64, row.moves, "green", 4);
    ASSERT_NE(p, nullptr);
    int k = r.run_to_finish();
    ASSERT_GT(k, 0) << "the buttons never came";
    EXPECT_EQ(p->earned, row.stars);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.visible(names[i]), i < row.stars) << names[i];
    EXPECT_TRUE(r.visible("reintentar"));
    EXPECT_EQ(r.ads->shows, 1);
    EXPECT_DOUBLE_EQ(p->progress_bar->value(), static_cast<float>(game::efficiency(64, row.moves)));
    // The finish step comes once the bar is full and the last effect is over: from 3 s,
    // and at most one effect later. A star is judged one frame after the bar reached its
    // value, and the finish check one frame after the effect's end: 4 s + 2 frames.
    EXPECT_GE(k * kFrame, 3.0);
    EXPECT_LE(k * kFrame, 4.0 + 2.5 * kFrame);
    EXPECT_EQ(r.global().stars[4][3], row.stars);
    EXPECT_EQ(r.global().saves_written(), row.stars > 0 ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(r.save_path()), row.stars > 0);
    // Nothing starts again: one request, one save, however long the screen stays.
    r.t.drive->wait(5);
    EXPECT_EQ(r.ads->shows, 1);
    EXPECT_EQ(r.global().saves_written(), row.stars > 0 ? 1 : 0);
    EXPECT_FALSE(p->animation_ended);
  }
}

// The game screen hands the board's rating over before this screen exists (see
// stars_earned): it must be the count this screen shows, at every threshold.
TEST(ResultsScreen, TheStarsEarnedByABoardAreTheStarsTheScreenShows) {
  struct Row {
    int tray, moves, stars;
  };
  for (Row row : {Row{19, 20, 3}, Row{56, 59, 2}, Row{3, 4, 2}, Row{35, 47, 1}, Row{1, 2, 1}, Row{31, 63, 0},
                  Row{16, 16, 3}, Row{16, 21, 2}, Row{0, 0, 3}}) {
    SCOPED_TRACE(testing::Message() << row.tray << " squares, " << row.moves << " moves");
    EXPECT_EQ(game::stars_earned(row.tray, row.moves), row.stars);
    Results r;
    ResultsScreen* p = r.open(row.tray, row.moves);
    ASSERT_NE(p, nullptr);
    ASSERT_GT(r.run_to_finish(), 0);
    EXPECT_EQ(p->earned, row.stars);
  }
}

TEST(ResultsScreen, BarFillsWithQuintEaseOutOverThreeSeconds) {
  Results r;
  ResultsScreen* p = r.open(64, 85);
  ASSERT_NE(p, nullptr);
  double eff = game::efficiency(64, 85);
  EXPECT_EQ(p->progress_bar->value(), 0.0);
  for (int k = 1; k <= 200; ++k) {
    r.t.drive->frames(1);
    ASSERT_NEAR(p->progress_bar->value(), bar_at(eff, k), 1e-3) << "frame " << k;
  }
  EXPECT_DOUBLE_EQ(p->progress_bar->value(), static_cast<float>(eff));
}

TEST(ResultsScreen, StarsAppearAsTheBarPassesTheirThresholds) {
  Results r;
  ResultsScreen* p = r.open(64, 64);
  ASSERT_NE(p, nullptr);
  const char* names[] = {"bronce", "plata", "oro"};
  const double thresholds[] = {50, 75, 95};
  double shown_at[3] = {-1, -1, -1};
  auto* player = p->find_as<SoundPlayer>("Player");
  for (int k = 1; k <= 120; ++k) {
    int before = p->earned;
    r.t.drive->frames(1);
    for (int i = 0; i < 3; ++i)
      if (shown_at[i] < 0 && r.visible(names[i])) {
        shown_at[i] = k * kFrame;
        EXPECT_EQ(p->earned, before + 1) << names[i];
        EXPECT_EQ(player->stream(), std::string("resources/sounds/Rise0") + std::to_string(i + 1) + ".wav");
        EXPECT_TRUE(player->playing());
      }
  }
  // About 0.39 s, 0.73 s and 1.35 s; a star is judged on the value the bar held at the
  // start of the frame, so it may come up to two frames after the exact moment.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_GE(shown_at[i], crossing(thresholds[i]));
    EXPECT_LE(shown_at[i], crossing(thresholds[i]) + 2 * kFrame);
  }
  EXPECT_NEAR(shown_at[0], 0.39, 0.04);
  EXPECT_NEAR(shown_at[1], 0.73, 0.04);
  EXPECT_NEAR(shown_at[2], 1.35, 0.04);
}

TEST(ResultsScreen, TwoThresholdsInOneFrameShowBothStarsAndTheLaterSound) {
  Results r;
  ResultsScreen* p = r.open(64, 64);
  ASSERT_NE(p, nullptr);
  // A one-second stall (the app was paused, a slow frame): the next frame moves the bar
  // from 0 to about 87 at once, past bronze and silver.
  r.t.app->block(1000);
  r.t.drive->frames(1);
  ASSERT_GT(p->progress_bar->value(), 75);
  ASSERT_LT(p->progress_bar->value(), 95);
  EXPECT_EQ(p->earned, 0);  // judged on the value the frame began with
  r.t.drive->frames(1);
  EXPECT_EQ(p->earned, 2);
  EXPECT_TRUE(r.visible("bronce"));
  EXPECT_TRUE(r.visible("plata"));
  EXPECT_FALSE(r.visible("oro"));
  auto* player = p->find_as<SoundPlayer>("Player");
  EXPECT_EQ(player->stream(), "resources/sounds/Rise02.wav");
  EXPECT_TRUE(player->playing());
  ASSERT_GT(r.run_to_finish(), 0);
  EXPECT_EQ(p->earned, 3);
  EXPECT_EQ(r.global().stars[4][3], 3);
}

TEST(ResultsScreen, StarEffectShrinksFromThreeAndFadesIntoTheBackground) {
  Results r;
  ResultsScreen* p = r.open(64, 64);
  ASSERT_NE(p, nullptr);
  Element* bronze = p->find_child("bronce");
  Element* flash = bronze->find_child("efecto", false);
  while (!bronze->visible()) r.t.drive->frames(1);
  // The effect starts on the frame that shows the star and counts on the App clock.
  Color from = bronze->self_modulate(), to = p->self_modulate().with_alpha(0);
  EXPECT_EQ(flash->scale(), Vec2(3, 3));
  EXPECT_EQ(flash->modulate(), from);
  r.t.drive->frames(30);  // half way
  EXPECT_NEAR(flash->scale().x, 2.0, 1e-4);
  EXPECT_NEAR(flash->scale().y, 2.0, 1e-4);
  Color half = from.lerp(to, 0.5f);
  EXPECT_NEAR(flash->modulate().r, half.r, 1e-4);
  EXPECT_NEAR(flash->modulate().g, half.g, 1e-4);
  EXPECT_NEAR(flash->modulate().a, 0.5, 1e-4);
  r.t.drive->frames(30);
  EXPECT_EQ(flash->scale(), Vec2(1, 1));
  EXPECT_EQ(flash->modulate(), to);
}

TEST(ResultsScreen, FinishWaitsForEveryAnimationAndRunsInOrder) {
  Results r;
  ResultsScreen* p = r.open(64, 64);
  ASSERT_NE(p, nullptr);
  // The interstitial is asked for after the pause, before the buttons and the save.
  double opened = r.t.app->now();
  double asked_at = -1;
  bool buttons_then = true;
  int saves_then = -1;
  r.ads->on_show = [&] {
    asked_at = r.t.app->now();
    buttons_then = r.visible("home") || r.visible("reintentar");
    saves_then = r.global().saves_written();
  };
  // Bronze's effect ends at about 1.4 s while the bar still runs: the flag is up, the
  // finish step waits.
  r.t.drive->wait(2.0);
  EXPECT_TRUE(p->animation_ended);
  EXPECT_TRUE(p->animator()->running());
  EXPECT_FALSE(r.visible("home"));
  EXPECT_EQ(r.ads->shows, 0);

  int k = 120 + r.run_to_finish();
  double frame_time = opened + k * kFrame;
  EXPECT_NEAR(asked_at, frame_time + 0.5, 1e-6) << "the frame loop pauses 500 ms before the interstitial";
  EXPECT_FALSE(buttons_then);
  EXPECT_EQ(saves_then, 0);
  EXPECT_TRUE(r.visible("home"));
  EXPECT_TRUE(r.visible("reintentar"));
  EXPECT_EQ(r.global().saves_written(), 1);
  EXPECT_FALSE(p->animation_ended);
}

// In a browser's frame loop the pause cannot block: the interstitial, the buttons and the
// rating come in the first frame after it, in the same order.
TEST(ResultsScreen, WhereTheLoopPausesTheFinishComesAfterThePause) {
  Results r;
  dynamic_cast<NullPlatform&>(r.t.app->platform()).set_can_block(false);
  ResultsScreen* p = r.open(64, 64);
  ASSERT_NE(p, nullptr);
  double asked_at = -1;
  bool buttons_then = true;
  r.ads->on_show = [&] {
    asked_at = r.t.app->now();
    buttons_then = r.visible("home");
  };
  int k = 0;
  while (!r.t.app->paused() && k < 600) {
    r.t.drive->frames(1);
    ++k;
  }
  ASSERT_TRUE(r.t.app->paused());
  const double paused_at = r.t.app->now();
  EXPECT_FALSE(r.visible("home"));
  EXPECT_EQ(r.ads->shows, 0);
  EXPECT_EQ(r.global().saves_written(), 0);
  ASSERT_GT(r.run_to_finish(), 0);
  EXPECT_FALSE(r.t.app->paused());
  EXPECT_GE(asked_at, paused_at + 0.5 - 1e-9);
  EXPECT_LE(asked_at, paused_at + 0.5 + 1.5 / 60);
  EXPECT_FALSE(buttons_then);
  EXPECT_EQ(r.ads->shows, 1);
  EXPECT_TRUE(r.visible("reintentar"));
  EXPECT_EQ(r.global().saves_written(), 1);
  EXPECT_EQ(r.global().stars[4][3], 3);
  r.t.drive->wait(3);
  EXPECT_EQ(r.ads->shows, 1) << "the finish step runs once";
  EXPECT_EQ(r.global().saves_written(), 1);
}

TEST(ResultsScreen, EmptyBoardWithNoMovesEarnsThreeStars) {
  Results r;
  ResultsScreen* p = r.open(0, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_DOUBLE_EQ(p->efficiency, 100.0);
  ASSERT_GT(r.run_to_finish(), 0);
  EXPECT_EQ(p->earned, 3);
  EXPECT_EQ(r.global().stars[4][3], 3);
}

TEST(ResultsScreen, WithoutAnAdPluginTheScreenStillFinishes) {
  Results r(false);
  ResultsScreen* p = r.open(64, 86);
  ASSERT_NE(p, nullptr);
  ASSERT_GT(r.run_to_finish(), 0);
  EXPECT_TRUE(r.visible("reintentar"));
  EXPECT_EQ(r.global().stars[4][3], 1);
  EXPECT_EQ(r.global().saves_written(), 1);
}

TEST(ResultsScreen, ReplayWithFewerStarsLeavesRatingAndFileAlone) {
  Results r;
  r.open(64, 64);
  ASSERT_GT(r.run_to_finish(), 0);
  ASSERT_EQ(r.global().stars[4][3], 3);
  ASSERT_EQ(r.global().saves_written(), 1);
  std::string before = file_bytes(r.save_path());
  auto stamp = std::filesystem::last_write_time(r.save_path());
  ASSERT_FALSE(before.empty());

  for (int moves : {86, 64}) {  // fewer stars, then as many
    SCOPED_TRACE(moves);
    ResultsScreen* p = r.open(64, moves);
    ASSERT_GT(r.run_to_finish(), 0);
    EXPECT_GT(p->earned, 0);
    EXPECT_EQ(r.global().stars[4][3], 3);
    EXPECT_EQ(r.global().saves_written(), 1);
    EXPECT_EQ(file_bytes(r.save_path()), before);
    EXPECT_EQ(std::filesystem::last_write_time(r.save_path()), stamp);
  }
  EXPECT_EQ(r.ads->shows, 3);
  EXPECT_EQ(r.ads->interstitials, 1);
}

TEST(ResultsScreen, RetryPlaysTheSameLevelAgain) {
  Results r;
  r.open(64, 70, "blue", 9);
  ASSERT_GT(r.run_to_finish(), 0);
  r.t.drive->wait(1);  // the buttons' pop-in
  ASSERT_TRUE(r.t.drive->tap("reintentar"));
  r.t.drive->frames(1);
  EXPECT_EQ(r.t.app->current_scene_path(), "scenes/ventanas/Game");
  EXPECT_EQ(r.global().selection.family, "blue");
  EXPECT_EQ(r.global().selection.level_number, 9);
}

TEST(ResultsScreen, NextOpensTheFollowingLevelOfTheSetAndAfterTwentyFiveTheLevelChoice) {
  struct Row {
    const char* color;
    int level_number;
    const char* opens;
    int then;
  };
  // Purple has no record for 15: it is played as the default board, as from its button.
  for (const Row& row : {Row{"red", 7, "scenes/ventanas/Game", 8}, Row{"purple", 14, "scenes/ventanas/Game", 15},
                         Row{"rainbow", 24, "scenes/ventanas/Game", 25}, Row{"red", 25, "scenes/ventanas/nivel/SubLevel", 25}}) {
    SCOPED_TRACE(testing::Message() << row.color << " " << row.level_number);
    Results r;
    r.open(64, 70, row.color, row.level_number);
    EXPECT_FALSE(r.visible("siguiente"));
    ASSERT_GT(r.run_to_finish(), 0);
    EXPECT_TRUE(r.visible("siguiente")) << "it comes with home and reintentar";
    r.t.drive->wait(1);  // the buttons' pop-in
    auto* next = r.t.app->current_scene()->find_as<game::Button>("siguiente");
    // The press feedback of every navigation button.
    const float top = next->top();
    r.t.drive->press(next->global_rect().center());
    EXPECT_EQ(next->modulate(), Color::hex("9c9c9c"));
    EXPECT_FLOAT_EQ(next->position().y, top + 5);
    r.t.drive->release(next->global_rect().center());  // the screen switches at the end of this frame
    r.t.drive->frames(1);
    EXPECT_EQ(r.t.app->current_scene_path(), row.opens);
    EXPECT_EQ(r.global().selection.family, row.color);
    EXPECT_EQ(r.global().selection.level_number, row.then);
  }
}

TEST(ResultsScreen, DescribesBarStarsFlagAndButtons) {
  Results r;
  r.open(64, 86);
  r.t.drive->wait(1.0);
  nlohmann::json mid = r.t.state().at("perder");
  EXPECT_NEAR(mid.at("progress_bar").get<double>(), bar_at(game::efficiency(64, 86), 60), 1e-3);
  EXPECT_EQ(mid.at("shown"), nlohmann::json::array({"bronce"}));
  EXPECT_EQ(mid.at("estrellas"), 1);
  EXPECT_EQ(mid.at("stars").at("plata"), false);
  EXPECT_EQ(mid.at("home"), false);
  EXPECT_EQ(mid.at("reintentar"), false);
  EXPECT_EQ(mid.at("label"), "green 4");

  ASSERT_GT(r.run_to_finish(), 0);
  nlohmann::json end = r.t.state().at("perder");
  EXPECT_EQ(end.at("home"), true);
  EXPECT_EQ(end.at("reintentar"), true);
  EXPECT_EQ(end.at("siguiente"), true);
  EXPECT_EQ(end.at("finalizado"), false);
  EXPECT_EQ(end.at("estrellas"), 1);
}
