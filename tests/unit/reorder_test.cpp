// Reordering the board by hue: which squares trade cells in a pass, how many passes a
// board needs, where placed balls go, and what the reordering leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/animator.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/board/button_pieza_ball.hpp"
#include "game/board/cuadrado.hpp"
#include "game/board/tablero_cuadrados.hpp"
#include "game/colors/colormap.hpp"
#include "game/flow/game.hpp"
#include "game/flow/poder.hpp"
#include "game/levels/catalogue.hpp"
#include "game/state/global.hpp"
#include "support/drawn.hpp"
#include "support/harness.hpp"

using engine::Color;
using engine::Vec2;
using game::ButtonPiezaBall;
using game::Celda;
using game::Cuadrado;
using game::Hueco;
using game::Patron;
using game::TableroCuadrados;
using testing_support::TestApp;

namespace {

Hueco colour(const char* hex) { return Hueco{Hueco::Tipo::color, hex}; }
Hueco cero() { return Hueco{Hueco::Tipo::cero, {}}; }
std::size_t idx(Celda c) { return static_cast<std::size_t>(c.fila * 8 + c.columna); }

// Three hues, A highest: blue 240, green 120, red 0.
constexpr const char* A = "#0000ff";
constexpr const char* B = "#00ff00";
constexpr const char* C = "#ff0000";

class Reorder : public ::testing::Test {
 protected:
  Reorder() {
    g = game::global(*t.app);
    box = t.app->root().add_child(std::make_unique<engine::Container>("CTablero"));
    box->set_position({20, 300});
    box->set_size({480, 480});
    tray = t.app->root().add_child(std::make_unique<engine::Container>("CPiezas"));
    tray->set_position({20, 820});
    tray->set_size({480, 120});
  }
  // Squares of the given colours on the given cells, everything else a hole.
  void build(const std::vector<Celda>& cells, const std::vector<const char*>& hexes) {
    Patron p;
    for (std::size_t i = 0; i < cells.size(); ++i) p[idx(cells[i])] = colour(hexes[i]);
    board.init(box, 8, 8, p, false);
  }
  void build_random(const Patron& p, const char* family) {
    g->nivel_select.color = family;
    board.init(box, 8, 8, p, true);
  }
  Color pastel(const char* hex) const {
    Color c = *Color::from_hex(hex);
    c.set_v(1);
    c.set_s(1);
    return game::RandomColor::rand_color_mix(c, {0.5f, 0.5f, 0.5f, 0.5f}).quantized();  // as the board makes it
  }
  std::vector<Color> column_colours() const {
    std::vector<Color> out;
    for (Celda c : board.celdas_en_orden_columnas()) out.push_back(board.at(c)->self_modulate());
    return out;
  }
  std::vector<Color> pastels(const std::vector<const char*>& hexes) const {
    std::vector<Color> out;
    for (const char* h : hexes) out.push_back(pastel(h));
    return out;
  }
  // A real ball bound to the square of this cell and standing on it, as after its glide.
  ButtonPiezaBall* place_ball(Celda c) {
    ButtonPiezaBall* b = tray->add_child(t.app->instance_as<ButtonPiezaBall>("scenes/PiezaBall"));
    Cuadrado* sq = board.at(c);
    b->set_data({0, 0}, sq->self_modulate());
    auto corner = board.tablero_position_4_pieza(b, sq->global_rect().center(), sq->self_modulate());
    EXPECT_TRUE(corner.has_value());
    if (corner) b->set_global_position(*corner);
    return b;
  }
  // Every square stands on its own cell; every bound ball on its square.
  void expect_in_place() const {
    for (Celda c : board.celdas_en_orden_columnas()) {
      Cuadrado* sq = board.at(c);
      EXPECT_EQ(sq->position(), board.grid_2_position(c)) << c.columna << "," << c.fila;
      if (sq->pelota) {
        EXPECT_EQ(sq->pelota->global_position(), board.grid_2_global_position(c)) << c.columna << "," << c.fila;
      }
    }
  }

