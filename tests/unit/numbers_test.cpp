// The numbers assist: every distinct colour of the board numbered in hue order, numbers
// that follow the squares when they are reordered and stay with a placed ball, the
// toggle on the main menu and the game screen, inks that read on every colour of the
// game, and the settings file that keeps the toggle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/atomic_file.hpp"
#include "engine/widgets/label.hpp"
#include "game/board/ball.hpp"
#include "game/board/square.hpp"
#include "game/colors/colormap.hpp"
#include "game/colors/ink.hpp"
#include "game/flow/game.hpp"
#include "game/levels/catalogue.hpp"
#include "game/menus/numbers_toggle.hpp"
#include "game/state/global.hpp"
#include "game/state/settings.hpp"
#include "support/harness.hpp"

using engine::Color;
using game::Ball;
using game::Cell;
using game::ColorId;
using game::Square;
using testing_support::TestApp;
namespace fs = std::filesystem;

namespace {

struct Numbers : ::testing::Test {
  explicit Numbers(int w = 720, int h = 1280) : t(true, w, h) {}
  game::Game* start(const std::string& family, int level) {
    game::global(*t.app)->selection = {family, game::color_family(family)->set_row, level};
    EXPECT_TRUE(t.app->change_scene("scenes/ventanas/Game"));
    t.drive->frames(1);
    return dynamic_cast<game::Game*>(t.app->current_scene());
  }
  game::Settings& settings() { return *game::settings(*t.app); }
  static const engine::Label* number_label(const engine::Element& e) { return e.find_as<engine::Label>("numero"); }
  // What the player sees on it: the number, or "" when none shows.
  static std::string shown(const engine::Element& e) {
    const engine::Label* l = number_label(e);
    return l && l->visible_in_tree() ? l->text() : "";
  }
  std::vector<Ball*> balls(game::Game& g) const {
    std::vector<Ball*> out;
    for (auto& c : g.get("CPiezas")->children())
      if (auto* b = dynamic_cast<Ball*>(c.get()); b && !b->queued_for_removal()) out.push_back(b);
    return out;
  }
  TestApp t;
};

}  // namespace

TEST_F(Numbers, EveryDistinctColourHasANumberInHueOrderHighestFirst) {
  for (auto [family, level] : {std::pair<const char*, int>{"red", 7}, {"purple", 15}, {"rainbow", 25}}) {
    SCOPED_TRACE(std::string(family) + " " + std::to_string(level));
    game::Game* g = start(family, level);
    ASSERT_NE(g, nullptr);
    const game::SquareBoard& b = g->board;
    std::vector<Color> distinct;  // as drawn
    for (const Color& c : b.square_colors())
      if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
    const int colours = static_cast<int>(b.model().colors().size());
    ASSERT_EQ(static_cast<std::size_t>(colours), distinct.size());
    // The colour of every number, each number given once.
    std::vector<Color> numbered(distinct.size());
    std::set<int> given;
    for (int i = 0; i < colours; ++i) {
      const int n = b.number_of(ColorId{i});
      ASSERT_GE(n, 1);
      ASSERT_LE(n, colours);
      EXPECT_TRUE(given.insert(n).second) << "number " << n << " twice";
      numbered[static_cast<std::size_t>(n - 1)] = b.tint(ColorId{i});
    }
    // Number i + 1 has a hue no lower than number i + 2, as the hue sort orders them.
    EXPECT_TRUE(std::is_sorted(numbered.begin(), numbered.end(), game::hue_before));
    for (Cell c : b.cells_in_column_order()) {
      int n = b.number_of(*b.color_at(c));
      ASSERT_GE(n, 1);
      EXPECT_EQ(numbered[static_cast<std::size_t>(n - 1)], b.at(c)->self_modulate());
    }
    EXPECT_EQ(b.number_of(ColorId{colours}), 0);
  }
}

