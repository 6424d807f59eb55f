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
#include "game/board/button_pieza_ball.hpp"
#include "game/board/cuadrado.hpp"
#include "game/colors/colormap.hpp"
#include "game/colors/tinta.hpp"
#include "game/flow/game.hpp"
#include "game/levels/catalogue.hpp"
#include "game/menus/numeros.hpp"
#include "game/state/ajustes.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"

using engine::Color;
using game::ButtonPiezaBall;
using game::Celda;
using game::Cuadrado;
using testing_support::TestApp;
namespace fs = std::filesystem;

namespace {

struct Numbers : ::testing::Test {
  explicit Numbers(int w = 720, int h = 1280) : t(true, w, h) {}
  game::Game* start(const std::string& family, int level) {
    game::global(*t.app)->nivel_select = {family, game::color_family(family)->level, level};
    EXPECT_TRUE(t.app->change_scene("scenes/ventanas/Game"));
    t.drive->frames(1);
    return dynamic_cast<game::Game*>(t.app->current_scene());
  }
  game::Ajustes& ajustes() { return *game::ajustes(*t.app); }
  static const engine::Label* numero(const engine::Element& e) { return e.find_as<engine::Label>("numero"); }
  // What the player sees on it: the number, or "" when none shows.
  static std::string shown(const engine::Element& e) {
    const engine::Label* l = numero(e);
    return l && l->visible_in_tree() ? l->text() : "";
  }
  std::vector<ButtonPiezaBall*> balls(game::Game& g) const {
    std::vector<ButtonPiezaBall*> out;
    for (auto& c : g.get("CPiezas")->children())
      if (auto* b = dynamic_cast<ButtonPiezaBall*>(c.get()); b && !b->queued_for_removal()) out.push_back(b);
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
    const game::TableroCuadrados& b = g->Cuadrados;
    std::vector<Color> distinct;  // the board's own exact comparison
    for (const Color& c : b.colores_cuadrados)
      if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
    ASSERT_EQ(b.colores_numerados.size(), distinct.size());
    // Number i + 1 has a hue no lower than number i + 2, as the hue sort orders them.
    EXPECT_TRUE(std::is_sorted(b.colores_numerados.begin(), b.colores_numerados.end(), game::TableroCuadrados::ordenar_colores_h));
    for (const Color& c : b.colores_cuadrados) {
      int n = b.numero_de(c);
      ASSERT_GE(n, 1);
      EXPECT_EQ(b.colores_numerados[static_cast<std::size_t>(n - 1)], c);
    }
    EXPECT_EQ(b.numero_de(Color{0.1f, 0.2f, 0.3f, 1}), 0);
  }
}

TEST_F(Numbers, TheyShowOnlyWhileTheToggleIsOnAndFollowTheSquaresAndThePlacedBalls) {
  game::Game* g = start("red", 7);
  ASSERT_NE(g, nullptr);
  game::TableroCuadrados& b = g->Cuadrados;
  // Off (the default): nothing shows, and the state holds no numbers.
  for (Celda c : b.celdas_en_orden_columnas()) EXPECT_EQ(shown(*b.at(c)), "");
  for (ButtonPiezaBall* ball : balls(*g)) EXPECT_EQ(shown(*ball), "");
  EXPECT_FALSE(t.state()["board"]["squares"][0].contains("number"));

  ASSERT_TRUE(ajustes().set_numeros(true));
  t.drive->frames(1);
  for (Celda c : b.celdas_en_orden_columnas()) EXPECT_EQ(shown(*b.at(c)), std::to_string(b.numero_de(b.at(c)->self_modulate())));
  for (ButtonPiezaBall* ball : balls(*g)) EXPECT_EQ(shown(*ball), std::to_string(b.numero_de(ball->color())));

  // A dragged ball shows its number; placed, it keeps it and its square shows none.
  ButtonPiezaBall* ball = balls(*g).front();
  Cuadrado* target = nullptr;
  for (Celda c : b.celdas_en_orden_columnas())
    if (b.at(c)->self_modulate() == ball->color()) target = b.at(c);
  ASSERT_NE(target, nullptr);
  const std::string n = shown(*ball);
  t.drive->press(ball->global_rect().center());
  t.drive->move(target->global_rect().center());
  EXPECT_EQ(shown(*ball), n);
  t.drive->release(target->global_rect().center());
  t.drive->wait(0.6);
  ASSERT_EQ(target->pelota, ball);
  EXPECT_EQ(shown(*ball), n);
  EXPECT_EQ(shown(*target), "");
  // The fresh ball of the same colour in the tray carries the same number.
  int same = 0;
  for (ButtonPiezaBall* other : balls(*g))
    if (other != ball && other->color() == ball->color() && !other->disabled()) same += shown(*other) == n;
  EXPECT_EQ(same, 1);

  // Reordered, every square still shows its own colour's number; the ball goes along.
  b.hue_sort();
  t.drive->frames(1);
  for (Celda c : b.celdas_en_orden_columnas()) {
    Cuadrado* sq = b.at(c);
    EXPECT_EQ(shown(*sq), sq->pelota ? "" : std::to_string(b.numero_de(sq->self_modulate())));
  }
  EXPECT_EQ(ball->global_position(), target->global_position());
  EXPECT_EQ(shown(*ball), n);

  nlohmann::json s = t.state();
  EXPECT_TRUE(s["numeros"].get<bool>());
  for (const nlohmann::json& sq : s["board"]["squares"]) EXPECT_GE(sq["number"].get<int>(), 1);
  for (const nlohmann::json& bj : s["tray"]["balls"]) EXPECT_GE(bj["number"].get<int>(), 1);

  ASSERT_TRUE(ajustes().set_numeros(false));
  t.drive->frames(1);
  EXPECT_EQ(shown(*ball), "");
}

// Every colour a board of the game can show, as drawn (8 bits a channel, which is all
// that contrast sees): the catalogue's pictures and the palettes of every size.
std::vector<Color> every_board_colour(game::RandomColor& rc) {
  std::map<std::string, Color> drawn;
  for (std::string_view family : game::kFamilies) {
    for (int n = 1; n <= 64; ++n)
      for (const Color& c : rc.paleta(family, n)) drawn.emplace(c.to_hex(), c);
    for (int level = 1; level <= 25; ++level)
      if (const game::LevelRecord* rec = game::find_level(family, level); rec && !rec->colorAleatorio)
        for (const game::Hueco& h : rec->huecos)
          if (h.present()) {
            Color c = game::RandomColor::rand_color_mix(game::color_de_texto(h.color), rc.mix_color);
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
    const game::TintaConHalo on_square = game::tinta_callada(c, game::kContrasteCuadrado, game::kSombraCuadrado);
    const Color square = on_square.tinta;
    Color ball = game::tinta(c, game::kContrasteBola);
    // On every shade of the square, or else against its halo.
    worst_square = std::min(worst_square, on_square.halo ? engine::contrast_ratio(square, *on_square.halo)
                                                         : std::min(engine::contrast_ratio(square, c),
                                                                    engine::contrast_ratio(square, game::sombreado(c, game::kSombraCuadrado))));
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
  EXPECT_NE(game::tinta(yellow, game::kContrasteCuadrado, game::kSombraCuadrado), engine::colors::black);
  EXPECT_GT(engine::relative_luminance(game::tinta(yellow, game::kContrasteCuadrado, game::kSombraCuadrado)), engine::relative_luminance(game::tinta(yellow, 7.0)));
}

struct SmallWindow : Numbers {
  SmallWindow() : Numbers(360, 640) {}
};

TEST_F(SmallWindow, BallNumbersAreAtLeastTwelvePointsOnA360By640Window) {
  ASSERT_TRUE(ajustes().set_numeros(true));
  game::Game* g = start("red", 7);
  ASSERT_NE(g, nullptr);
  // The very first frame drawn of the screen already shows them.
  const float points_per_pixel = t.app->window_size().x / t.app->logical_size().x;
  ASSERT_FLOAT_EQ(points_per_pixel, 0.5f);
  engine::DrawList list;
  t.app->build_draw_list(list);
  std::set<std::string> numbers;
  for (ButtonPiezaBall* b : balls(*g)) numbers.insert(numero(*b)->text());
  int seen = 0;
  for (const engine::DrawCmd& c : list.cmds)
    if (c.kind == engine::DrawCmd::Kind::text && numbers.count(c.text) && c.outline_px > 0) {
      ++seen;
      EXPECT_GE(c.font_px * points_per_pixel, 12.0f) << c.text;
    }
  EXPECT_EQ(seen, static_cast<int>(numbers.size()));
}

TEST_F(Numbers, TheToggleShowsTheSettingOnEveryScreenAndWritesItsChanges) {
  game::Ajustes& a = ajustes();
  ASSERT_FALSE(a.numeros());
  ASSERT_TRUE(t.app->change_scene("Main"));
  t.drive->frames(1);
  auto* toggle = dynamic_cast<game::Numeros*>(t.drive->find_visible("numeros"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->is_pressed());
  EXPECT_TRUE(toggle->find_child("tachado")->visible()) << "off shows its slash, not a colour alone";
  ASSERT_TRUE(t.drive->tap("numeros"));
  EXPECT_TRUE(a.numeros());
  EXPECT_FALSE(toggle->find_child("tachado")->visible());
  EXPECT_EQ(a.writes(), 1);
  auto text = engine::io::read_file(a.file(), 4096);
  ASSERT_TRUE(text);
  EXPECT_EQ(nlohmann::json::parse(*text), nlohmann::json({{"numeros", true}}));

  // The game screen's toggle shows the same state; building it writes nothing.
  ASSERT_NE(start("red", 7), nullptr);
  toggle = dynamic_cast<game::Numeros*>(t.drive->find_visible("numeros"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->is_pressed());
  EXPECT_EQ(a.writes(), 1);
  ASSERT_TRUE(t.drive->tap("numeros"));
  EXPECT_FALSE(a.numeros());
  EXPECT_EQ(a.writes(), 2);
  // Setting what is already set writes nothing.
  EXPECT_TRUE(a.set_numeros(false));
  EXPECT_EQ(a.writes(), 2);
}

TEST(SettingsFile, OnlyOurOwnObjectIsRead) {
  struct Case {
    const char* text;
    bool numeros;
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
    EXPECT_EQ(game::ajustes_from_text(c.text).numeros, c.numeros);
  }
  for (bool on : {false, true}) EXPECT_EQ(game::ajustes_from_text(game::ajustes_to_text({on})).numeros, on);
}

TEST(SettingsFile, AFileWeCannotUseGivesTheDefaultsAndTheNextChangeReplacesIt) {
  testing_support::TempDir dir;
  const fs::path file = dir.path / game::kAjustesArchivo;
  {
    std::ofstream(file, std::ios::binary) << std::string(10000, '{');  // larger than any settings file
    game::Ajustes a(file);
    EXPECT_FALSE(a.numeros());
    EXPECT_TRUE(a.set_numeros(true));
  }
  EXPECT_TRUE(game::Ajustes(file).numeros());
  int left = 0;
  for (auto& e : fs::directory_iterator(dir.path)) left += e.path() != file;
  EXPECT_EQ(left, 0) << "no temporary file is left beside it";
  // A directory where the file should be: defaults, and a change holds for the run.
  fs::remove(file);
  fs::create_directory(file);
  game::Ajustes blocked(file);
  EXPECT_FALSE(blocked.numeros());
  EXPECT_FALSE(blocked.set_numeros(true));
  EXPECT_TRUE(blocked.numeros());
  EXPECT_TRUE(fs::is_directory(file));
}
