// Seeded random storms of presses, drags, releases, keys, back requests and resizes over
// every screen. The game must never crash, and its invariants hold at every frame, also
// those of what it draws; every so many frames it is drawn with the software renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>

#include "game/app/setup.hpp"
#include "game/board/ball.hpp"
#include "game/board/square.hpp"
#include "game/flow/game.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"

namespace {

using engine::Vec2;

const std::set<std::string> kScreens = {"Main", "Colores", "SubLevel", "Daily", "Game", "Perder", "Languages", "Gallery"};

// Every broken invariant of the current frame, as text (empty when all hold).
std::vector<std::string> check(engine::App& app) {
  std::vector<std::string> bad;
  game::Global* g = game::global(app);
  if (g->moves < 0) bad.push_back("movimientos < 0");
  if (g->score < 0) bad.push_back("puntuacion < 0");
  if (g->total_squares < 0) bad.push_back("piezas_totales < 0");
  engine::Element* scene = app.current_scene();
  if (!scene || !kScreens.count(scene->name())) bad.push_back("unknown screen: " + (scene ? scene->name() : std::string("none")));
  auto* game_screen = dynamic_cast<game::Game*>(scene);
  if (!game_screen) return bad;
  const game::SquareBoard& board = game_screen->board;
  if (board.filled_squares() > board.square_count()) bad.push_back("piezas_colocadas above the squares");
  int bound = 0;
  for (game::Cell c : board.cells_in_column_order()) {
    game::Square* sq = board.at(c);
    if ((sq->ball != nullptr) != board.model().filled(c)) bad.push_back("a square's ball and the board's model disagree");
    if (sq->self_modulate() != board.tint(*board.color_at(c))) bad.push_back("a square is not drawn in its colour");
    if (!sq->ball) continue;
    ++bound;
    if (sq->ball->color_id() != board.color_at(c)) bad.push_back("a placed ball is not of its square's colour");
    game::Ball* ball = sq->ball;
    if (!ball->disabled()) bad.push_back("a placed ball can still be pressed");
    bool gliding = ball->animator() && ball->animator()->running();
    if (!gliding && ball->global_position() != sq->global_position()) bad.push_back("a placed ball is off its square");
  }
  if (bound != board.filled_squares()) bad.push_back("piezas_colocadas differs from the squares holding a ball");
  // Every shown group has exactly one ball that can still be dragged.
  engine::Element* tray = scene->get("CPiezas");
  for (const game::ColorGroup* grp : game_screen->tray.shown_groups()) {
    int draggable = 0;
    for (auto& c : tray->children())
      if (auto* b = dynamic_cast<game::Ball*>(c.get()))
        if (!b->disabled() && !b->queued_for_removal() && b->color_id() == grp->color) ++draggable;
    if (grp->count > 0 && draggable != 1) bad.push_back("a shown group has " + std::to_string(draggable) + " draggable balls");
  }
  return bad;
}

// How often a storm checks what its frame asks to draw, and how often it draws the frame
// with the software renderer, as a window would. A storm is a new game, and each screen
// and window size it comes to makes its pictures anew: a frame drawn costs some 15 ms
// (40 ms in the random large windows of the board storms), several times that under
// AddressSanitizer. So the storms draw about 30 frames in all (the menu storms end early,
// when the back guard quits from the main menu), the board storms once each at their end,
// and the board's long draw lists are checked every 30 frames.
struct Drawing {
  std::uint64_t check_every, render_every;
};
constexpr Drawing kDrawScreens{1, 150}, kDrawBoard{30, 3000};

// What the frame asks the platform to draw: something, the current screen's ground over
// the whole window (also just after a resize), and every command at finite places and
// sizes, in colours the screen can show. Now and then it is drawn, too.
std::vector<std::string> check_drawing(engine::App& app, Drawing how) {
  if (app.frame() % how.check_every != 0) return {};
  std::vector<std::string> bad;
  engine::DrawList list;
  app.build_draw_list(list);
  if (list.cmds.empty()) return {"nothing to draw"};
  auto finite = [](engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
  auto in_range = [](float c) { return c >= 0.0f && c <= 1.0f; };  // false for NaN too
  const engine::Vec2 window = app.logical_size();
  bool ground = false;
  for (const engine::DrawCmd& c : list.cmds) {
    auto what = [&c] { return c.kind == engine::DrawCmd::Kind::text ? "text '" + c.text + "'" : "'" + c.texture + "'"; };
    if (!finite(c.rect.pos) || !finite(c.rect.size) || c.rect.size.x < 0 || c.rect.size.y < 0)
      bad.push_back(what() + " at a place that is no place");
    if (!in_range(c.color.r) || !in_range(c.color.g) || !in_range(c.color.b) || !in_range(c.color.a))
      bad.push_back(what() + " in a colour outside 0..1");
    if (c.kind == engine::DrawCmd::Kind::text && !(std::isfinite(c.font_px) && c.font_px >= 0 && std::isfinite(c.outline_px)))
      bad.push_back(what() + " in a font size that is no size");
    if (c.kind == engine::DrawCmd::Kind::polyline) {
      if (c.points.size() < 2 || !std::isfinite(c.width)) bad.push_back("a trail of " + std::to_string(c.points.size()) + " points");
      for (engine::Vec2 p : c.points)
        if (!finite(p)) bad.push_back("a trail through a point that is no point");
    }
    if (c.kind == engine::DrawCmd::Kind::texture && c.texture.empty()) bad.push_back("a picture without a texture");
    if (c.rect.pos.x <= 0 && c.rect.pos.y <= 0 && c.rect.pos.x + c.rect.size.x >= window.x &&
        c.rect.pos.y + c.rect.size.y >= window.y && c.color.a == 1.0f)
      ground = true;
  }
  if (!ground) bad.push_back("the screen's ground leaves part of the window undrawn");
  if (app.frame() % how.render_every == 0) app.render_frame();
  return bad;
}

// A key of the keyboard's play: Tab, Shift+Tab, an arrow, Enter or Space.
engine::InputEvent random_key(std::mt19937& rng) {
  const engine::Key keys[] = {engine::Key::tab, engine::Key::left, engine::Key::right, engine::Key::up,
                              engine::Key::down, engine::Key::enter, engine::Key::space};
  engine::Key k = keys[rng() % 7];
  return engine::InputEvent::of_key(k, rng() % 4 == 0);
}

// A point the storm aims at: mostly where something can be pressed, sometimes anywhere.
Vec2 target(engine::App& app, std::mt19937& rng) {
  std::vector<engine::Element*> pressable;
  std::function<void(engine::Element*)> walk = [&](engine::Element* e) {
    if (!e->visible()) return;
    if (e->takes_pointer()) pressable.push_back(e);
    for (auto& c : e->children()) walk(c.get());
  };
  walk(&app.root());
  Vec2 size = app.logical_size();
  if (!pressable.empty() && rng() % 4 != 0) {
    engine::Rect r = pressable[rng() % pressable.size()]->global_rect();
    return r.center();
  }
  std::uniform_real_distribution<float> x(-20, size.x + 20), y(-20, size.y + 20);
  return {x(rng), y(rng)};
}

void storm(unsigned seed, int frames, std::set<std::string>& seen) {
  SCOPED_TRACE("monkey seed " + std::to_string(seed));
  testing_support::TempDir dir;
  std::mt19937 rng(seed);
  std::mt19937 key_rng(seed ^ 0x5bd1e995u);  // its own stream: the pointer's storm stays as it was
  const int sizes[][2] = {{720, 1280}, {540, 960}, {1280, 720}, {800, 800}, {400, 1000}, {1440, 2560}};
  int frame = 0;
  // A storm that leaves the game (two back requests on the main menu) starts it again on
  // the same data folder, as a player would, until its frames are spent.
  for (unsigned run = 0; frame < frames; ++run) {
    engine::AppOptions o = testing_support::headless_options(dir.path);
    o.seed = seed + run;
    engine::App app(testing_support::make_test_platform(), o);
    game::install(app);
    engine::Driver d(app);
    bool down = false;
    Vec2 pressed_at{0, 0};
    while (frame < frames && !app.quitting()) {
      int pick = static_cast<int>(rng() % 100);
      if (pick < 35) {
        // Half the releases let go where the press was, as a tap does: the storms go on
        // through the screens, the way a player does, also where a screen has many buttons.
        Vec2 p = down && rng() % 2 == 0 ? pressed_at : target(app, rng);
        app.push_input({down ? engine::InputEvent::Type::pointer_release : engine::InputEvent::Type::pointer_press, p});
        if (!down) pressed_at = p;
        down = !down;
      } else if (pick < 80) {
        app.push_input({engine::InputEvent::Type::pointer_move, target(app, rng)});
      } else if (pick < 84) {
        app.push_input({engine::InputEvent::Type::back_request, {}});
      } else if (pick < 87) {
        engine::InputEvent e{engine::InputEvent::Type::resize, {}};
        e.width = sizes[rng() % 6][0];
        e.height = sizes[rng() % 6][1];
        app.push_input(e);
      } else if (pick < 91) {
        app.push_input(random_key(key_rng));
      }
      int steps = 1 + static_cast<int>(rng() % (pick >= 87 ? 40 : 3));
      for (int i = 0; i < steps && frame < frames && !app.quitting(); ++i, ++frame) {
        app.step();
        if (app.current_scene()) seen.insert(app.current_scene()->name());
        std::vector<std::string> bad = check(app);
        if (bad.empty()) bad = check_drawing(app, kDrawScreens);
        ASSERT_TRUE(bad.empty()) << "frame " << frame << ": " << bad.front();
      }
    }
  }
}

TEST(Monkey, RandomStormsOverEveryScreenKeepTheGameWhole) {
  std::set<std::string> seen;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    storm(seed * 7919u, 4000, seen);
    if (HasFatalFailure()) return;
  }
  // The storms must really get around: the menus, the level choice, the daily screen, the
  // board and the gallery.
  for (const char* screen : {"Main", "Colores", "SubLevel", "Daily", "Game", "Languages", "Gallery"})
    EXPECT_TRUE(seen.count(screen)) << screen << " never reached";
}

// Straight into a level, so the storms spend their time on the board.
TEST(Monkey, StormsOnTheBoardKeepEveryBallInPlace) {
  for (unsigned seed = 100; seed < 108; ++seed) {
    SCOPED_TRACE("monkey seed " + std::to_string(seed));
    testing_support::TempDir dir;
    engine::AppOptions o = testing_support::headless_options(dir.path);
    o.seed = seed;
    engine::App app(testing_support::make_test_platform(), o);
    game::StartOptions s;
    const char* families[] = {"rainbow", "red", "orange", "yellow", "green", "blue", "purple", "pink"};
    s.level = {families[seed % 8], static_cast<int>(1 + seed % 25)};
    game::install(app, s);
    std::mt19937 rng(seed);
    std::mt19937 key_rng(seed ^ 0x5bd1e995u);
    bool down = false;
    for (int frame = 0; frame < 3000 && !app.quitting(); ++frame) {
      int pick = static_cast<int>(rng() % 100);
      if (pick < 20) {
        app.push_input({down ? engine::InputEvent::Type::pointer_release : engine::InputEvent::Type::pointer_press, target(app, rng)});
        down = !down;
      } else if (pick < 70) {
        app.push_input({engine::InputEvent::Type::pointer_move, target(app, rng)});
      } else if (pick < 75) {
        app.push_input(random_key(key_rng));
      } else if (pick == 75) {
        engine::InputEvent e{engine::InputEvent::Type::resize, {}};
        e.width = 400 + static_cast<int>(rng() % 1200);
        e.height = 400 + static_cast<int>(rng() % 1600);
        app.push_input(e);
      }
      app.step();
      std::vector<std::string> bad = check(app);
      if (bad.empty()) bad = check_drawing(app, kDrawBoard);
      ASSERT_TRUE(bad.empty()) << "frame " << frame << ": " << bad.front();
    }
  }
}

}  // namespace