TEST_F(Numbers, TheyShowOnlyWhileTheToggleIsOnAndFollowTheSquaresAndThePlacedBalls) {
  game::Game* g = start("red", 7);
  ASSERT_NE(g, nullptr);
  game::SquareBoard& b = g->board;
  // Off (the default): nothing shows, and the state holds no numbers.
  for (Cell c : b.cells_in_column_order()) EXPECT_EQ(shown(*b.at(c)), "");
  for (Ball* ball : balls(*g)) EXPECT_EQ(shown(*ball), "");
  EXPECT_FALSE(t.state()["board"]["squares"][0].contains("number"));

  ASSERT_TRUE(settings().set_numbers(true));
  t.drive->frames(1);
  for (Cell c : b.cells_in_column_order()) EXPECT_EQ(shown(*b.at(c)), std::to_string(b.number_of(*b.color_at(c))));
  for (Ball* ball : balls(*g)) EXPECT_EQ(shown(*ball), std::to_string(b.number_of(ball->color_id())));

  // A dragged ball shows its number; placed, it keeps it and its square shows none.
  Ball* ball = balls(*g).front();
  Square* target = nullptr;
  for (Cell c : b.cells_in_column_order())
    if (b.color_at(c) == ball->color_id()) target = b.at(c);
  ASSERT_NE(target, nullptr);
  const std::string n = shown(*ball);
  t.drive->press(ball->global_rect().center());
  t.drive->move(target->global_rect().center());
  EXPECT_EQ(shown(*ball), n);
  t.drive->release(target->global_rect().center());
  t.drive->wait(0.6);
  ASSERT_EQ(target->ball, ball);
  EXPECT_EQ(shown(*ball), n);
  EXPECT_EQ(shown(*target), "");
  // The fresh ball of the same colour in the tray carries the same number.
  int same = 0;
  for (Ball* other : balls(*g))
    if (other != ball && other->color_id() == ball->color_id() && !other->disabled()) same += shown(*other) == n;
  EXPECT_EQ(same, 1);

  // Reordered, every square still shows its own colour's number; the ball goes along.
  b.hue_sort();
  t.drive->frames(1);
  for (Cell c : b.cells_in_column_order()) {
    Square* sq = b.at(c);
    EXPECT_EQ(shown(*sq), sq->ball ? "" : std::to_string(b.number_of(*b.color_at(c))));
  }
  EXPECT_EQ(ball->global_position(), target->global_position());
  EXPECT_EQ(shown(*ball), n);

  nlohmann::json s = t.state();
  EXPECT_TRUE(s["numeros"].get<bool>());
  for (const nlohmann::json& sq : s["board"]["squares"]) EXPECT_GE(sq["number"].get<int>(), 1);
  for (const nlohmann::json& bj : s["tray"]["balls"]) EXPECT_GE(bj["number"].get<int>(), 1);

  ASSERT_TRUE(settings().set_numbers(false));
  t.drive->frames(1);
  EXPECT_EQ(shown(*ball), "");
}

// Every colour a board of the game can show, as drawn (8 bits a channel, which is all
// that contrast sees): the catalogue's pictures and the palettes of every size.
std::vector<Color> every_board_colour(game::RandomColor& rc) {
  std::map<std::string, Color> drawn;
  for (std::string_view family : game::kFamilies) {
    for (int n = 1; n <= 64; ++n)
      for (const Color& c : rc.palette(family, n)) drawn.emplace(c.to_hex(), c);
    for (int level = 1; level <= 25; ++level)
      if (const game::LevelRecord* rec = game::find_level(family, level); rec && !rec->random_colors)
        for (const game::PatternCell& h : rec->pattern)
          if (h.present()) {
            Color c = game::RandomColor::rand_color_mix(game::color_from_text(h.color), rc.mix_color);
            drawn.emplace(c.to_hex(), c);
          }
  }
  std::vector<Color> out;
  for (auto& [hex, c] : drawn) out.push_back(c);
  return out;
}

TEST_F(Numbers, InksReadOnEveryColourOfTheGame) {
  std::vector<Color> colours = every_board_colour(*game::random_color(*t.app));
  ASSERT_GT(colours.size(), 500u);
  double worst_square = 99, worst_ball = 99, worst_halo = 99;
  std::size_t haloed = 0;
  for (const Color& c : colours) {
    const game::HaloedInk on_square = game::quiet_ink(c, game::kSquareNumberContrast, game::kSquareShade);
    const Color square = on_square.ink;
    Color ball = game::ink(c, game::kBallNumberContrast);
    // On every shade of the square, or else against its halo.
    worst_square = std::min(worst_square, on_square.halo ? engine::contrast_ratio(square, *on_square.halo)
                                                         : std::min(engine::contrast_ratio(square, c),
                                                                    engine::contrast_ratio(square, game::shaded(c, game::kSquareShade))));
    haloed += on_square.halo.has_value();
    worst_ball = std::min(worst_ball, engine::contrast_ratio(ball, c));
    worst_halo = std::min(worst_halo, engine::contrast_ratio(ball, game::halo(c, ball)));
  }
  EXPECT_GE(worst_square, 4.5);
  EXPECT_LT(haloed * 20, colours.size()) << "a halo only where a quiet tone cannot do";
  EXPECT_GE(worst_ball, 4.5);
  EXPECT_GE(worst_halo, 7.0);
  // A square's number is quiet: on a light colour it is a tone of that colour, not black.
  Color yellow = game::RandomColor::rand_color_mix(Color{1, 1, 0, 1}, {0.5f, 0.5f, 0.5f, 0.5f});
  EXPECT_NE(game::ink(yellow, game::kSquareNumberContrast, game::kSquareShade), engine::colors::black);
  EXPECT_GT(engine::relative_luminance(game::ink(yellow, game::kSquareNumberContrast, game::kSquareShade)), engine::relative_luminance(game::ink(yellow, 7.0)));
}

struct SmallWindow : Numbers {
  SmallWindow() : Numbers(360, 640) {}
};