  TestApp t{true};
  game::Global* g = nullptr;
  engine::Element* box = nullptr;
  engine::Element* tray = nullptr;
  TableroCuadrados board;
};

TEST_F(Reorder, TheWorkedPass) {
  // List A, A, B against squares B, A, A: swap, swap back, swap — one pass.
  const std::vector<Celda> cells = {{0, 0}, {0, 1}, {0, 2}};
  build(cells, {B, A, A});
  Cuadrado* s0 = board.at(cells[0]);
  Cuadrado* s1 = board.at(cells[1]);
  Cuadrado* s2 = board.at(cells[2]);
  board.hue_sort();
  EXPECT_EQ(board.passes_last(), 1);
  EXPECT_EQ(board.colores_cuadrados, pastels({A, A, B}));
  EXPECT_EQ(column_colours(), pastels({A, A, B}));
  EXPECT_EQ(board.at(cells[0]), s2);
  EXPECT_EQ(board.at(cells[1]), s1);
  EXPECT_EQ(board.at(cells[2]), s0);
  expect_in_place();
}

TEST_F(Reorder, FiveSquaresOfThreeHuesSettleInTwoPassesAcrossHoles) {
  // A, B, C, A, B in column order, spread over columns with holes between them.
  const std::vector<Celda> cells = {{0, 6}, {1, 0}, {1, 5}, {4, 2}, {7, 7}};
  build(cells, {A, B, C, A, B});
  std::stable_sort(board.colores_cuadrados.begin(), board.colores_cuadrados.end(), TableroCuadrados::ordenar_colores_h);
  ASSERT_EQ(board.colores_cuadrados, pastels({A, A, B, B, C}));
  board.pass();
  EXPECT_EQ(column_colours(), pastels({B, A, A, B, C}));
  EXPECT_FALSE(board.ordenado_ok());
  expect_in_place();
  board.pass();
  EXPECT_EQ(column_colours(), pastels({A, A, B, B, C}));
  EXPECT_TRUE(board.ordenado_ok());
  expect_in_place();
  // The same board from the start through the token's entry point.
  for (auto& c : box->children()) c->queue_free();
  t.drive->frames(1);
  build(cells, {A, B, C, A, B});
  board.hue_sort();
  EXPECT_EQ(board.passes_last(), 2);
  EXPECT_EQ(column_colours(), pastels({A, A, B, B, C}));
  // Holes stay holes.
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 8; ++r)
      EXPECT_EQ(board.at({c, r}) != nullptr, std::find(cells.begin(), cells.end(), Celda{c, r}) != cells.end());
}

TEST_F(Reorder, ASortedBoardTakesOnePassAndItsEqualSquaresTradeCellsWithTheirBalls) {
  const std::vector<Celda> cells = {{2, 3}, {2, 4}, {3, 0}};
  build(cells, {A, A, B});
  Cuadrado* first = board.at(cells[0]);
  Cuadrado* second = board.at(cells[1]);
  ButtonPiezaBall* ball = place_ball(cells[0]);
  ASSERT_EQ(ball->global_position(), (Vec2{140, 480}));
  g->movimientos = 7;
  g->puntuacion = 300;
  board.hue_sort();
  EXPECT_EQ(board.passes_last(), 1);
  EXPECT_EQ(column_colours(), pastels({A, A, B}));
  EXPECT_EQ(board.at(cells[0]), second);
  EXPECT_EQ(board.at(cells[1]), first);
  EXPECT_EQ(first->pelota, ball);
  EXPECT_EQ(ball->global_position(), (Vec2{140, 540}));  // at once, with its square
  expect_in_place();
  EXPECT_EQ(board.piezas_colocadas, 1);
  EXPECT_EQ(g->movimientos, 7);
  EXPECT_EQ(g->puntuacion, 300);
}

TEST_F(Reorder, AFullRainbowBoardRunsDownFromTheTopLeft) {
  Patron p;
  for (Hueco& h : p) h = cero();
  build_random(p, "rainbow");
  board.hue_sort();
  EXPECT_EQ(board.passes_last(), 1);
  std::vector<Celda> cells = board.celdas_en_orden_columnas();
  ASSERT_EQ(cells.size(), 64u);
  EXPECT_EQ(cells.front(), (Celda{0, 0}));
  EXPECT_EQ(cells.back(), (Celda{7, 7}));
  for (std::size_t i = 0; i < cells.size(); ++i)
    EXPECT_NEAR(board.at(cells[i])->self_modulate().h() * 360.0, 354.375 - 5.625 * static_cast<double>(i),
                testing_support::kStepHueDegrees)
        << "cell " << cells[i].columna << "," << cells[i].fila;
  EXPECT_TRUE(board.ordenado_ok());
  expect_in_place();
}

TEST_F(Reorder, RedsJustBelowTheTopOfTheCircleComeFirst) {
  Patron p;
  for (Celda c : {Celda{2, 1}, Celda{5, 0}, Celda{0, 6}, Celda{7, 7}}) p[idx(c)] = cero();
  build_random(p, "red");
  board.hue_sort();
  std::vector<double> hues;
  for (const Color& c : column_colours()) hues.push_back(c.h() * 360.0);
  ASSERT_EQ(hues.size(), 4u);
  const double want[] = {356, 345, 334, 7};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(hues[i], want[i], testing_support::kStepHueDegrees);
  EXPECT_EQ(board.passes_last(), 1);
}