TEST_F(SmallWindow, BallNumbersAreAtLeastTwelvePointsOnA360By640Window) {
  ASSERT_TRUE(settings().set_numbers(true));
  game::Game* g = start("red", 7);
  ASSERT_NE(g, nullptr);
  // The very first frame drawn of the screen already shows them.
  const float points_per_pixel = t.app->window_size().x / t.app->logical_size().x;
  ASSERT_FLOAT_EQ(points_per_pixel, 0.5f);
  engine::DrawList list;
  t.app->build_draw_list(list);
  std::set<std::string> numbers;
  for (Ball* b : balls(*g)) numbers.insert(number_label(*b)->text());
  int seen = 0;
  for (const engine::DrawCmd& c : list.cmds)
    if (c.kind == engine::DrawCmd::Kind::text && numbers.count(c.text) && c.outline_px > 0) {
      ++seen;
      EXPECT_GE(c.font_px * points_per_pixel, 12.0f) << c.text;
    }
  EXPECT_EQ(seen, static_cast<int>(numbers.size()));
}

TEST_F(Numbers, TheToggleShowsTheSettingOnEveryScreenAndWritesItsChanges) {
  game::Settings& a = settings();
  ASSERT_FALSE(a.numbers());
  ASSERT_TRUE(t.app->change_scene("Main"));
  t.drive->frames(1);
  auto* toggle = dynamic_cast<game::NumbersToggle*>(t.drive->find_visible("numeros"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->is_pressed());
  EXPECT_TRUE(toggle->find_child("tachado")->visible()) << "off shows its slash, not a colour alone";
  ASSERT_TRUE(t.drive->tap("numeros"));
  EXPECT_TRUE(a.numbers());
  EXPECT_FALSE(toggle->find_child("tachado")->visible());
  EXPECT_EQ(a.writes(), 1);
  auto text = engine::io::read_file(a.file(), 4096);
  ASSERT_TRUE(text);
  EXPECT_EQ(nlohmann::json::parse(*text), nlohmann::json({{"numeros", true}}));

  // The game screen's toggle shows the same state; building it writes nothing.
  ASSERT_NE(start("red", 7), nullptr);
  toggle = dynamic_cast<game::NumbersToggle*>(t.drive->find_visible("numeros"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->is_pressed());
  EXPECT_EQ(a.writes(), 1);
  ASSERT_TRUE(t.drive->tap("numeros"));
  EXPECT_FALSE(a.numbers());
  EXPECT_EQ(a.writes(), 2);
  // Setting what is already set writes nothing.
  EXPECT_TRUE(a.set_numbers(false));
  EXPECT_EQ(a.writes(), 2);
}

TEST(SettingsFile, OnlyOurOwnObjectIsRead) {
  struct Case {
    const char* text;
    bool numbers;
  };
  const Case cases[] = {
      {"{\"numeros\":true}\n", true},
      {"{\"numeros\":false}", false},
      {"  {\"numeros\" : true, \"volumen\": 3}  ", true},  // a later version's extra keys
      {"", false},
      {"\n", false},
      {"{\"numeros\":true", false},  // cut short
      {"[true]", false},
      {"true", false},
      {"{\"numeros\":1}", false},
      {"{\"numeros\":\"true\"}", false},
      {"{\"numbers\":true}", false},
      {"{\"numeros\":null}", false},
      {"\x89PNG\r\n\x1a\n", false},
      {"{\"numeros\":true}\n{\"numeros\":false}", false},  // two values: not ours
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(game::settings_from_text(c.text).numbers, c.numbers);
  }
  for (bool on : {false, true}) {
    game::SettingValues v;
    v.numbers = on;
    EXPECT_EQ(game::settings_from_text(game::settings_to_text(v)).numbers, on);
  }
}

TEST(SettingsFile, AFileWeCannotUseGivesTheDefaultsAndTheNextChangeReplacesIt) {
  testing_support::TempDir dir;
  const fs::path file = dir.path / game::kSettingsFile;
  {
    std::ofstream(file, std::ios::binary) << std::string(10000, '{');  // larger than any settings file
    game::Settings a(file);
    EXPECT_FALSE(a.numbers());
    EXPECT_TRUE(a.set_numbers(true));
  }
  EXPECT_TRUE(game::Settings(file).numbers());
  int left = 0;
  for (auto& e : fs::directory_iterator(dir.path)) left += e.path() != file;
  EXPECT_EQ(left, 0) << "no temporary file is left beside it";
  // A directory where the file should be: defaults, and a change holds for the run, with
  // one line saying which file and why.
  fs::remove(file);
  fs::create_directory(file);
  game::Settings blocked(file);
  EXPECT_FALSE(blocked.numbers());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(blocked.set_numbers(true));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "velmo-pilvex: could not save the settings to '" + file.string() +
                      "': Is a directory; the change holds for this run and is saved again at the next change\n");
  EXPECT_TRUE(blocked.numbers());
  EXPECT_TRUE(fs::is_directory(file));
  // Out of the way, the next change is saved, and says nothing.
  fs::remove(file);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(blocked.set_numbers(false));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(blocked.set_numbers(true));
  EXPECT_TRUE(game::Settings(file).numbers());
}