TEST_F(Reorder, EveryCataloguePictureSortsWithinItsBoundAndKeepsItsHolesBallsAndCounters) {
  int worst = 0;
  std::string worst_key;
  for (std::string_view family : game::kFamilies)
    for (const auto& [key, rec] : game::catalogue().table(family)->data) {
      SCOPED_TRACE(key);
      for (auto& c : box->children()) c->queue_free();
      for (auto& c : tray->children()) c->queue_free();
      t.drive->frames(1);
      g->nivel_select.color = std::string(family);
      board.init(box, 8, 8, rec.huecos, rec.colorAleatorio);
      std::vector<Celda> cells = board.celdas_en_orden_columnas();
      // Every seventh square already holds its ball.
      std::map<ButtonPiezaBall*, Cuadrado*> bound;
      for (std::size_t i = 0; i < cells.size(); i += 7) {
        ButtonPiezaBall* b = place_ball(cells[i]);
        bound[b] = board.at(cells[i]);
      }
      const int placed = board.piezas_colocadas, moves = g->movimientos, score = g->puntuacion;
      std::multiset<std::tuple<float, float, float>> before;
      for (const Color& c : column_colours()) before.insert({c.r, c.g, c.b});
      std::vector<Color> distinct;
      for (const Color& c : column_colours())
        if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);

      board.hue_sort();

      EXPECT_TRUE(board.ordenado_ok());
      const int d = static_cast<int>(distinct.size());
      EXPECT_LE(board.passes_last(), std::max(1, d - 1)) << d << " colours";
      if (board.passes_last() > worst) {
        worst = board.passes_last();
        worst_key = key;
      }
      EXPECT_EQ(board.celdas_en_orden_columnas(), cells);  // holes stay holes
      std::vector<Color> now = column_colours();
      for (std::size_t i = 1; i < now.size(); ++i) ASSERT_GE(now[i - 1].h(), now[i].h()) << "position " << i;
      std::multiset<std::tuple<float, float, float>> after;
      for (const Color& c : now) after.insert({c.r, c.g, c.b});
      EXPECT_EQ(after, before);
      for (auto [b, sq] : bound) EXPECT_EQ(sq->pelota, b);
      expect_in_place();
      EXPECT_EQ(board.piezas_colocadas, placed);
      EXPECT_EQ(g->movimientos, moves);
      EXPECT_EQ(g->puntuacion, score);
    }
  // The pictures need between one and six passes.
  RecordProperty("worst_passes", worst);
  RecordProperty("worst_level", worst_key);
  EXPECT_GE(worst, 2);
  EXPECT_LE(worst, 6) << worst_key;
}

TEST_F(Reorder, AShuffledTargetIsReachedToo) {
  Patron p;
  for (Hueco& h : p) h = cero();
  build_random(p, "blue");
  std::vector<Color> before = column_colours();
  board.shuffle_ball_colors();
  EXPECT_TRUE(board.ordenado_ok());
  EXPECT_NE(column_colours(), before);
  EXPECT_TRUE(std::is_permutation(before.begin(), before.end(), board.colores_cuadrados.begin()));
  expect_in_place();
}

// ---------------------------------------------------------------- on a running game

TEST(ReorderInGame, AGlidingBallJumpsWithItsSquareWhenTheTokenSortsTheBoard) {
  TestApp t(true);
  game::Global* g = game::global(*t.app);
  g->nivel_select = {"purple", 6, 15};
  ASSERT_TRUE(t.app->change_scene("scenes/ventanas/Game"));
  t.drive->frames(1);
  auto* game = dynamic_cast<game::Game*>(t.app->current_scene());
  ASSERT_NE(game, nullptr);
  engine::Element* tray = game->get("CPiezas");
  ButtonPiezaBall* ball = nullptr;
  for (auto& c : tray->children())
    if ((ball = dynamic_cast<ButtonPiezaBall*>(c.get()))) break;
  ASSERT_NE(ball, nullptr);
  Cuadrado* square = nullptr;
  for (Celda c : game->Cuadrados.celdas_en_orden_columnas())
    if (game->Cuadrados.at(c)->self_modulate() == ball->color()) square = game->Cuadrados.at(c);
  ASSERT_NE(square, nullptr);
  t.drive->drag(ball->global_rect().center(), square->global_rect().center(), 8.0 / 60.0);
  ASSERT_EQ(square->pelota, ball);
  ASSERT_TRUE(ball->animator()->running());  // still gliding

  auto* token = game->find_as<game::BotonPoder>("BotonPoder");
  ASSERT_NE(token, nullptr);
  ASSERT_TRUE(t.drive->tap("BotonPoder"));
  EXPECT_TRUE(game->Cuadrados.ordenado_ok());
  EXPECT_EQ(ball->global_position(), square->global_position());
  t.drive->frames(40);  // the glide does not pull it back to the old cell
  EXPECT_EQ(ball->global_position(), square->global_position());
  EXPECT_EQ(ball->trail()->point_count(), 0u);
  EXPECT_EQ(game->Cuadrados.piezas_colocadas, 1);
  EXPECT_EQ(g->movimientos, 6);
  EXPECT_EQ(g->puntuacion, 100);
}

}  // namespace
